// A weapon's pick logic: grips the weapon to a free hand whose trigger overlaps it.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/combat/weapons/WeaponData.h"

namespace game {

class WeaponPick : public engine::Behaviour {
public:
    /// This pick logic has gripped; false again once the drop has settled.
    bool picked = false;
    /// Sits on a weapon's chained second part: a grip there grips the whole weapon.
    bool bOfConnect = false;
    engine::Ref<CacheWeapon> cacheWP;

    void Freeze();
    void Start() override;
    void OnTriggerStay2D(engine::Collider2D* other) override;
};

}  // namespace game
