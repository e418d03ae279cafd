// Profile overlay bridge.
#include "game/screens/profile/StartGame.h"

#include "game/shell/core/BadLogic.h"
#include "game/shell/core/GameTypes.h"
#include "game/shell/scenes/Manager.h"

namespace game {

// The type has to be set before the scene opens, because StartCantro::Start reads it to choose the
// first popup and later lifts the waiting overlay.
void StartGame::ShowInforPlayer() {
    CacheScene::TypeStart = int(StartTypeSetup::Infor);
    Manager::OpenOnTop(SceneName::StartGame, true);
}

void StartGame::ShowRegisterName() {
    CacheScene::TypeStart = int(StartTypeSetup::Register);
    Manager::OpenOnTop(SceneName::StartGame, true);
}

}  // namespace game
