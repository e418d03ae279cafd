// The stats holder on a fighter's root: the player's hero reads its record at the saved upgrade levels, an enemy
// asks the fight's router for its line-up row; the HP stat becomes the fighter's health.
#pragma once
#include "engine/core/Component.h"
#include "game/heroes/CharacterStat.h"
#include "game/shell/core/GameTypes.h"

namespace game {

class CharacterConfig : public engine::Behaviour {
public:
    /// Which hero this fighter is (template; enemies are heroes too).
    CharacterID characterID = CharacterID::None;
    /// The fighter's four stats, filled when the fighter is created.
    CharacterStat format;
    /// Draw the head at order 150 (template).
    bool bFixOderLayerForHead = false;
    /// The fighter is female.
    bool bSexy = false;
    /// The player's own weapon; None for enemies.
    WeaponID weaponID = WeaponID::None;
    /// The fighter's side, copied from the root's StatusKv.
    ClassChar classChar = ClassChar::None;

    /// Fills the stats and the fighter's health. Without a record or a line-up row the fighter gets zero stats
    /// and 1 HP (logged), so that it still takes part and falls at the first blow.
    void GetData();
    /// Asks the weapon manager for the player's own weapon.
    void CheckSpawnWeapon();

    void Awake() override { GetData(); }
    void Start() override;
    /// Stats of a player hero whose record or level rows cannot be read: the starting hero's first level.
    static CharacterStat BuiltInStats();

private:
    void Fallback(const char* why);
};

}  // namespace game
