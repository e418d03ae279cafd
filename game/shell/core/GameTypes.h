// Enumerations shared by every part of the game. Member names are written exactly as stored:
// many of them form saved keys, resource paths or server texts.
#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace game {

enum class EventID {
    None = 0,
    ChangeHealth = 1,
    SlowMotion = 2,
    OnEndGame = 3,
    NotEnoughCoin = 4,
    OpenDoor = 5,
    HealthLower = 6,
    PauseButton = 7,
    TutorialPow = 8,
    ChangeSetting = 9,
    RequestShop = 10,
    BreakWeapon = 11,
    PingWeapon = 12,
    UpdateVip = 13,
    UpdateItem = 14,
    /// Lower layers ask the live menu to open the shop on top of it (no argument); the menu listens while it runs.
    OpenShop = 15,
};
const char* Name(EventID e);

/// Scenes: values 0..15 are build positions; 222, 34242 and 5655 are addressed by name only.
enum class SceneName {
    Preload = 0,
    Menu = 1,
    Main = 2,
    InApp = 3,
    DailyReward = 4,
    Video = 5,
    StartGame = 7,
    Setting = 8,
    Achievement = 9,
    Vip = 13,
    Survival = 14,
    SurvivalReady = 15,
    Upgrade = 222,
    Map = 34242,
    Stamina = 5655,
};
const char* Name(SceneName s);
/// True for the scenes opened by their build position rather than by name.
bool OpenedByIndex(SceneName s);

enum class StartTypeSetup { None = 0, Register = 1, Infor = 2, Avatar = 3, ChangeName = 4 };

enum class UPGRADE_TYPE { None = 0, ATK = 1, DEF = 2, HP = 3, SPEED = 4 };
const char* Name(UPGRADE_TYPE t);

enum class ItemType { None = 0, Health = 1, Shield = 2, Attack = 3, Weapon = 4 };
const char* Name(ItemType t);

enum class TypeReward {
    None = 0,
    Gold = 1,
    Gem = 2,
    Exp = 3,
    Stamina = 4,
    Hero = 5,
    Health = 6,
    Shield = 7,
    Attack = 8,
    Custom = 9
};
const char* Name(TypeReward t);

enum class VideoType { None = 0, StaminaShop = 1, GoldShop = 2 };
const char* Name(VideoType t);

enum class AchievementType {
    None = 0,
    Warrior = 1,
    Perfection = 2,
    SmartPeople = 3,
    Generousity = 4,
    RichMan = 5,
    UnlockHero = 6,
    NewPlayer = 7,
    HardPlayer = 8,
    SrazyPlayer = 9,
    NighmatePlayer = 10,
};
const char* Name(AchievementType t);

enum class TypePurchase { None = 0, Coin = 1, Gem = 2, Video = 3 };

/// One reward: what it gives and its amount or id as text.
struct RollConfig {
    TypeReward typeReward = TypeReward::None;
    std::string _data;
};

/// Hero identity; the names "C1".."C15" form resource paths and saved keys.
enum class CharacterID { None = 0, C1, C2, C3, C4, C5, C6, C7, C8, C9, C10, C11, C12, C13, C14, C15 };
const char* Name(CharacterID id);
/// The hero named `name` ("None", "C1".."C15"); nullopt for any other text.
std::optional<CharacterID> CharacterIDFromName(std::string_view name);

/// How a hero is obtained (with the record's ValueToUnlock): free, coins, gems, watched videos, shares.
enum class TYPE_UNLOCK { None = 0, Gold = 1, Gem = 2, VideoCount = 3, ShareFacebook = 4, ShareTwitter = 5 };
const char* Name(TYPE_UNLOCK t);

/// A hero's class, shown on its card.
enum class TYPE_CHAR { None = 0, Warrior = 1, Assassin = 2, Tanker = 3, Rogue = 4 };
const char* Name(TYPE_CHAR t);

/// Weapon identity; the names "W1".."W17" form the weapon resource paths.
enum class WeaponID { None = 0, W1, W2, W3, W4, W5, W6, W7, W8, W9, W10, W11, W12, W13, W14, W15, W16, W17 };
const char* Name(WeaponID id);

/// Difficulty of a campaign level.
enum class MODE { None = 0, Normal = 1, Hard = 2, SrazyHard = 3, Nightmare = 4 };

/// Side of a fighter.
enum class ClassChar { None = 0, Player = 1, Enemy = 2 };
const char* Name(ClassChar c);

/// A fighter's bodies: None is the root, then the thirteen limbs.
enum class BodyID {
    None = 0,
    Head = 1,
    BodyT = 2,
    ArmR = 3,
    ArmL = 4,
    HandR = 5,
    HandL = 6,
    BodyB = 7,
    LegTR = 8,
    LegTL = 9,
    LegR = 10,
    LegL = 11,
    FootR = 12,
    FootL = 13,
};
const char* Name(BodyID b);

}  // namespace game
