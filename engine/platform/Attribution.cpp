// The attribution stand-in: rich events kept in the profile's events file once started.
#include "engine/platform/Attribution.h"

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/EventFile.h"

namespace engine {

// Accepts named events with text parameters for one shared component, which Instance finds or
// creates and Awake registers. Init must succeed before SendRichEvent stores anything; earlier
// events only raise a counter that is logged at the start or, failing that, on destruction. Stored
// events go to EventFile under the service name "attribution".
Attribution* Attribution::Instance() {
    if (auto* a = instance_.get()) return a;
    auto* w = World::Current();
    if (!w || w->IsQuitting()) return nullptr;
    auto* go = GameObject::Create("Attribution");
    DontDestroyOnLoad(go);
    return go->AddComponent<Attribution>();
}

void Attribution::Awake() {
    if (instance_ && instance_.get() != this) {
        Destroy(gameObject());
        return;
    }
    instance_ = this;
}

void Attribution::OnDestroy() {
    if (instance_.get() != this) return;
    instance_.reset();
    if (!initialized_ && dropped_ > 0) spdlog::info("attribution: never started; {} event(s) were dropped", dropped_);
}

void Attribution::Init(const std::string& developerKey, const std::string& callbackObject) {
    if (initialized_) return;
    // Tested before the started flag is set, so a later call with a key can still start the
    // service. A key stored through SetDeveloperKey is not consulted here.
    if (developerKey.empty()) {
        spdlog::warn("attribution: no developer key in the settings (attribution.devKey); the service stays off");
        return;
    }
    developerKey_ = developerKey;
    initialized_ = true;
    spdlog::info("attribution: started for app {} (answers to {}){}", appId_.empty() ? "(none)" : appId_, callbackObject,
                 dropped_ > 0 ? "; " + std::to_string(dropped_) + " event(s) sent before the start were dropped" : "");
}

bool Attribution::SendRichEvent(const std::string& name, const std::map<std::string, std::string>& parameters) {
    if (!initialized_) {
        ++dropped_;
        return false;
    }
    nlohmann::json p = nlohmann::json::object();
    for (const auto& [k, v] : parameters) p[k] = v;
    // Rich events carry no amount of their own, so each is written with the value 1.
    return EventFile::Append("attribution", name, 1, p);
}

}  // namespace engine
