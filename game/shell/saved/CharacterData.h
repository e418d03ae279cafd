// The saved hero state: ownership, per-stat upgrade levels, trials, video-unlock counts and the selected
// hero, one store key each; plus the process-wide hero of a trial fight and the focused card.
// Key texts are part of the saved format.
#pragma once
#include <functional>
#include <string>

#include "game/shell/core/GameTypes.h"

namespace game {

class CharacterData {
public:
    /// Hero name of the hero being tried in a trial fight; empty at start, never saved.
    static inline std::string TryCharacterID;
    /// 1-based number of the hero focused on the card carousel; 0 at start, never saved.
    static inline int IFocusCharId = 0;
    /// The player's hero of the current fight is female (written by the fight).
    static inline bool bSexy = false;
    /// Receives the analytics event of an unlock by hero name ("UnlockCharacter_C4"); unset: the event is only logged.
    static inline std::function<void(const std::string&)> postAnalyticsEvent;

    /// "CharacterUnlock_" + hero is non-zero.
    static bool GetCharacterUnlock(const std::string& hero);
    static bool GetCharacterUnlock(CharacterID id);
    /// Marks the hero owned and counts the unlock once (GameData.CountHeroUnlock); the name form also posts
    /// the analytics event. A hero that is already owned is neither counted nor reported again; an unknown name is ignored.
    static void SetCharacterUnlock(const std::string& hero);
    static void SetCharacterUnlock(CharacterID id);

    /// Saved upgrade level of one stat ("CharacterLevel_" + hero + "_" + stat name), 0 when never saved.
    static int CharacterLevel(const std::string& hero, UPGRADE_TYPE ut);
    static int CharacterLevel(CharacterID id, UPGRADE_TYPE ut);
    /// Stores the level as given (callers keep it within 0..15).
    static void UpgradeCharacterLevel(const std::string& hero, UPGRADE_TYPE ut, int newLevel);
    static void UpgradeCharacterLevel(CharacterID id, UPGRADE_TYPE ut, int newLevel);

    /// Whole-hero level of the select screen (tamper-resistant "CharacterLevel_Level" + hero).
    static int GetCharacterLevel(const std::string& hero);
    static void SetCharacterLevel(const std::string& hero, int level);

    /// Day-long trial flag ("CharacterUnlockTry_" + hero).
    static bool GetCharacterUnlockTry(const std::string& hero);
    static void SetCharacterUnlockTry(const std::string& hero, bool b);
    /// Local time of day ("H:M:S") at which the hero's day-long trial began; empty when none.
    static std::string GetTime_CharacterUnlockTry(const std::string& hero);
    static void SetTime_CharacterUnlockTry(const std::string& hero, const std::string& time);
    /// Starts a day-long trial: the trial flag, then the start time of day from the device clock.
    static void TryCharacter24H(const std::string& hero);

    /// A level-gated hero has been made buyable ("CharacterAvailaibleUnlock" + hero).
    static bool GetCharacterAvailaibleUnlock(const std::string& hero);
    static void SetCharacterAvailaibleUnlock(const std::string& hero, bool b);
    /// The player level had reached the hero's gate at the last select-screen set-up ("GetCharacterCheck" + hero).
    static bool GetCharacterCheck(const std::string& hero);
    static void SetCharacterCheck(const std::string& hero, bool b);
    /// Rewarded videos watched toward a hero; index = hero number - 1 ("GetValueUnlock" + index).
    static int GetValueUnlock(int index);
    static void SetValueUnlock(int index, int value);

    /// The selected hero's name ("CurrentCharacterID"), "C1" until one is chosen or when the saved text names no hero.
    static std::string CurrentCharacterID();
    static void SetCurrentCharacterID(const std::string& hero);

    /// Name of the hero of value index + 1: "C1".."C15" for 0..14, "None" for -1, empty for any other index.
    static std::string IcharIDToString(int index);
    /// Number (without the "C") of the first of C2..C11 not owned; "11" when all ten are owned.
    static std::string Smarthink();

    /// Whole text of the hero's level rows, the text asset "CharacterConfig/" + hero name; empty when missing.
    static std::string LevelData(CharacterID id);
    /// Whole text of the unlock table "CharacterConfig/UnlockConfig"; empty when missing.
    static std::string UnlockConfig();
};

}  // namespace game
