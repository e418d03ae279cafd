// The game's registration with the engine.
#include "game/shell/GameSetup.h"

#include "engine/core/Scene.h"
#include "game/fighters/EffectTemplates.h"

namespace game {

void SetupGame(engine::World&) {
    RegisterEffectTemplates();
    // Until the loading scene exists the game opens on an empty scene.
    if (!engine::SceneManager::IsRegistered("Empty")) engine::SceneManager::Register("Empty", 0, [] {});
}

std::string FirstSceneName() { return "Empty"; }

}  // namespace game
