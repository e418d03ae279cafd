// Joins the hero skills to the game: the fifteen skill templates "SkillPlayer/C1_Pow".."C15_Pow", the two
// markers on the player's hero (its punching hand and the wave's starting point), and the fight scene's host.
#pragma once
#include <functional>
#include <string>

#include "engine/core/Math.h"
#include "engine/core/Transform.h"

namespace game {

class SkillContainer;

namespace SkillsSetup {

/// Number of heroes that have a skill template.
inline constexpr int kHeroes = 15;
/// Template path of hero `id`'s skill ("SkillPlayer/C8_Pow").
std::string TemplatePath(const std::string& id);
/// Registers the templates and the hero extension (once per process; again after a reset).
void Register();
/// Removes the hero extension (tests).
void Unregister();
/// The fight scene's skill host at `rest` (world units; out of sight, where the skills wait for their launch),
/// loaded with hero `heroId`'s skill; the debug key launches it at the fighter `currentEnemy` gives.
SkillContainer* BuildFight(const std::string& heroId, engine::Vec2 rest, std::function<engine::Transform*()> currentEnemy);

}  // namespace SkillsSetup
}  // namespace game
