// The generic skill's launch and flight.
#include "game/combat/skills/SkillPow.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "game/combat/skills/SkillStrike.h"

namespace game {

// Registers a launch that moves this object above the target and then steps it in, frame by frame.
// Flight reads the target's position anew each time, so the projectile follows a moving target,
// and impact effects come only after the loop ends by arrival.
void SkillPow::Start() { SkillStrike::RegisterLaunch(this, "SkillPow"); }

engine::Vec2 SkillPow::StartPosition(engine::Vec2 at) const {
    float x = at.x;
    // Replaces the target's x instead of offsetting it: a target at 5 gives -12 to -4, and one at
    // exactly 0 gives 3 to 11. With bArrow too, the first range becomes -48 to -40.
    if (bRandomPos) x = float(at.x > 0 ? engine::Random::Range(-12, -3) : engine::Random::Range(3, 12));
    if (bArrow) x -= 36;
    return {x, at.y + kStartHeight};
}

void SkillPow::Attack() {
    if (!SkillStrike::CanLaunch("SkillPow")) return;
    target = SkillStrike::Target();
    transform()->SetPosition(StartPosition(target->Position()));
    if (parS_Skill) parS_Skill->Play();
    SkillStrike::PlaySound(nameSound + "_1");
    StartCoroutine(Flight());
    SkillStrike::ShakeCamera();
}

engine::Routine SkillPow::Flight() {
    while (true) {
        auto* t = target.get();
        if (!t) co_return;  // the target is gone: the projectile stops where it is
        if (SkillStrike::StepToward(*transform(), t->Position(), fSpeed, 0)) break;
        co_await engine::NextFrame{};
    }
    if (parS_hit) parS_hit->Play();
    // The callback holds its own copy, so it needs nothing from this skill when it runs.
    std::vector<engine::Ref<engine::Transform>> pieces = parts;
    ScheduleGameTime(0.1f, [pieces] {
        for (auto& p : pieces)
            if (p) p->gameObject()->SetActive(false);
    });
    SkillStrike::BreakBody();
    SkillStrike::PlaySound(nameSound + "_2");
    co_await engine::NextFrame{};
    co_await engine::WaitForSecondsRealtime{0.3f};
    SkillStrike::PostSlowMotion();
}

}  // namespace game
