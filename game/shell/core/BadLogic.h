// Flags shared by every part of the game, and the pause switch. Nothing saves them. Those of one fight (bReady,
// bShield, bNext, and the kind of fight: bSurvival, bTutorial, bTryLevel) are views onto the running fight's
// `FightFlags`, which its fight context owns; the rest belong to the whole run (pause, settings shown, the shop, the
// hand-overs between scenes).
#pragma once
#include <string>

#include "game/shell/core/FightFlags.h"

namespace game {

/// Static hand-over between scenes.
struct CacheScene {
    /// Scene (a SceneName value) to open after the loading scene; 100 means a cold start.
    static inline int indexScene = 100;
    static inline bool bShowAds = false;
    static inline std::string whereInter;
    static inline int indexMap = 1;
    static inline bool bAchievementChecking = false;
    static inline int TypeStart = 0;  // a StartTypeSetup value
    /// The kind of fight the screen that opens one hands to it (read through BadLogic's views): a survival run, the
    /// first launch's tutorial fight, a hero trial. Kept until changed.
    static inline bool bSurvival = false;
    static inline bool bTutorial = false;
    static inline bool bTryLevel = false;
    static void Reset();
};

struct BadLogic {
    static inline HandedFightFlag<&FightFlags::bSurvival, &CacheScene::bSurvival> bSurvival;
    static inline bool bPause = false;
    static inline FightFlag<&FightFlags::bReady> bReady;
    static inline FightFlag<&FightFlags::bShield> bShield;
    static inline FightFlag<&FightFlags::bNext> bNext;
    static inline bool bUpgrade = false;
    static inline bool bToUpgrade = false;
    static inline HandedFightFlag<&FightFlags::bTryLevel, &CacheScene::bTryLevel> bTryLevel;
    /// The hero trial's way back to the hero screen (read there after the fight).
    static inline bool bTryHero = false;
    static inline HandedFightFlag<&FightFlags::bTutorial, &CacheScene::bTutorial> bTutorial;
    static inline bool bTutorialStars = false;
    static inline bool bTutorialUpgrade = false;
    static inline bool bWarmup = false;
    static inline bool bShowSetting = true;
    static inline bool GameStared = false;
    static inline bool bSurvivalReady = false;
    static inline bool bSpinFree = false;
    static inline bool bInShop = false;

    /// Pauses (time scale 0) unless already paused.
    static void PAUSE();
    /// Resumes at time scale 1 when paused; otherwise leaves the time scale as it is (a slow motion runs on).
    static void UNPAUSE();
    /// Back to the values of a fresh process (tests, and each new engine run); the fight flags are the running
    /// fight's and go with it.
    static void Reset();
};

}  // namespace game
