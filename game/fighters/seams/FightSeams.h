// Everything one fight's parts reach each other through: the fighters' hooks to the weapons, the buff hub and the
// cinematic, the items' hooks to the arena, the level being played and the fight's damage bonuses. The fight
// context owns one per fight (the fight scene hands it to what it builds), so the next fight starts with none of
// the last one's hooks or values by construction. A test fixture may own one to stand in for a fight.
#pragma once
#include <functional>
#include <optional>
#include <string>

#include "engine/core/Math.h"
#include "engine/core/Transform.h"
#include "engine/ui/Joystick.h"
#include "game/fighters/seams/FightHooks.h"
#include "game/fighters/seams/HitHooks.h"
#include "game/shell/core/GameTypes.h"

namespace game {

class TriggerWPStatus;

class FightSeams {
public:
    /// Makes this the running fight's seams (the newest one wins).
    FightSeams();
    /// Leaves: outside a fight again unless a newer one took over.
    ~FightSeams();
    FightSeams(const FightSeams&) = delete;
    FightSeams& operator=(const FightSeams&) = delete;

    /// The running fight's seams; null outside a fight.
    static FightSeams* Current() { return current_; }
    /// The running fight's seams when they are still those numbered `serial`, else null (a part that filled hooks
    /// clears them only in its own fight).
    static FightSeams* Live(unsigned serial) { return current_ && current_->serial_ == serial ? current_ : nullptr; }
    unsigned Serial() const { return serial_; }
    /// Stops being the running fight's seams (the fight ends; its hooks stay with it and go with it).
    void Withdraw();

    FightHooks fight;
    HitHooks hits;

    /// The campaign level being played: set by the fight context once the line-up is known.
    struct Level {
        MODE mode = MODE::None;
        int map = 1;
    };
    std::optional<Level> level;

    /// Bonus percents on attack and defence in this fight's damage (0; nothing in the game raises them yet).
    float ratioBonus_ATK = 0;
    float ratioBonus_DEF = 0;

    // The items' hooks to the arena, filled by the fight scene: an enemy's world position when one is in the arena,
    // and the weapon gift's off-screen pointer (shows a sprite, points from the hero at a world spot, hides).
    std::function<std::optional<engine::Vec2>()> GetEnemyPos;
    std::function<void(const std::string& sprite)> PointerShow;
    std::function<void(engine::Vec2 from, engine::Vec2 spot)> PointerSync;
    std::function<void()> PointerOff;

    // The weapons' hooks inside the fight, filled by the weapons' fight setup: an arena weapon dropped at a world
    // spot (false when it could not be), and a player hand's grip handed to the weapon pick assist.
    std::function<bool(WeaponID, engine::Vec2)> SpawnWeapon;
    std::function<void(bool left, TriggerWPStatus*)> RegisterPlayerHand;

    /// The fight HUD's joystick once the player's steering has found it.
    engine::Ref<engine::Joystick> joystick;
    /// The first fight's target marker while it exists (it registers itself; the autoplay bot walks to it).
    engine::Ref<engine::GameObject> tutorialMarker;

private:
    static inline FightSeams* current_ = nullptr;
    static inline unsigned next_ = 0;
    unsigned serial_;
};

}  // namespace game
