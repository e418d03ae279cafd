// The sweeping dial of a tutorial hint.
#include "game/shell/uikit/JoystickRotateAuto.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace game {

namespace {
/// The signed shortest turn from `from` to `to`, degrees in (-180, 180].
float DeltaAngle(float from, float to) {
    // fmod keeps the sign of its first argument, so d lies strictly between -360 and 360 and one
    // correction by 360 is enough. From 350 to 10 gives -340, which becomes 20.
    float d = std::fmod(to - from, 360.f);
    if (d > 180.f) d -= 360.f;
    if (d <= -180.f) d += 360.f;
    return d;
}
}  // namespace

void JoystickRotateAuto::Start() {
    isLeft = true;
    StartSweep();
}

void JoystickRotateAuto::StartSweep() {
    ztemp = zMin;
    // A sweep still running is stopped first, or two coroutines would both step ztemp.
    StopCoroutine(sweep_);
    sweep_ = StartCoroutine(Sweep());
}

float JoystickRotateAuto::Stepped(float direction) const {
    float z = ztemp + direction * speedRo;
    // The sign of the stepped angle picks the range. With the defaults, a left step from 0 gives
    // -1, which stays within -360 to 0.
    return z < 0 ? std::clamp(z, -zMax, zMin) : std::clamp(z, zMin, zMax);
}

engine::Routine JoystickRotateAuto::Sweep() {
    for (;;) {
        const float direction = isLeft ? -1.f : 1.f;
        for (;;) {
            ztemp = Stepped(direction);
            if (auto* dial = pivot.get()) dial->SetLocalRotation(ztemp);
            // The exact comparison works because the clamp returns the bound itself: with speedRo
            // 7, the step from 357 to 364 yields exactly 360.
            if (std::fabs(ztemp) == zMax) break;
            co_await engine::NextFrame{};
        }
        co_await engine::NextFrame{};
        co_await engine::WaitForSeconds{kPause};
        // The next sweep starts from the start angle, the other way.
        isLeft = !isLeft;
        ztemp = zMin;
        // Testing for exactly 2 shows the button once, after the second sweep and its pause.
        if (++count == 2)
            if (auto* button = rectButton.get()) button->gameObject()->SetActive(true);
    }
}

void JoystickRotateAuto::Update() {
    auto* follower = pivotSync.get();
    auto* dial = pivot.get();
    if (!follower || !dial) return;
    const float t = std::clamp(fSmoothnes * engine::Time::deltaTime, 0.f, 1.f);
    const float from = follower->LocalRotation();
    // Each frame closes a share of the remaining gap, 0.1 of it at rate 5 and 0.02 s. Capping t at
    // 1 keeps a long frame from overshooting the dial.
    follower->SetLocalRotation(from + DeltaAngle(from, dial->LocalRotation()) * t);
}

void JoystickRotateAuto::OnDisable() { StopCoroutine(sweep_); }

}  // namespace game
