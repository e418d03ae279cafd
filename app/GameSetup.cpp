// The game's registration with the engine.
#include "app/GameSetup.h"

#include "engine/core/Scene.h"
#include "game/combat/pickups/PickupTemplates.h"
#include "game/economy/UINotEnoughCoin.h"
#include "game/fight/MainScene.h"
#include "game/fighters/body/FightLayers.h"
#include "game/fighters/body/FighterTemplate.h"
#include "game/fighters/control/FighterControlSetup.h"
#include "game/fighters/view/EffectTemplates.h"

namespace game {

void SetupGame(engine::World&) {
    FighterTemplate::RegisterTemplates();
    FighterControlSetup::Register();
    FightLayers::Setup();
    MainScene::Register();
    RegisterEffectTemplates();
    UINotEnoughCoin::RegisterTemplate();
    PickupTemplates::Register();
    // Until the loading scene exists the game opens on an empty scene.
    if (!engine::SceneManager::IsRegistered("Empty")) engine::SceneManager::Register("Empty", 0, [] {});
}

// Until the loading scene and the menu exist, the game opens on the fight.
std::string FirstSceneName() { return "Main"; }

}  // namespace game
