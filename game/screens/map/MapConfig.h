// A map of the map screen as the designers describe it: "Mapconfig/map" + number (its id, names and pictures).
#pragma once
#include <memory>
#include <string>

#include "engine/core/JsonReader.h"

namespace game {

struct MapConfig {
    /// The map id, "map1" .. "map7".
    std::string nameMap;
    std::string DisplayName;
    std::string Sub;
    /// Sprite paths of the level page's picture and the pre-fight popup's small one.
    std::string sprPreview;
    std::string sprPreviewSmall;

    static std::string PathOf(int mapNumber) { return "Mapconfig/map" + std::to_string(mapNumber); }
    /// The asset of map `mapNumber` (1-based); a missing or unreadable one is logged and replaced by plain
    /// texts, so the page still shows the map.
    static std::shared_ptr<const MapConfig> Load(int mapNumber);
};

void ReadJson(const engine::JsonReader& j, MapConfig& out);

}  // namespace game
