// Pause switch and the reset of the process-wide flags.
#include "game/shell/core/BadLogic.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace game {

void BadLogic::PAUSE() {
    if (bPause) return;
    bPause = true;
    engine::Time::timeScale = 0;
    spdlog::info("game paused");
}

void BadLogic::UNPAUSE() {
    if (!bPause) return;
    bPause = false;
    engine::Time::timeScale = 1;
    spdlog::info("game resumed");
}

void BadLogic::Reset() {
    bSurvival = bPause = bReady = bShield = bNext = bUpgrade = bToUpgrade = false;
    bTryLevel = bTryHero = bTutorial = bTutorialStars = bTutorialUpgrade = bWarmup = false;
    bShowSetting = true;
    GameStared = bSurvivalReady = bSpinFree = bInShop = false;
}

void CacheScene::Reset() {
    indexScene = 100;
    bShowAds = false;
    whereInter.clear();
    indexMap = 1;
    bAchievementChecking = false;
    TypeStart = 0;
}

}  // namespace game
