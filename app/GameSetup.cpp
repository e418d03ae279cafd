// The game's registration with the engine, and the one place that fills in the seams through which a lower
// layer reaches a higher one (the whole list, with those a fight fills in itself: app/README.md "Seams").
#include "app/GameSetup.h"
#include "app/DailyRewards.h"

#include "app/HeroScreenBot.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/platform/Analytics.h"
#include "engine/platform/RemoteSettings.h"
#include "game/combat/finish/FinishSetup.h"
#include "game/combat/pickups/PickupTemplates.h"
#include "game/combat/skills/SkillsSetup.h"
#include "game/combat/traps/TrapSets.h"
#include "game/combat/weapons/WeaponsSetup.h"
#include "game/economy/CoinManager.h"
#include "game/economy/GiftManager.h"
#include "game/economy/MenuWallet.h"
#include "game/economy/RewardTemplates.h"
#include "game/economy/UINotEnoughCoin.h"
#include "game/economy/VideoRewardData.h"
#include "game/economy/VipMemberData.h"
#include "game/fight/MainScene.h"
#include "game/fight/survival/SurvivalScene.h"
#include "game/fight/lineup/EnemyManager.h"
#include "game/fighters/ai/AISetup.h"
#include "game/fighters/body/FightLayers.h"
#include "game/fighters/body/FighterTemplate.h"
#include "game/fighters/control/AutoPlay.h"
#include "game/fighters/control/FighterControlSetup.h"
#include "game/fighters/view/EffectTemplates.h"
#include "game/fighters/control/AutoPlay.h"
#include "game/heroes/CharacterUI.h"
#include "engine/platform/Analytics.h"
#include "engine/platform/RemoteSettings.h"
#include "game/fighters/control/AutoPlay.h"
#include "game/screens/achievements/Achievement.h"
#include "game/screens/bot/ScreensBot.h"
#include "game/screens/shop/Shop.h"
#include "game/screens/stamina/Stamina.h"
#include "game/screens/survival-entry/SurvivalReady.h"
#include "game/screens/survival-entry/UISurvivalLock.h"
#include "game/heroes/PlayerLevelManager.h"
#include "game/screens/heroes/CardPopups.h"
#include "game/screens/heroes/HeroFigures.h"
#include "game/screens/heroes/HeroScreen.h"
#include "game/screens/heroes/SelectCharacterManager.h"
#include "game/screens/heroes/SelectPopups.h"
#include "game/screens/heroes/UITryHero.h"
#include "game/screens/upgrade/UpgradeHeroManager.h"
#include "game/screens/menu/MenuManager.h"
#include "game/screens/menu/MenuScene.h"
#include "game/screens/menu/MenuUI.h"
#include "game/screens/menu/uLevelManager.h"
#include "game/screens/map/LevelManager.h"
#include "game/screens/map/MapScene.h"
#include "game/screens/profile/StartCantro.h"
#include "game/screens/profile/UiRegisterName.h"
#include "game/screens/settings/SettingCantro.h"
#include "game/screens/vip/VipScreen.h"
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
#include "game/shell/saved/SurvivalData.h"
#include "game/shell/saved/TutorialData.h"
#include "game/screens/menu/MenuScene.h"
#include "game/screens/menu/MenuUI.h"
#include "game/screens/profile/StartCantro.h"
#include "game/screens/profile/UiRegisterName.h"
#include "game/shell/scenes/PreloadManager.h"
#include "game/shell/scenes/PreloadScene.h"
#include "game/shell/scenes/SplashControl.h"
#include "game/screens/settings/SettingCantro.h"
#include "game/screens/menu/MenuManager.h"
#include "game/shell/saved/GameData.h"
#include "game/shell/scenes/TimeManager.h"
#include "game/shell/uikit/VideoReadyButton.h"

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

/// The economy's parts of the menu: the rolling wallet counters, the VIP badge and the reward popups; the day
/// rollover's VIP and video-ladder resets.
void WireEconomy() {
    engine::SceneManager::AddLoadedListener([](engine::Scene scene, engine::LoadSceneMode) {
        if (scene.buildIndex != int(SceneName::Menu)) return;
        auto* menu = engine::FindObjectOfType<MenuUI>();
        auto* manager = MenuManager::Instance();
        MenuWallet::Attach(menu ? menu->transform() : nullptr, menu ? menu->textCoin.get() : nullptr,
                           manager ? manager->tHUD.get() : nullptr);
        if (AutoPlay::bEnabled) engine::GameObject::Create("VipBotVisit")->AddComponent<VipBotVisit>();
    });
    MenuUI::CreateSpin = [](bool free) {
        if (auto* gifts = GiftManager::Instance())
            gifts->CreateSpin(free);
        else
            spdlog::warn("no reward manager in this scene: the lucky wheel does not open");
    };
    TimeManager::MaxCountPlaySurvaival = [](int tier) {
        return VipMemberData::MaxCountPlaySurvaival[size_t(VipMemberData::Clamp(tier))];
    };
    TimeManager::ResetVideo = [] { VideoRewardData::ResetVideo(); };
    // The daily survival tickets (day rollover and each new VIP tier).
    TimeManager::SetSurvivalPlays = [](int vipPlays, int freePlays) { SurvivalData::SetDailyPlays(vipPlays, freePlays); };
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
}
/// The map screen: its scene and the MAP button beside the campaign's level strip (the per-version re-sync of the
/// maps' difficulties runs at start-up, below, once the loading scene's services have set the flag).
void WireMap() {
    MapScene::Register();
    engine::SceneManager::AddLoadedListener([](engine::Scene scene, engine::LoadSceneMode) {
        if (scene.buildIndex != int(SceneName::Menu)) return;
        if (auto* menu = engine::FindObjectOfType<MenuUI>()) MapScene::AddMenuButton(menu->transform());
    });
}
/// Cross-promotion: the menu holds the module's starter, which asks the promotion server (the game server of
/// "server.address" unless "promo.baseUrl" names another); it shows one full-screen promo and reveals the menu's
/// float promo card once its download pass has something ready. Offline the pass fails with one log line and nothing
/// shows.
void WirePromotion() {
    engine::SceneManager::AddLoadedListener([](engine::Scene scene, engine::LoadSceneMode) {
        if (scene.buildIndex != int(SceneName::Menu)) return;
        if (PelmarSDK::CrossPromotion::DownloadUtils::BaseUrl().empty()) return;
        auto* starter = engine::GameObject::Create("PromoTest");
        auto* test = starter->AddComponent<PelmarSDK::CrossPromotion::PromoTest>();
        test->showFixedWhenReady = true;
        test->showFloatWhenReady = true;  // the float card the menu holds (MenuPromoCanvas)
    });
}
/// The hero screens: the select screen on every menu (the campaign button asks it first), the upgrade screen,
/// and the end-of-trial popup of a trial fight.
void WireHeroes() {
    engine::SceneManager::AddLoadedListener([](engine::Scene scene, engine::LoadSceneMode) {
        if (scene.buildIndex != int(SceneName::Menu)) return;
        auto* menu = engine::FindObjectOfType<MenuUI>();
        if (!menu) return;
        auto* screen = HeroScreen::Build(menu->transform());
        if (AutoPlay::bEnabled) {
            auto* bot = screen->gameObject()->AddComponent<HeroScreenBot>();
            bot->screen = screen;
            bot->menu = menu;
        }
    });
    // Experience that rewards grant raises the level at once.
    GiftManager::AddExp = [](int exp) {
        if (auto* level = PlayerLevelManager::Instance())
            level->UpdateExp(exp);
        else
            GameData::SetPlayerExp(GameData::PlayerExp() + exp);
    };
    MenuUI::CheckFight = [](std::function<void(bool)> answer) {
        if (auto* select = SelectCharacterManager::Instance())
            select->CheckFight(std::move(answer));
        else if (answer)
            answer(true);
    };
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
    SurvivalScene::Register();
    RegisterEffectTemplates();
    UINotEnoughCoin::RegisterTemplate();
    RewardTemplates::Register();
    VipScreen::Register();
    PickupTemplates::Register();
    AllInOne::RegisterTemplate();
    UpdateCantro::RegisterTemplate();
    UIRateUS::RegisterTemplate();
    UIEffectManager::RegisterTemplates();
    RegisterSelectPopups();
    RegisterCardPopups();
    UITryHero::RegisterTemplate();
    UpgradeScene::Register();
    SetupDailyRewards();
    // The rewarded videos of the reward popups, the result screens and the fight's item bar.
    auto checkVideo = [] {
        auto* ads = AllInOne::Instance();
        return ads && ads->CheckVideoReward();
    };
    auto showVideo = [](std::function<void(bool)> callback, const std::string& placement, int level) {
        if (auto* ads = AllInOne::Instance()) return ads->ShowVideoReward(std::move(callback), placement, level);
        if (callback) callback(false);
        return false;
    };
    // The screens below the ads facade ask their videos with the level being played.
    RewardedVideo::CheckVideoReward = checkVideo;
    // A request the facade does not take (one already running) answers "not watched" at once, so no screen waits
    // for an answer that never comes.
    RewardedVideo::ShowVideoReward = [showVideo](std::function<void(bool)> callback, const std::string& placement) {
        auto answered = std::make_shared<bool>(false);
        auto once = [answered, callback = std::move(callback)](bool watched) {
            if (*answered) return;
            *answered = true;
            if (callback) callback(watched);
        };
        if (!showVideo(once, placement, LevelData::LevelPlay())) once(false);
    };
    PreloadScene::Register();
    MenuScene::Register();
    SettingCantro::Register();
    InAppCantro::Register();
    AchievementCantro::Register();
    StaminaCantro::Register();
    SurvivalReady::Register();
    UISurvivalLock::RegisterTemplate();
    StartCantro::Register();
    WireShell();
    WireCampaign();
    WireMap();
    WirePromotion();
    WireEconomy();
    WireHeroes();  // after the wallet's menu pieces: the hero screen covers them when open
    FollowScenes();
    // The persistent services (manager, popup opener, toasts, ads facade) exist before the first scene, whichever
    // scene that is; the splash's later call finds the same facade.
    SplashControl::InitAds();
    PreloadManager::StartServices();
    LevelManager::SyncSaved();  // the maps' difficulties, when this version's flag asks for it
    // The player's level: one manager for the whole run, so every fight result raises the level at once.
    PlayerLevelManager::Create();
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
