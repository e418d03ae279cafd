// The attribution service's start.
#include "game/services/AttributionManager.h"

#include "engine/platform/Attribution.h"
#include "engine/store/Settings.h"

namespace PelmarSDK {

// Reads both settings in `Awake` and hands them to the service in `Start`, key and app id before
// `Init`, which also receives this object's name; without a service, `Start` does nothing.
void AttributionManager::Awake() {
    if (!AwakeSingleton()) return;
    devKey = engine::Settings::GetString("attribution.devKey");
    androidPackageName = engine::Settings::GetString("attribution.appId");
}

void AttributionManager::Start() {
    auto* service = engine::Attribution::Instance();
    if (!service) return;
    service->SetDeveloperKey(devKey);
    service->SetAppId(androidPackageName);
    service->Init(devKey, gameObject()->name);
}

}  // namespace PelmarSDK
