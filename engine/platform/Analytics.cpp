// The analytics stand-in: events kept in the profile's events file once started.
#include "engine/platform/Analytics.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/EventFile.h"

namespace engine {

// Gives the game a single event sink behind a start gate. Instance returns the registered
// component or builds one on a persistent object, and Awake makes the first component the
// registered one. Until Init has run, LogAppEvent only counts what it refuses; afterwards it
// passes events to EventFile under the service name "analytics".
Analytics* Analytics::Instance() {
    if (auto* a = instance_.get()) return a;
    auto* w = World::Current();
    if (!w || w->IsQuitting()) return nullptr;
    auto* go = GameObject::Create("Analytics");
    DontDestroyOnLoad(go);
    return go->AddComponent<Analytics>();
}

void Analytics::Awake() {
    if (instance_ && instance_.get() != this) {
        Destroy(gameObject());
        return;
    }
    instance_ = this;
}

void Analytics::OnDestroy() {
    // A duplicate that Awake destroyed also ends here; without this check it would clear the slot
    // of the surviving instance.
    if (instance_.get() != this) return;
    instance_.reset();
    if (!initialized_ && dropped_ > 0)
        spdlog::info("analytics: never started; {} event(s) were dropped", dropped_);
}

void Analytics::Init() {
    if (initialized_) return;
    initialized_ = true;
    if (dropped_ > 0)
        spdlog::info("analytics: started; {} event(s) posted before the start were dropped", dropped_);
    else
        spdlog::info("analytics: started");
}

bool Analytics::LogAppEvent(const std::string& name, double valueToSum, const nlohmann::json& parameters) {
    if (!initialized_) {
        ++dropped_;
        return false;
    }
    return EventFile::Append("analytics", name, valueToSum, parameters);
}

}  // namespace engine
