// Joins the weapons to the game: the weapon templates, the hero's weapon range template, the grip triggers
// on every fighter's hands and the swing driver on the hero, the fighters' weapon hooks, and the fight
// scene's weapon manager, pick assist and HUD buttons.
#pragma once
#include "engine/core/Transform.h"
#include "game/shell/core/GameTypes.h"

namespace game {
class FightSeams;
}

namespace game::WeaponsSetup {

/// Template path of a weapon: "WeaponPrefabs/P_" + name for the player's own, else "WeaponPrefabs/Weapon_" + name.
std::string TemplatePath(WeaponID id, bool player);
/// Registers the templates and the fighter extension (once per process; again after a reset).
void Register();
/// Removes the fighter extension (tests).
void Unregister();
/// Fills the weapon hooks of one fight's seams (the fighters' weapon, arm swing, assist and pair hooks, the items'
/// weapon gift, the player's grips).
void WireFight(FightSeams& seams);
/// Wires the running fight's seams (WireFight), then the fight scene's weapon manager, the pick assist (its line and circles) and the two HUD buttons under `hud`.
void BuildFight(engine::Transform* hud);

}  // namespace game::WeaponsSetup
