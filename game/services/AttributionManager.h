// Starts the install-attribution service with its developer key and app id (settings "attribution.devKey" and
// "attribution.appId"); one instance kept across scene changes.
#pragma once
#include <string>

#include "game/shell/core/Singleton.h"

namespace PelmarSDK {

class AttributionManager : public game::PSDK_PersistentSingleton<AttributionManager> {
public:
    /// The service's developer key; never logged.
    std::string devKey;
    /// The app id given to the service.
    std::string androidPackageName;

    void Awake() override;
    void Start() override;
};

}  // namespace PelmarSDK
