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
#include "game/services/AllInOne.h"
#include "game/services/MrkRemote.h"
#include "game/services/session/NetMonobehavior.h"
#include "game/shell/core/BadLogic.h"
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
    PreloadManager::UpdateVersion = [] { return MrkRemote::UpdateVersion(); };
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
        if (!*first) return;
        *first = false;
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
}  // namespace

void SetupGame(engine::World&) {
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
    StartCantro::Register();
    WireShell();
    WireCampaign();
    FollowScenes();
    // The persistent services (manager, popup opener, toasts, ads facade) exist before the first scene, whichever
    // scene that is; the splash's later call finds the same facade.
    SplashControl::InitAds();
    PreloadManager::StartServices();
    // The game-server session: connects in the background; without a server the game plays on offline.
    QVNet::NetMonobehavior::Instance();
}

std::string FirstSceneName() { return Name(SceneName::Preload); }

}  // namespace game
