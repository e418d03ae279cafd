// Campaign progress in the saved stores.
#include "game/fight/levels/LevelData.h"

#include <spdlog/spdlog.h>

#include "engine/core/Format.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/store/PlayerPrefs.h"
#include "game/shell/core/TaskUtil.h"
#include "game/shell/saved/AchievementData.h"

namespace game {

using engine::PlayerPrefs;

namespace {

// Position in this array equals the MODE value, and both lookups below depend on that. The
// spellings also go into saved keys, line-up asset paths and the stored current mode, so
// respelling or reordering an entry would cut off existing saves and assets.
constexpr const char* kModeNames[] = {"None", "Normal", "Hard", "SrazyHard", "Nightmare"};

// Saves right after the write, so progress does not wait for some later save.
void SetPlain(const std::string& key, int v) {
    PlayerPrefs::SetInt(key, v);
    PlayerPrefs::Save();
}

// The mode's name is part of the key, so each map keeps separate progress per difficulty: map3 at
// Hard gives "MaxLevelUnlock_map3_Hard".
std::string UnlockKey(const std::string& idMap, MODE mode) { return "MaxLevelUnlock_" + idMap + "_" + Name(mode); }
std::string OpenedKey(const std::string& idMap, MODE mode) { return "GetModeUnlocked_" + idMap + "_" + Name(mode); }
// Here the level comes first: level 12 of map3 at Hard is "StarLevel_12_map3_Hard".
std::string StarKey(const std::string& idMap, MODE mode, int level) {
    return "StarLevel_" + std::to_string(level) + "_" + idMap + "_" + Name(mode);
}

/// The text behind the letter "p" of a map id ("map3" -> "3"); empty when there is none.
std::string MapNumberText(const std::string& idMap) {
    auto p = idMap.find('p');
    return p == std::string::npos ? std::string{} : idMap.substr(p + 1);
}

// A missing asset becomes empty text, which the table readers see as a table without a matching
// row.
std::string WholeText(const std::string& path) {
    auto text = engine::Resources::LoadText(path);
    return text ? *text : std::string{};
}

}  // namespace

const char* Name(MODE m) {
    int i = int(m);
    return i >= 0 && i <= 4 ? kModeNames[i] : "None";
}

// The match is exact and case-sensitive. "None" yields MODE::None, while an unknown name yields no
// value, so callers can tell the two apart.
std::optional<MODE> MODEFromName(std::string_view name) {
    for (int i = 0; i <= 4; ++i)
        if (name == kModeNames[i]) return MODE(i);
    return std::nullopt;
}

MapOfLevel MapOfLevel::Of(int level) {
    if (level >= 106) return {"map7", 7, 15};
    // Subtracting 1 before dividing keeps multiples of 15 in their own map: for 30, 29 / 15 + 1 is
    // map 2, and 30 - 15 is level 15 in it. Level 0 and below stay in map 1 with levelInMap equal
    // to the input, so it can be zero or negative.
    int map = level <= 15 ? 1 : (level - 1) / 15 + 1;
    int inMap = level - (map - 1) * 15;
    return {"map" + std::to_string(map), map, inMap};
}

int LevelData::LevelPlay() { return TaskUtil::GetInt("LevelData_LevelPlay", 0); }
void LevelData::SetLevelPlay(int v) { TaskUtil::SetInt("LevelData_LevelPlay", v); }

LEVEL LevelData::TryLevel() { return LEVEL{"map1", 1, MODE::Normal, 3}; }

// Asking uses the answer up: the first call writes the flag before returning true, so call it only
// where the first start is handled.
bool LevelData::LevelStart() {
    if (PlayerPrefs::GetInt("LevelStart", 0) != 0) return false;
    SetPlain("LevelStart", 1);
    return true;
}

int LevelData::FocusMap() { return PlayerPrefs::GetInt("LevelData_FocusMap", 0); }
void LevelData::SetFocusMap(int v) { SetPlain("LevelData_FocusMap", v); }

int LevelData::GetMaxLevelUnlock(const std::string& idMap, MODE mode) {
    int v = PlayerPrefs::GetInt(UnlockKey(idMap, mode), 0);
    // Reading can write: a mode with progress but no opened flag gets the flag here, so progress
    // above 0 implies an opened mode after this call.
    if (v != 0 && !GetModeUnlocked(idMap, mode)) SetModeUnlocked(idMap, mode);
    return v;
}

// Progress only rises: with 8 stored, 5 changes nothing and 9 is written. Going from 0 to 1 leaves
// the opened flag to the next GetMaxLevelUnlock, because the read here still sees 0.
void LevelData::SetMaxLevelUnlock(const std::string& idMap, MODE mode, int newLevel) {
    if (GetMaxLevelUnlock(idMap, mode) < newLevel) SetPlain(UnlockKey(idMap, mode), newLevel);
}

// Writes 1 outright, with no comparison as in SetMaxLevelUnlock, so it suits only a mode without
// progress.
void LevelData::UnlockNewMode(const std::string& idMap, MODE mode) { SetPlain(UnlockKey(idMap, mode), 1); }
bool LevelData::GetModeUnlocked(const std::string& idMap, MODE mode) {
    return PlayerPrefs::GetInt(OpenedKey(idMap, mode), 0) != 0;
}
void LevelData::SetModeUnlocked(const std::string& idMap, MODE mode) { SetPlain(OpenedKey(idMap, mode), 1); }

int LevelData::GetStarLevel(const std::string& idMap, MODE mode, int level) {
    return PlayerPrefs::GetInt(StarKey(idMap, mode, level), 0);
}

void LevelData::SetStarLevel(const std::string& idMap, MODE mode, int level, int star) {
    int old = GetStarLevel(idMap, mode, level);
    // Stands before the early return, so finishing a map's last level again with no better stars
    // still reports the map.
    if (level % MaxLevelMap == 0 && star != 0) CheckAcheivementData(idMap, mode);
    if (old >= star) return;
    SetPlain(StarKey(idMap, mode, level), star);
    std::string sub = std::to_string(PerfectionIndex(idMap, mode));
    // Only the gain is added to the map and mode total: with a total of 20, raising a level from 1
    // star to 3 gives 3 + 20 - 1 = 22.
    AchievementData::SetCurrentValue(AchievementType::Perfection, sub,
                                     star + AchievementData::GetCurrentValue(AchievementType::Perfection, sub) - old);
}

std::string LevelData::GetCurrentMode(const std::string& idMap) {
    return PlayerPrefs::GetString("CurrentMode_" + idMap, "Normal");
}

void LevelData::SetCurrentMode(const std::string& idMap, MODE newMode) {
    PlayerPrefs::SetString("CurrentMode_" + idMap, Name(newMode));
    PlayerPrefs::Save();
    SetModeUnlocked(idMap, newMode);
}

// The test is the reverse of GetKeyBool: an unwritten key reads true here and false there.
bool LevelData::GetLevelReward(const std::string& key) { return PlayerPrefs::GetInt("GetLevelReward_" + key, 0) == 0; }
void LevelData::SetLevelReward(const std::string& key) { SetPlain("GetLevelReward_" + key, 1); }
bool LevelData::GetKeyBool(const std::string& key) { return PlayerPrefs::GetInt(key, 0) != 0; }
void LevelData::SetKeyBool(const std::string& key) { SetPlain(key, 1); }
std::string LevelData::GetLevelConfig(const std::string& path) { return WholeText(path); }
std::string LevelData::GetLevelEnemyInfo(const std::string& path) { return WholeText(path); }

int LevelData::PerfectionIndex(const std::string& idMap, MODE mode) {
    // The map number is parsed by itself first, because an id without one would leave just the
    // mode digit, which parses as a valid number.
    auto map = engine::Parse::Int(MapNumberText(idMap));
    auto n = map ? engine::Parse::Int(MapNumberText(idMap) + std::to_string(int(mode))) : std::nullopt;
    if (!n) {
        spdlog::warn("LevelData: map id \"{}\" has no map number", idMap);
        return 0;
    }
    return int(*n);
}

// Reports the map's number, not a count of maps, to the achievement of the given difficulty; maps
// outside 1 to 5 and malformed ids report nothing.
void LevelData::CheckAcheivementData(const std::string& idMap, MODE mode) {
    auto n = engine::Parse::Int(MapNumberText(idMap));
    AchievementType type = AchievementType::None;
    switch (mode) {
        case MODE::Normal:
            type = AchievementType::NewPlayer;
            break;
        case MODE::Hard:
            type = AchievementType::HardPlayer;
            break;
        case MODE::SrazyHard:
            type = AchievementType::SrazyPlayer;
            break;
        case MODE::Nightmare:
            type = AchievementType::NighmatePlayer;
            break;
        default:
            break;
    }
    if (n && *n >= 1 && *n <= 5) AchievementData::SetCurrentValue(type, "", int(*n));
}

// Draws again until the number differs from indexCurrent. A value outside the hero range, such as
// 0, excludes no hero, so the first draw stands.
int TryLevelData::RandomCharID(int indexCurrent) {
    int n = engine::Random::Range(1, 16);
    while (n == indexCurrent) n = engine::Random::Range(1, 16);
    return n;
}

}  // namespace game
