// Reading the map assets.
#include "game/screens/map/MapConfig.h"

#include <spdlog/spdlog.h>

#include "engine/core/Resources.h"

namespace game {

// Supplies the texts and pictures of one map, read from its JSON asset. Load never returns null,
// and the config it returns has the nameMap of the number asked for.
void ReadJson(const engine::JsonReader& j, MapConfig& out) {
    out.nameMap = j.String("nameMap");
    out.DisplayName = j.String("DisplayName");
    out.Sub = j.String("Sub");
    out.sprPreview = j.String("sprPreview");
    out.sprPreviewSmall = j.String("sprPreviewSmall");
}

std::shared_ptr<const MapConfig> MapConfig::Load(int mapNumber) {
    const std::string id = "map" + std::to_string(mapNumber);
    auto loaded = engine::Resources::Load<MapConfig>(PathOf(mapNumber));
    if (loaded && loaded->nameMap == id) return loaded;
    if (loaded)
        spdlog::warn("{}.json: field nameMap is \"{}\", not \"{}\"; the map is shown as {}", PathOf(mapNumber), loaded->nameMap, id, id);
    // The correction goes into a copy, which keeps the asset's other fields. With nothing loaded,
    // map 3 gets nameMap "map3" and DisplayName "MAP 3".
    auto plain = std::make_shared<MapConfig>(loaded ? *loaded : MapConfig{});
    plain->nameMap = id;
    if (plain->DisplayName.empty()) plain->DisplayName = "MAP " + std::to_string(mapNumber);
    return plain;
}

}  // namespace game
