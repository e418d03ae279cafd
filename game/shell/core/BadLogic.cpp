// Pause switch, the reset of the process-wide flags, and the running fight's flags.
#include "game/shell/core/BadLogic.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace game {

// Connects the flag views in BadLogic to whichever FightFlags object was built last. The
// constructor copies the kind of fight from CacheScene and then publishes itself in current_, so a
// screen must fill CacheScene before the fight is created. Both Reset functions change only static
// values and leave current_ as it is.
FightFlags::FightFlags()
    : bSurvival(CacheScene::bSurvival), bTutorial(CacheScene::bTutorial), bTryLevel(CacheScene::bTryLevel) {
    current_ = this;
}

FightFlags::~FightFlags() { Withdraw(); }

void FightFlags::Withdraw() {
    // A newer fight may have taken current_ already, and the older one's destructor must not clear
    // it; the same test makes a second Withdraw do nothing.
    if (current_ == this) current_ = nullptr;
}

void FightFlags::Dropped(bool FightFlags::*flag) {
    const char* name = flag == &FightFlags::bReady ? "bReady" : flag == &FightFlags::bShield ? "bShield" : "bNext";
    engine::Log::WarnOnce(std::string("fight-flag:") + name,
                          std::string("BadLogic.") + name + " set outside a fight (no fight context in this scene); ignored");
}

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
    bPause = bUpgrade = bToUpgrade = false;
    bTryHero = bTutorialStars = bTutorialUpgrade = bWarmup = false;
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
    bSurvival = bTutorial = bTryLevel = false;
}

}  // namespace game
