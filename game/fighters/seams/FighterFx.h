// The battle camera and effects as the body sees them: camera targets and the blood of a burst or a broken limb.
#pragma once
#include "engine/core/Math.h"
#include "engine/core/Transform.h"

namespace game::FighterFx {

/// Adds a fighter's root to the battle camera's targets.
void AddCameraTarget(engine::Transform* t);
/// Takes a fighter's root off the battle camera's targets.
void ClearCameraTarget(engine::Transform* t);
/// Blood of a bursting body at a world position, in the hero's blood colour.
void PlayBloodEnd(engine::Vec2 pos, engine::Color color);
/// Blood spray of a broken limb (the limb, its world position, the blood colour).
void GetBloodBreak(engine::Transform* limb, engine::Vec2 pos, engine::Color color);

}  // namespace game::FighterFx
