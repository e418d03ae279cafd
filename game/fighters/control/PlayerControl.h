// The player's steering on the hero's root, once per fixed physics step: the joystick's two axes become the
// Movement primitives (turn toward the stick in the air, self-right on the ground, set the velocity). Also the
// speed stat and its buffs, the freeze at death, the revival, and the quick self-righting after a weapon grip.
#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "game/fighters/body/FighterParts.h"
#include "game/fighters/motion/Movement.h"
#include "game/fighters/motion/Moverange.h"
#include "game/fighters/seams/PercentBoosts.h"

namespace engine {
class Joystick;
}

namespace game {

class StatusKv;

class PlayerControl : public engine::Behaviour, public IPlayerControl {
public:
    engine::Ref<Movement> movement;
    /// Torque ramp of Rotate (0..1) and its last direction.
    float smoothness = 0;
    bool toLeft = false;
    /// The stick was off centre at the previous step; turn toward it instead of self-righting.
    bool bMoving = false;
    bool bRotating = false;
    /// Remaining time of a Rotate push, and its length (seconds).
    float timer = 0;
    float durationRotate = 1;
    /// The speed value: the hero's SPD raised by boosts and buffs.
    float fValueSpeed = 0;
    /// A quick self-righting after a weapon grip runs; steering pauses.
    bool bToIdle = false;
    engine::Ref<Moverange> moveRange;
    /// Lengths of the ceiling and floor casts, world units (template).
    float rangeCheckTop = 2;
    float rangeCheckBot = 2;
    /// The last floor cast hit.
    bool bGround = false;
    bool bJump = false;
    /// Jump force factor (template).
    float forceJump = 60;
    engine::Ref<StatusKv> statusKv;
    std::vector<int> indexsJump;

    /// The player steers to the left / to the right (read by the arm locks).
    static inline bool bRotationL = false;
    static inline bool bRotationR = false;

    /// The joystick axes "Horizontal" and "Vertical" (-1..1 each): the fight screen's stick, else the scripted
    /// axes, else the arrows / WASD.
    static engine::Vec2 Axes();

    void Freeze() override;
    void UnFreeze();
    void Revival();
    /// Speed buff receiver: a start (+p) adds p % of fValueSpeed, its end (-p) takes exactly that back; the move
    /// speed follows.
    void UpSpeed(float percent);
    void CheckToIdle();
    void DoneToIdle() { bToIdle = false; }
    void Rotate(float h1);
    void Jump(engine::Vec2 v);
    void _Jump(engine::Vec2 v);
    void OnJump();

    /// One steering step with the given axes and physics step (seconds of game time).
    void Steer(engine::Vec2 axes, float step);

    void Awake() override;
    void Start() override;
    void FixedUpdate() override;

private:
    PercentBoosts speedBoosts_;
    engine::Routine WaitGround();
};

}  // namespace game
