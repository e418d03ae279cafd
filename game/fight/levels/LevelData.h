// Campaign progress: the level address record, the difficulty modes, the saved per-level stars and unlocks,
// the number of the next level to play, and the map of a global level number.
#pragma once
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "game/shell/core/GameTypes.h"

namespace game {

/// The difficulty's name, as saved keys write it.
const char* Name(MODE m);
std::optional<MODE> MODEFromName(std::string_view name);

/// A level's address: map id, map number, difficulty and level number (global in the campaign).
struct LEVEL {
    std::string IDMap;
    int iIDMap = 0;
    MODE Mode = MODE::None;
    int Level = 0;
};

/// Where a global level number lies: map id, map number and the level within that map.
struct MapOfLevel {
    std::string idMap;
    int iMap = 1;
    int levelInMap = 1;
    /// Levels 1-15 map1, 16-30 map2 ... 91-105 map7; 106 and above map7 level 15 (0 and below: map1).
    static MapOfLevel Of(int level);
};

class LevelData {
public:
    static constexpr int MaxLevelMap = 15;
    /// The level the next fight scene plays; shared, so the level advance writes into it.
    static inline std::shared_ptr<LEVEL> CurrentLevel;

    /// Global number of the next level to play (tamper-resistant store, 0 until first written).
    static int LevelPlay();
    static void SetLevelPlay(int v);
    /// The fixed level of a try-hero fight.
    static LEVEL TryLevel();
    /// True exactly once per installation.
    static bool LevelStart();
    static int FocusMap();
    static void SetFocusMap(int v);

    static int GetMaxLevelUnlock(const std::string& idMap, MODE mode);
    static void SetMaxLevelUnlock(const std::string& idMap, MODE mode, int newLevel);
    static void UnlockNewMode(const std::string& idMap, MODE mode);
    static bool GetModeUnlocked(const std::string& idMap, MODE mode);
    static void SetModeUnlocked(const std::string& idMap, MODE mode);
    static int GetStarLevel(const std::string& idMap, MODE mode, int level);
    /// Keeps the best stars; feeds the perfection and map-completion achievements.
    static void SetStarLevel(const std::string& idMap, MODE mode, int level, int star);
    static std::string GetCurrentMode(const std::string& idMap);
    static void SetCurrentMode(const std::string& idMap, MODE newMode);
    /// True while the level reward box of `key` is not yet claimed.
    static bool GetLevelReward(const std::string& key);
    static void SetLevelReward(const std::string& key);
    static bool GetKeyBool(const std::string& key);
    static void SetKeyBool(const std::string& key);
    /// The whole text of a text asset ("" and a log line when missing).
    static std::string GetLevelConfig(const std::string& path);
    static std::string GetLevelEnemyInfo(const std::string& path);
    /// Map number followed by the mode number ("map3" at Normal: 31); 0 for a malformed map id.
    static int PerfectionIndex(const std::string& idMap, MODE mode);
    static void CheckAcheivementData(const std::string& idMap, MODE mode);

    /// Drops the current level (tests, a new engine run).
    static void Reset() { CurrentLevel.reset(); }
};

struct TryLevelData {
    /// A hero number 1..15 other than `indexCurrent`.
    static int RandomCharID(int indexCurrent);
};

}  // namespace game
