#include <spdlog/spdlog.h>
#include "game/services/session/NetMonobehavior.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/store/Settings.h"
#include "game/services/session/AccountManager.h"
#include "game/services/session/ConfigManager.h"
#include "game/services/session/NetManager.h"

namespace QVNet {

NetMonobehavior* NetMonobehavior::Instance() {
    if (auto* n = instance.get()) return n;
    auto* w = engine::World::Current();
    if (!w || w->IsQuitting()) return nullptr;
    engine::GameObject::Create("NetMonobehavior")->AddComponent<NetMonobehavior>();
    return instance.get();
}

void NetMonobehavior::Awake() {
    if (instance && instance.get() != this) {
        engine::Destroy(gameObject());
        return;
    }
    instance = this;
    engine::DontDestroyOnLoad(gameObject());
}

void NetMonobehavior::Start() {
    if (instance.get() != this) return;
    const std::string address = engine::Settings::GetString("server.address", "ws://127.0.0.1:3000");
    spdlog::info("Start Connect With: {}", address);
    // The account's side: the configuration store (its defaults saved on a fresh profile) and the saved social
    // picture, named only as present or not.
    auto& config = ConfigManager::Instance();
    const ConfigData& data = config.Data();
    config.ExtData();
    spdlog::info("client config: interstitials from level {}, {} %; social picture {}", data.levelToStartShowInterstitial,
                 data.percentToShowInterstitial, AccountManager::Instance().FbImageUrl() ? "saved" : "none");
    NetManager::Instance().Start(address);
}

void NetMonobehavior::Update() {
    if (instance.get() == this) NetManager::Instance().Update(engine::Time::realtimeSinceStartup);
}

void NetMonobehavior::OnDestroy() {
    if (instance.get() != this) return;
    instance.reset();
    // The connection ends with the game; the account is read again from the next game's profile.
    NetManager::Destroy();
    AccountManager::Reset();
    ConfigManager::Reset();
}

}  // namespace QVNet
