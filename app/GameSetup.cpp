// The game's registration with the engine, and the one place that fills in the seams through which a lower
// layer reaches a higher one (the whole list, with those a fight fills in itself: app/README.md "Seams").
#include "app/GameSetup.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "game/combat/finish/FinishSetup.h"
#include "game/combat/items/ItemServices.h"
#include "game/combat/pickups/PickupTemplates.h"
#include "game/combat/skills/SkillsSetup.h"
#include "game/combat/traps/TrapSets.h"
#include "game/combat/weapons/WeaponsSetup.h"
#include "game/economy/CoinManager.h"
#include "game/economy/UINotEnoughCoin.h"
#include "game/fight/MainScene.h"
#include "game/screens/menu/uLevelManager.h"
#include "game/fight/lineup/EnemyManager.h"
#include "game/fighters/ai/AISetup.h"
#include "game/fighters/body/FightLayers.h"
#include "game/fighters/body/FighterTemplate.h"
#include "game/fighters/control/FighterControlSetup.h"
#include "game/fighters/view/EffectTemplates.h"
#include "game/heroes/CharacterUI.h"
#include "engine/platform/Analytics.h"
#include "engine/platform/RemoteSettings.h"
#include "game/fighters/control/AutoPlay.h"
#include "game/screens/achievements/Achievement.h"
#include "game/screens/bot/ScreensBot.h"
#include "game/screens/shop/Shop.h"
#include "game/screens/stamina/Stamina.h"
#include "game/services/AllInOne.h"
#include "game/services/AllinOneManager.h"
#include "game/services/AttributionManager.h"
#include "game/services/FBManagerEvent.h"
#include "game/services/MrkRemote.h"
#include "game/services/UIRateUS.h"
#include "game/services/UpdateCantro.h"
#include "game/services/promo/DownloadUtils.h"
#include "game/services/promo/PromoTest.h"
#include "game/services/session/NetMonobehavior.h"
#include "game/shell/core/BadLogic.h"
#include "game/shell/saved/CharacterData.h"
#include "game/shell/saved/TutorialData.h"
#include "game/screens/menu/MenuScene.h"
#include "game/screens/menu/MenuUI.h"
#include "game/screens/profile/StartCantro.h"
#include "game/screens/profile/UiRegisterName.h"
#include "game/shell/scenes/PreloadManager.h"
#include "game/shell/scenes/PreloadScene.h"
#include "game/shell/scenes/SplashControl.h"
#include "game/screens/settings/SettingCantro.h"

namespace game {

namespace {
/// The shell's calls into the subsystems above it.
void WireShell() {
    PreloadManager::UpdateVersion = [] { return MrkRemote::UpdateVersion; };
    PreloadManager::ShowUpdatePopup = [](std::function<void(bool)> answered) { return UpdateCantro::Open(std::move(answered)); };
    // The analytics events of the saved hero and tutorial state.
    CharacterData::postAnalyticsEvent = [](const std::string& name) { FBManagerEvent::Post(name); };
    TutorialData::postAnalyticsEvent = [](const std::string& name) { FBManagerEvent::Post(name); };
    PreloadManager::ShowAdmobFULL = [](std::function<void(bool)> callback, const std::string& placement, int level) {
        if (auto* ads = AllInOne::Instance())
            ads->ShowAdmobFULL(std::move(callback), placement, level);
        else if (callback)
            callback(false);
    };
    SplashControl::InitAds = [] {
        if (auto* ads = AllInOne::Instance()) ads->Init();
    };
}

/// Every scene is named in the log as it loads; the first one is entered as the loading scene would have
/// handed over to it.
void FollowScenes() {
    auto first = std::make_shared<bool>(true);
    engine::SceneManager::AddLoadedListener([first](engine::Scene scene, engine::LoadSceneMode) {
        spdlog::info("scene {} (build position {})", scene.name, scene.buildIndex);
        // The loading scene holds the ads facade's starter.
        if (scene.buildIndex == int(SceneName::Preload)) {
            auto* starter = engine::GameObject::Create("AllinOneManager");
            starter->AddComponent<AllinOneManager>();
        }
        if (!*first) return;
        *first = false;
        // The game has started: from now on the analytics service keeps its events.
        if (auto* analytics = engine::Analytics::Instance()) analytics->Init();
        if (scene.buildIndex > int(SceneName::Preload)) CacheScene::indexScene = scene.buildIndex;
    });
}
/// The campaign: the menu's level picker lives in the menu scene and hands its level to the fight.
void WireCampaign() {
    engine::SceneManager::AddLoadedListener([](engine::Scene scene, engine::LoadSceneMode) {
        if (scene.buildIndex != int(SceneName::Menu)) return;
        // The picker shows its numbers when it wakes, on the menu's level texts.
        engine::World::Batch batch;
        auto* picker = engine::GameObject::Create("LevelPicker")->AddComponent<uLevelManager>();
        // With --autoplay the bot visits the menu's other screens before the next fight.
        if (AutoPlay::bEnabled) engine::GameObject::Create("ScreensBot")->AddComponent<ScreensBot>();
        if (auto* menu = engine::FindObjectOfType<MenuUI>()) {
            picker->textOld = menu->textOldLevel;
            picker->textLevel = menu->textLevel;
            picker->textNext = menu->textNextLevel;
        }
    });
    PreloadManager::LevelPlay = [] { return LevelData::LevelPlay(); };
    // The fight's item bar asks its videos with the level being played.
    ItemServices::LevelPlay = [] { return LevelData::LevelPlay(); };
}
/// Cross-promotion: the menu holds the module's starter when a promotion server is set; it shows one full-screen promo
/// once its download pass has something ready. Without a server nothing starts and nothing shows.
void WirePromotion() {
    engine::SceneManager::AddLoadedListener([](engine::Scene scene, engine::LoadSceneMode) {
        if (scene.buildIndex != int(SceneName::Menu)) return;
        if (PelmarSDK::CrossPromotion::DownloadUtils::BaseUrl().empty()) return;
        auto* starter = engine::GameObject::Create("PromoTest");
        starter->AddComponent<PelmarSDK::CrossPromotion::PromoTest>()->showFixedWhenReady = true;
    });
}
}  // namespace

void SetupGame(engine::World&) {
    // A new engine run starts as a fresh launch: nothing of an earlier run in this process is handed over.
    BadLogic::Reset();
    CacheScene::Reset();
    FighterTemplate::RegisterTemplates();
    FighterControlSetup::Register();
    WeaponsSetup::Register();
    SkillsSetup::Register();
    AISetup::Register();  // after the motion it steers
    FinishSetup::Register();
    TrapSets::RegisterTemplates();
    FightLayers::Setup();
    MainScene::Register();
    RegisterEffectTemplates();
    UINotEnoughCoin::RegisterTemplate();
    PickupTemplates::Register();
    AllInOne::RegisterTemplate();
    UpdateCantro::RegisterTemplate();
    UIRateUS::RegisterTemplate();
    // The rewarded videos of the not-enough-coin popup and the fight's item bar.
    auto checkVideo = [] {
        auto* ads = AllInOne::Instance();
        return ads && ads->CheckVideoReward();
    };
    auto showVideo = [](std::function<void(bool)> callback, const std::string& placement, int level) {
        if (auto* ads = AllInOne::Instance()) return ads->ShowVideoReward(std::move(callback), placement, level);
        if (callback) callback(false);
        return false;
    };
    UINotEnoughCoin::CheckVideoReward = checkVideo;
    UINotEnoughCoin::ShowVideoReward = showVideo;
    ItemServices::CheckVideoReward = checkVideo;
    ItemServices::ShowVideoReward = showVideo;
    PreloadScene::Register();
    MenuScene::Register();
    SettingCantro::Register();
    InAppCantro::Register();
    AchievementCantro::Register();
    StaminaCantro::Register();
    StartCantro::Register();
    WireShell();
    WireCampaign();
    WirePromotion();
    FollowScenes();
    // The persistent services (manager, popup opener, toasts, ads facade) exist before the first scene, whichever
    // scene that is; the splash's later call finds the same facade.
    SplashControl::InitAds();
    PreloadManager::StartServices();
    // The game-server session: connects in the background; without a server the game plays on offline.
    QVNet::NetMonobehavior::Instance();
    PelmarSDK::AttributionManager::Instance();
    // The remote configuration follows every fetch of the remote settings; the first is asked for now, so
    // that the loading scene knows of a newer version before it chooses the menu.
    auto* remote = engine::GameObject::Create("MrkRemote");
    engine::DontDestroyOnLoad(remote);
    remote->AddComponent<MrkRemote>();
    if (auto* settings = engine::RemoteSettings::Instance()) settings->Fetch();
}

std::string FirstSceneName() { return Name(SceneName::Preload); }

}  // namespace game
