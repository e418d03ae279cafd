// Recording a cross-promotion click on this desktop: a line in the events file, then the store page.
#include "engine/platform/AttributionClick.h"

#include <chrono>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/Device.h"

namespace engine {

// Logs a click on a promoted app and then sends the player to its store page. An empty app id
// stops it before anything is written or opened. Otherwise the record is optional and the page is
// not: the result is whatever Device::OpenURL reports.
bool AttributionClick::RecordCrossPromotion(const std::string& appId, const std::string& campaign,
                                            const std::map<std::string, std::string>& parameters) {
    if (appId.empty()) {
        spdlog::warn("attribution: cross-promotion click without an app id");
        return false;
    }
    auto* world = World::Current();
    // Without a world or a data folder there is nowhere to write, so the click goes straight to
    // the store page.
    if (world && !world->Config().dataDir.empty()) {
        nlohmann::json line = {
            {"source", "attribution"},
            {"event", "cross_promotion_click"},
            {"appId", appId},
            {"campaign", campaign},
            {"parameters", parameters},
            {"time",
             std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch()).count()}};
        const std::string path = world->Config().dataDir + "/events.jsonl";
        // Append mode keeps the lines already in the file. A failed open only logs a warning.
        std::ofstream out(path, std::ios::app);
        if (out) out << line.dump() << '\n';
        if (!out) spdlog::warn("attribution: cannot append to {}", path);
    }
    spdlog::info("attribution: cross-promotion click {} ({})", appId, campaign);
    return Device::OpenURL("market://details?id=" + appId);
}

}  // namespace engine
