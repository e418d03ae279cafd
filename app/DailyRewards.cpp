// The daily reward screens' place in the game.
#include "app/DailyRewards.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "game/economy/StarTrack.h"
#include "game/screens/ladder/VideoLadder.h"
#include "game/screens/login/DailyReward.h"
#include "game/screens/wheel/UISpin.h"
#include "game/shell/core/GameTypes.h"

namespace game {

void SetupDailyRewards() {
    UISpin::Register();
    GifDropDailyManager::RegisterTemplate();
    DailyManager::Register();
    VideoCantro::Register();
    // The login reward's checker belongs to the menu: it looks once each time the menu opens.
    engine::SceneManager::AddLoadedListener([](engine::Scene scene, engine::LoadSceneMode) {
        if (scene.buildIndex != int(SceneName::Menu)) return;
        engine::GameObject::Create("DailyRewardChecking")->AddComponent<DailyRewardChecking>();
    });
}

}  // namespace game
