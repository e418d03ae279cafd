// The root's velocity law, turning and jump hooks.
#include "game/fighters/motion/Movement.h"

#include <spdlog/spdlog.h>

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "game/fighters/body/ConfigBase.h"
#include "game/fighters/body/StatusKv.h"
#include "game/fighters/stats/CharacterConfig.h"

namespace game {

namespace {

// Drives a fighter's root body: callers set its velocity or turn it, while two coroutines run the
// fast self-righting and the jump wind-up over several frames. Shared flags decide what takes
// effect: bStun blocks the moves and velocity resets, bJump holds back just the velocity write,
// and bUpdateFast suspends the slower righting. Start works out moveSpeed for enemies alone, so
// other fighters need it set from elsewhere. Leg pushes must be registered before AddForce can use
// them.
float MoveTowardsAngle(float current, float target, float maxDelta) {
    float delta = engine::mathf::DeltaAngle(current, target);
    if (std::fabs(delta) <= maxDelta) return current + delta;
    return current + (delta > 0 ? maxDelta : -maxDelta);
}

// Goes the shorter way round and, with t clamped, cannot overshoot: from 350 to 10 degrees at t =
// 0.5 gives 360, not 180.
float LerpAngle(float a, float b, float t) { return a + engine::mathf::DeltaAngle(a, b) * engine::mathf::Clamp01(t); }

// Lets RotateAngle turn at the same rate whether it is called from a frame update or a physics
// step.
float CallerStep() { return engine::Time::inFixedStep ? engine::Time::fixedDeltaTime : engine::Time::deltaTime; }

}  // namespace

// With the factor of 19, SPD 250 gives 2.5 x 19 = 47.5, and SPD 1 gives 19, the same as SPD 100.
float Movement::EnemyMoveSpeed(float spd) { return (spd >= 100 ? spd / 100 : spd) * ConfigBase::speedMove; }

void Movement::Awake() {
    if (!rg2d) rg2d = GetComponent<engine::Rigidbody2D>();
}

void Movement::Start() {
    AngleOriginal = 0;
    auto* status = GetComponent<StatusKv>();
    if (status && status->classChar == ClassChar::Enemy) {
        auto* config = GetComponent<CharacterConfig>();
        // An enemy without a CharacterConfig gets speed 0 and does not move.
        float spd = config ? config->format.SPD.Value : 0;
        // The rule jumps at 100 (99 moves at 1881 units/s): such a value is a data slip.
        if (spd >= 2 && spd < 100)
            spdlog::warn("Movement: enemy \"{}\" has SPD {}, which moves at {} units/s", gameObject()->name, spd,
                         EnemyMoveSpeed(spd));
        moveSpeed = EnemyMoveSpeed(spd);
    }
}

void Movement::Move(engine::Vec2 direction) {
    if (bStun) return;
    // Raised before the jump test, so the ramp goes on during a wind-up. After a reset the first
    // call moves at a quarter of the speed and the fourth at full speed.
    if (smoothness < 1) smoothness = std::min(1.f, smoothness + 0.25f);
    if (bJump || !rg2d) return;
    rg2d->SetVelocity(direction * (moveSpeed * smoothness));
}

void Movement::_Move(engine::Vec2 direction) {
    if (bStun) return;
    // Fills the ramp, so a Move that follows starts at full speed.
    smoothness = 1;
    if (bJump || !rg2d) return;
    rg2d->SetVelocity(direction * moveSpeed);
}

void Movement::Rotate(float d) {
    if (enabled && rg2d) rg2d->AddTorque(d * 1000);
}

void Movement::AddAngle(float angle) {
    if (rg2d) rg2d->AddTorque(angle);
}

void Movement::RotateAngle(float angle) { RotateAngle(angle, CallerStep()); }

void Movement::RotateAngle(float angle, float step) {
    if (!rg2d) return;
    rg2d->MoveRotation(MoveTowardsAngle(rg2d->Rotation(), angle, ConfigBase::speedRotation * step));
}

void Movement::UpdateRotate(float deltatime) {
    if (bUpdateFast || !rg2d) return;
    // A share of what is left, so the turn slows near upright: at 0.02 s the share is 0.4, and 50
    // degrees become 30. From 0.05 s up it gets there in one call.
    rg2d->MoveRotation(LerpAngle(rg2d->Rotation(), AngleOriginal, deltatime * ConfigBase::speedRo_Stand));
}

void Movement::UpdateRotateFast(std::function<void()> callback) {
    bUpdateFast = true;
    StartCoroutine(RotateFast(std::move(callback)));
}

engine::Routine Movement::RotateFast(std::function<void()> callback) {
    float timer = 0;
    while (timer <= 0.25f) {
        float dt = engine::Time::deltaTime;
        // The share reaches 1 at frames of 0.01 s or longer, so the root is then upright at once
        // and is held there until the time is up.
        if (rg2d) rg2d->MoveRotation(LerpAngle(rg2d->Rotation(), AngleOriginal, dt * 100));
        timer += dt;
        co_await engine::NextFrame{};
    }
    spdlog::info("_UpdateRotateFast Done!");
    if (callback) callback();
    // Cleared after the callback, so UpdateRotate is still suspended while the callback runs.
    bUpdateFast = false;
}

void Movement::ResetVelocity() {
    if (bStun || !rg2d) return;
    rg2d->SetVelocity({});
    rg2d->SetAngularVelocity(0);
    smoothness = 0;
}

void Movement::ResetAngularVelocity() {
    if (bStun || !rg2d) return;
    rg2d->SetAngularVelocity(0);
}

void Movement::Revival() {
    if (rg2d) {
        rg2d->SetVelocity({});
        rg2d->SetAngularVelocity(0);
    }
    // Iterates over a copy, so a reset that registers another one cannot invalidate the loop.
    auto resets = listReset;
    for (auto& r : resets)
        if (r) r(0);
}

void Movement::RegisterJump(std::function<void(engine::Vec2)> callback, int index) {
    if (index < 0 || index > 1) {
        spdlog::warn("Movement: jump leg index {} is not 0 or 1", index);
        return;
    }
    listJump[size_t(index)] = std::move(callback);
}

void Movement::StanbyJump(engine::Vec2 dir, float rangeJump, std::function<void(engine::Vec2)> callback) {
    if (!rg2d) return;
    // The target is fixed here, from the position at the call, and does not follow the root.
    StartCoroutine(WindUp(rg2d->Position() - dir * rangeJump, dir, std::move(callback)));
}

// Leaves bJump alone; the caller sets it through ResetJump. A slow root may not reach the target
// before the time ends, and the callback runs all the same.
engine::Routine Movement::WindUp(engine::Vec2 target, engine::Vec2 dir, std::function<void(engine::Vec2)> callback) {
    float count = 0.1f;
    while (count > 0) {
        float dt = engine::Time::deltaTime;
        if (rg2d) {
            engine::Vec2 pos = rg2d->Position();
            engine::Vec2 to = target - pos;
            float step = moveSpeed * dt;
            rg2d->MovePosition(to.Length() <= step ? target : pos + to.Normalized() * step);
        }
        count -= dt;
        co_await engine::NextFrame{};
    }
    if (callback) callback(dir);
}

void Movement::AddForce(engine::Vec2 power, const std::vector<int>& indexs) {
    // For power (0, 100) each listed leg gets (0, -20). An index listed twice pushes twice; one
    // out of range or without a push is passed over.
    for (int i : indexs)
        if (i >= 0 && i < 2 && listJump[size_t(i)]) listJump[size_t(i)](power * -1 / 5);
    // Multiplying by the mass gives light and heavy fighters the same acceleration.
    if (rg2d) rg2d->AddRelativeForce(power * rg2d->Mass());
}

}  // namespace game
