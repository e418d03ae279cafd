// The game's registration with the engine.
#include "game/shell/GameSetup.h"

#include "engine/core/Scene.h"
#include "game/economy/UINotEnoughCoin.h"
#include "game/fight/MainScene.h"
#include "game/fighters/EffectTemplates.h"
#include "game/fighters/FighterControlSetup.h"
#include "game/fighters/FightLayers.h"
#include "game/fighters/FighterTemplate.h"

namespace game {

void SetupGame(engine::World&) {
    FighterTemplate::RegisterTemplates();
    FighterControlSetup::Register();
    FightLayers::Setup();
    MainScene::Register();
    RegisterEffectTemplates();
    UINotEnoughCoin::RegisterTemplate();
    // Until the loading scene exists the game opens on an empty scene.
    if (!engine::SceneManager::IsRegistered("Empty")) engine::SceneManager::Register("Empty", 0, [] {});
}

// Until the loading scene and the menu exist, the game opens on the fight.
std::string FirstSceneName() { return "Main"; }

}  // namespace game
