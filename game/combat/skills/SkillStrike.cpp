// The skill kinds' shared steps.
#include "game/combat/skills/SkillStrike.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "game/combat/finish/CinematicLastHit.h"
#include "game/combat/skills/AudioPowManager.h"
#include "game/combat/skills/SkillContainer.h"
#include "game/fighters/view/CameraControl.h"
#include "game/shell/core/EventDispatcher.h"

namespace game::SkillStrike {

// Gives the skill kinds one route to the host, the cinematic, the camera and the sounds. A kind
// registers its launch at start, asks CanLaunch before using Target or Hero, moves with StepToward
// and ends with the burst and slow motion. Both lookups read the current singletons on each call
// and can turn null between frames, so coroutines must check again after waiting.
std::function<void(CinematicLastHit&)> breakBody = [](CinematicLastHit& cinematic) { cinematic.BreakBody(); };

engine::Transform* Target() {
    auto* host = SkillContainer::Instance();
    return host ? host->target.get() : nullptr;
}

engine::Transform* Hero() {
    auto* cinematic = CinematicLastHit::Instance();
    return cinematic ? cinematic->transform() : nullptr;
}

bool CanLaunch(const char* kind) {
    if (!Target()) {
        spdlog::info("{}: no target; the skill does nothing", kind);
        return false;
    }
    if (!Hero()) {
        spdlog::info("{}: no finishing cinematic in the scene; the skill does nothing", kind);
        return false;
    }
    return true;
}

void Register(const char* kind, std::function<void()> launch) {
    // The host has to exist before a skill starts: a launch dropped here is not kept for a later
    // host.
    if (auto* host = SkillContainer::Instance())
        host->RegisterSkill(std::move(launch));
    else
        engine::Log::WarnOnce(std::string("skill-host:") + kind,
                              std::string(kind) + ": no skill host in the scene; it cannot be launched");
}

bool StepToward(engine::Transform& mover, engine::Vec2 aim, float speed, float reach) {
    // MoveTowards stops at the aim instead of passing it, so a reach of 0 can be met: at speed 40
    // and a 0.02 s frame the step is up to 0.8 units, and a mover 0.5 away lands exactly on it.
    engine::Vec2 next = engine::Vec2::MoveTowards(mover.Position(), aim, speed * engine::Time::deltaTime);
    mover.SetPosition(next);
    return engine::Vec2::Distance(next, aim) <= reach;
}

void BreakBody() {
    auto* cinematic = CinematicLastHit::Instance();
    // An empty breakBody is skipped, as calling an empty std::function throws.
    if (cinematic && breakBody) breakBody(*cinematic);
}

void ShakeCamera() {
    if (auto* camera = CameraControl::Instance.get()) camera->ShakeCamera();
}

void PostSlowMotion() { PostEvent(EventID::SlowMotion, kSlowMotion); }

void PlaySound(const std::string& name) {
    if (auto* sounds = AudioPowManager::Instance()) sounds->Play(name);
}

}  // namespace game::SkillStrike
