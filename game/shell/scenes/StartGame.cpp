// Profile overlay hooks.
#include "game/shell/scenes/StartGame.h"

#include "engine/core/Scene.h"
#include "game/shell/core/BadLogic.h"
#include "game/shell/core/GameTypes.h"
#include "game/shell/scenes/Manager.h"

namespace game {

// Opens the profile overlay additively over the current scene; the start type is stored first, so
// it is in place when the load begins.
void StartGame::ShowInforPlayer() {
    Manager::ShowWaiting();
    CacheScene::TypeStart = int(StartTypeSetup::Infor);
    engine::SceneManager::LoadScene(int(SceneName::StartGame), engine::LoadSceneMode::Additive);
}

}  // namespace game
