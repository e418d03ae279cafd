// Profile overlay hooks.
#include "game/shell/StartGame.h"

#include "engine/core/Scene.h"
#include "game/shell/BadLogic.h"
#include "game/shell/GameTypes.h"
#include "game/shell/Manager.h"

namespace game {

// Opens the StartGame scene on top of the current one, with the waiting flag and start type set
// before the load.
void StartGame::ShowInforPlayer() {
    Manager::ShowWaiting();
    CacheScene::TypeStart = int(StartTypeSetup::Infor);
    engine::SceneManager::LoadScene(int(SceneName::StartGame), engine::LoadSceneMode::Additive);
}

}  // namespace game
