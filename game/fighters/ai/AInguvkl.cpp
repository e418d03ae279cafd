// The enemy AI's sweep: one turn of the joystick's pivot, counted in frames of a 60-a-second clock.
#include "game/fighters/ai/AInguvkl.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"

namespace game {

engine::GameObject* AInguvkl::BuildTemplate() {
    auto* go = engine::GameObject::Create(kPath);
    auto* joy = go->AddComponent<AInguvkl>();
    auto* pivot = engine::GameObject::Create("pivot", go->transform());
    auto* arrow = engine::GameObject::Create("arrow", pivot->transform());
    arrow->transform()->SetLocalPosition({0, 1});  // the rest direction: straight up, so the body ends upright
    joy->pivot = pivot->transform();
    joy->arrow = arrow->transform();
    return go;
}

void AInguvkl::RotateLeft(std::function<void()> a) {
    cb = std::move(a);
    StartSweep(-1);
}

void AInguvkl::RotateRight(std::function<void()> a) {
    cb = std::move(a);
    StartSweep(1);
}

void AInguvkl::StartSweep(float direction) {
    ztemp = zMin;
    if (sweep_.IsRunning()) StopCoroutine(sweep_);
    sweep_ = StartCoroutine(_Rotate(direction));
}

void AInguvkl::ReadJoystick() {
    if (!pivot || !arrow) return;
    engine::Vec2 world = arrow->Position() - pivot->Position();
    joyPos = world.Rotated(-transform()->Rotation());
}

engine::Routine AInguvkl::_Rotate(float direction) {
    bool finished = false;
    for (;;) {
        if (finished) {
            auto done = std::move(cb);
            cb = nullptr;
            if (done) done();
            co_return;
        }
        // Frames of a 60-a-second clock, so a turn takes as long at any frame rate.
        ztemp += direction * speedRo * engine::Time::unscaledDeltaTime * kFrameRate;
        ztemp = ztemp < 0 ? std::clamp(ztemp, -zMax, zMin) : std::clamp(ztemp, zMin, zMax);
        if (pivot) pivot->SetRotation(ztemp);
        finished = std::fabs(ztemp) >= zMax;
        ReadJoystick();
        co_await engine::NextFrame{};
    }
}

void AInguvkl::Update() {
    auto* world = engine::World::Current();
    if (!world || !world->Config().debugKeys) return;
    // Development keys: a sweep each way from the start angle, keeping the stored callback.
    if (engine::Input::GetKeyDown("A")) StartSweep(1);
    if (engine::Input::GetKeyDown("D")) StartSweep(-1);
}

}  // namespace game
