// Names of the shared enumerations, as they appear in saved keys and paths.
#include "game/shell/core/GameTypes.h"

namespace game {

// Turns enumeration values into fixed texts, and a text back into a CharacterID. Most overloads
// index a table whose order must follow the enumerator values in the header, and test the range
// first, so that a value outside it yields "None". SceneName has gaps and goes through a switch
// instead, with "Preload" as its fallback. The returned pointers refer to string literals, so
// callers must not free them.
const char* Name(EventID e) {
    static const char* names[] = {"None",        "ChangeHealth", "SlowMotion",  "OnEndGame",   "NotEnoughCoin",
                                  "OpenDoor",    "HealthLower",  "PauseButton", "TutorialPow", "ChangeSetting",
                                  "RequestShop", "BreakWeapon",  "PingWeapon",  "UpdateVip",   "UpdateItem",  "OpenShop"};
    int i = int(e);
    // The bound is the table's length: OpenShop, value 15, is the last valid index, so a new event
    // needs both a new entry and a higher bound here.
    return i >= 0 && i < 16 ? names[i] : "None";
}

// A switch suits these values because they are sparse: 5 is followed by 7, 9 by 13, and Map is
// 34242, far too large for a table index.
const char* Name(SceneName s) {
    switch (s) {
        case SceneName::Preload:
            return "Preload";
        case SceneName::Menu:
            return "Menu";
        case SceneName::Main:
            return "Main";
        case SceneName::InApp:
            return "InApp";
        case SceneName::DailyReward:
            return "DailyReward";
        case SceneName::Video:
            return "Video";
        case SceneName::StartGame:
            return "StartGame";
        case SceneName::Setting:
            return "Setting";
        case SceneName::Achievement:
            return "Achievement";
        case SceneName::Vip:
            return "Vip";
        case SceneName::Survival:
            return "Survival";
        case SceneName::SurvivalReady:
            return "SurvivalReady";
        case SceneName::Upgrade:
            return "Upgrade";
        case SceneName::Map:
            return "Map";
        case SceneName::Stamina:
            return "Stamina";
    }
    return "Preload";
}

// InApp, DailyReward, Video and Vip answer false although their values lie below 16, so a small
// value alone does not mean opening by index.
bool OpenedByIndex(SceneName s) {
    switch (s) {
        case SceneName::Preload:
        case SceneName::Menu:
        case SceneName::Main:
        case SceneName::StartGame:
        case SceneName::Setting:
        case SceneName::Achievement:
        case SceneName::Survival:
        case SceneName::SurvivalReady:
            return true;
        default:
            return false;
    }
}

const char* Name(UPGRADE_TYPE t) {
    static const char* names[] = {"None", "ATK", "DEF", "HP", "SPEED"};
    int i = int(t);
    return i >= 0 && i < 5 ? names[i] : "None";
}

const char* Name(ItemType t) {
    static const char* names[] = {"None", "Health", "Shield", "Attack", "Weapon"};
    int i = int(t);
    return i >= 0 && i < 5 ? names[i] : "None";
}

const char* Name(TypeReward t) {
    static const char* names[] = {"None", "Gold", "Gem", "Exp", "Stamina", "Hero", "Health", "Shield", "Attack", "Custom"};
    int i = int(t);
    return i >= 0 && i < 10 ? names[i] : "None";
}

const char* Name(VideoType t) {
    static const char* names[] = {"None", "StaminaShop", "GoldShop"};
    int i = int(t);
    return i >= 0 && i < 3 ? names[i] : "None";
}

// The spellings match the enumerators letter for letter; correcting one here would change any
// saved key built from it.
const char* Name(AchievementType t) {
    static const char* names[] = {"None",       "Warrior",   "Perfection", "SmartPeople", "Generousity",   "RichMan",
                                  "UnlockHero", "NewPlayer", "HardPlayer", "SrazyPlayer", "NighmatePlayer"};
    int i = int(t);
    return i >= 0 && i < 11 ? names[i] : "None";
}

const char* Name(CharacterID id) {
    static const char* names[] = {"None", "C1", "C2",  "C3",  "C4",  "C5",  "C6",  "C7",
                                  "C8",   "C9", "C10", "C11", "C12", "C13", "C14", "C15"};
    int i = int(id);
    return i >= 0 && i < 16 ? names[i] : "None";
}

std::optional<CharacterID> CharacterIDFromName(std::string_view name) {
    // Tries each value's own name, so the table in Name(CharacterID) stays the single source: "C3"
    // matches at i = 3. The comparison is exact, so "c3" or "C16" ends in nullopt.
    for (int i = 0; i < 16; ++i)
        if (name == Name(CharacterID(i))) return CharacterID(i);
    return std::nullopt;
}

const char* Name(TYPE_UNLOCK t) {
    static const char* names[] = {"None", "Gold", "Gem", "VideoCount", "ShareFacebook", "ShareTwitter"};
    int i = int(t);
    return i >= 0 && i < 6 ? names[i] : "None";
}

const char* Name(TYPE_CHAR t) {
    static const char* names[] = {"None", "Warrior", "Assassin", "Tanker", "Rogue"};
    int i = int(t);
    return i >= 0 && i < 5 ? names[i] : "None";
}

const char* Name(WeaponID id) {
    static const char* names[] = {"None", "W1",  "W2",  "W3",  "W4",  "W5",  "W6",  "W7",  "W8",
                                  "W9",   "W10", "W11", "W12", "W13", "W14", "W15", "W16", "W17"};
    int i = int(id);
    // None takes index 0, so seventeen weapons need a bound of 18.
    return i >= 0 && i < 18 ? names[i] : "None";
}

const char* Name(ClassChar c) {
    static const char* names[] = {"None", "Player", "Enemy"};
    int i = int(c);
    return i >= 0 && i < 3 ? names[i] : "None";
}

const char* Name(BodyID b) {
    static const char* names[] = {"None",  "Head",  "BodyT", "ArmR", "ArmL", "HandR", "HandL",
                                  "BodyB", "LegTR", "LegTL", "LegR", "LegL", "FootR", "FootL"};
    int i = int(b);
    // The root body and an out-of-range value both give "None", so the text alone cannot tell them
    // apart.
    return i >= 0 && i < 14 ? names[i] : "None";
}

}  // namespace game
