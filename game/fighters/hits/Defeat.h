// Whether the fighter a limb, or a weapon in its hand, belongs to is defeated: from that moment its limbs and
// weapons deal nothing, clash with nothing and grip nothing, for as long as its body still lies in the arena.
#pragma once

namespace engine {
class GameObject;
}

namespace game {

/// True when `part` (a limb, a limb's collider, or a weapon held in a hand) belongs to a fighter that is
/// defeated (its flags say so, or its health has run out); false for anything that belongs to no fighter.
bool FighterDefeated(const engine::GameObject* part);

/// The fight has ended for the hero's own controls (items, the weapon pick and the arm swing): its first end was
/// posted (and no continue followed), the finishing cinematic runs, or the hero is defeated.
bool FightEnded();

}  // namespace game
