// The game's registration with the engine.
#include "app/GameSetup.h"

#include "engine/core/Scene.h"
#include "game/combat/weapons/WeaponsSetup.h"
#include "game/economy/UINotEnoughCoin.h"
#include "game/fight/MainScene.h"
#include "game/fighters/body/FightLayers.h"
#include "game/fighters/body/FighterTemplate.h"
#include "game/fighters/control/FighterControlSetup.h"
#include "game/fighters/view/EffectTemplates.h"
#include "game/services/AllInOne.h"

namespace game {

void SetupGame(engine::World&) {
    FighterTemplate::RegisterTemplates();
    FighterControlSetup::Register();
    WeaponsSetup::Register();
    FightLayers::Setup();
    MainScene::Register();
    RegisterEffectTemplates();
    UINotEnoughCoin::RegisterTemplate();
    AllInOne::RegisterTemplate();
    UINotEnoughCoin::CheckVideoReward = [] {
        auto* ads = AllInOne::Instance();
        return ads && ads->CheckVideoReward();
    };
    UINotEnoughCoin::ShowVideoReward = [](std::function<void(bool)> callback, const std::string& placement, int level) {
        if (auto* ads = AllInOne::Instance())
            ads->ShowVideoReward(std::move(callback), placement, level);
        else if (callback)
            callback(false);
    };
    // Until the splash screen exists, the ads facade is made at start-up, before any screen needs it.
    if (auto* ads = AllInOne::Instance()) ads->Init();
    // Until the loading scene exists the game opens on an empty scene.
    if (!engine::SceneManager::IsRegistered("Empty")) engine::SceneManager::Register("Empty", 0, [] {});
}

// Until the loading scene and the menu exist, the game opens on the fight.
std::string FirstSceneName() { return "Main"; }

}  // namespace game
