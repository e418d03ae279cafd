// Process-wide flags shared by every part of the game, and the pause switch. Nothing saves them.
#pragma once
#include <string>

namespace game {

struct BadLogic {
    static inline bool bSurvival = false;
    static inline bool bPause = false;
    static inline bool bReady = false;
    static inline bool bShield = false;
    static inline bool bNext = false;
    static inline bool bUpgrade = false;
    static inline bool bToUpgrade = false;
    static inline bool bTryLevel = false;
    static inline bool bTryHero = false;
    static inline bool bTutorial = false;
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
    /// Back to the values of a fresh process (tests, and each new engine run).
    static void Reset();
};

/// Static hand-over between scenes.
struct CacheScene {
    /// Scene (a SceneName value) to open after the loading scene; 100 means a cold start.
    static inline int indexScene = 100;
    static inline bool bShowAds = false;
    static inline std::string whereInter;
    static inline int indexMap = 1;
    static inline bool bAchievementChecking = false;
    static inline int TypeStart = 0;  // a StartTypeSetup value
    static void Reset();
};

}  // namespace game
