// What every skill kind shares: finding its target and the player's hero, stepping toward a point, and the
// strike itself (the finishing cinematic's burst, the camera shake and the slow motion after it).
#pragma once
#include <functional>
#include <string>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace game {

class CinematicLastHit;

namespace SkillStrike {

/// The slow motion that follows most strikes: 0.8 s of real time at time scale 0.1.
inline constexpr const char* kSlowMotion = "0.8_0.1";

/// The host's current target, or null (no host, or no target set).
engine::Transform* Target();
/// The player's hero (the finishing cinematic's object), or null when the scene has no cinematic.
engine::Transform* Hero();
/// A launch may go on: there is a target and a finishing cinematic; otherwise it is logged and does nothing.
bool CanLaunch(const char* kind);
/// Registers `launch` with the host; logged and dropped when there is no host.
void Register(const char* kind, std::function<void()> launch);

/// Registers the kind's `Attack` as the host's launch operation (dropped once the kind is destroyed).
template <class Kind>
void RegisterLaunch(Kind* kind, const char* name) {
    engine::Ref<Kind> self(kind);
    Register(name, [self] {
        if (self) self->Attack();
    });
}

/// One frame's move of `mover` toward `aim` by at most `speed` world units per second of game time; true when it
/// is then within `reach` of it (0: exactly on it). Judged on the step's own result, so that a parent's rounding
/// cannot keep it from ever arriving.
bool StepToward(engine::Transform& mover, engine::Vec2 aim, float speed, float reach);

/// The impact: the finishing cinematic bursts its stored target (once per strike).
void BreakBody();
/// How BreakBody reaches the cinematic (replaced by tests that count the strikes).
extern std::function<void(CinematicLastHit&)> breakBody;
/// Shakes the battle camera, when the scene has one.
void ShakeCamera();
/// Posts the strike's slow motion.
void PostSlowMotion();
/// Plays a sound of the current hero's skill bank by name.
void PlaySound(const std::string& name);

}  // namespace SkillStrike
}  // namespace game
