// A fighter's motion primitives on its root: the ramped velocity step, turning toward an angle and back upright,
// torque pushes, the velocity resets, the revival stop, and the hooks of a leg-driven jump.
#pragma once
#include <array>
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/fighters/body/FighterParts.h"

namespace game {

class Movement : public engine::Behaviour, public IFighterMotion {
public:
    /// Velocity per unit of direction (world units per second).
    float moveSpeed = 0;
    /// The root's own body (found when created).
    engine::Ref<engine::Rigidbody2D> rg2d;
    /// Ramp factor of Move: 0 after a velocity reset, +0.25 per Move while below 1.
    float smoothness = 0;
    /// The upright angle, degrees.
    float AngleOriginal = 0;
    /// Stunned by a knock-back: Move, _Move and the velocity resets do nothing.
    bool bStun = false;
    /// A jump is winding up: Move and _Move change no velocity.
    bool bJump = false;
    /// The lower legs' jump pushes: 0 the left leg, 1 the right (newtons, world axes).
    std::array<std::function<void(engine::Vec2)>, 2> listJump;
    /// The limbs' velocity resets, called with 0 on a revival.
    std::vector<std::function<void(int)>> listReset;
    /// A fast self-righting runs; UpdateRotate does nothing meanwhile.
    bool bUpdateFast = false;

    /// Ramped velocity step: velocity = direction x moveSpeed x smoothness (set, not added).
    void Move(engine::Vec2 direction);
    /// Unramped velocity step (the enemy AI).
    void _Move(engine::Vec2 direction);
    void ChangeMoveSpeed(float speed) { moveSpeed = speed; }
    /// Adds a torque of d x 1000 (newton-metres) while the component is enabled.
    void Rotate(float d);
    /// Adds a torque of exactly `angle` (newton-metres).
    void AddAngle(float angle);
    /// Turns the root toward `angle` (degrees) the shorter way, at most 1188 degrees per second of the caller's step.
    void RotateAngle(float angle);
    /// The same with an explicit step (seconds of game time).
    void RotateAngle(float angle, float step);
    /// Self-righting: 20 x deltatime (seconds, clamped to 1) of the remaining angle to upright.
    void UpdateRotate(float deltatime);
    /// Fast self-righting for 0.25 s of game time, then `callback` once.
    void UpdateRotateFast(std::function<void()> callback);
    /// Stops the root moving and turning and restarts the ramp (unless stunned).
    void ResetVelocity();
    /// Stops the root turning (unless stunned).
    void ResetAngularVelocity();
    /// Stops the root whatever the stun, then every limb's reset with 0.
    void Revival();
    void RegisterReste(std::function<void(int)> callback) override { listReset.push_back(std::move(callback)); }
    void RegisterJump(std::function<void(engine::Vec2)> callback, int index);
    void SetStun(bool stunned) override { bStun = stunned; }
    /// Jump wind-up: the root moves back along -dir (up to rangeJump world units) for 0.1 s, then callback(dir).
    void StanbyJump(engine::Vec2 dir, float rangeJump, std::function<void(engine::Vec2)> callback);
    void ResetJump(bool b) { bJump = b; }
    /// The jump push: each listed leg pushes with -power / 5, then the root gets power x its mass (relative force).
    void AddForce(engine::Vec2 power, const std::vector<int>& indexs);

    /// Enemy speed rule: SPD / 100 from 100 up, else SPD, times 19 (world units per second).
    static float EnemyMoveSpeed(float spd);

    void Awake() override;
    void Start() override;

private:
    engine::Routine RotateFast(std::function<void()> callback);
    engine::Routine WindUp(engine::Vec2 target, engine::Vec2 dir, std::function<void(engine::Vec2)> callback);
};

}  // namespace game
