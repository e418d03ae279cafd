// The shark skill.
#include "game/combat/skills/SharkPow.h"

#include "engine/core/GameObject.h"
#include "game/combat/skills/SkillStrike.h"

namespace game {

// Strikes in two stages once the host launches it. Attack parents this object to the target, so
// the mark follows it; Strike waits out the ride, frees the shark and steps it upward each frame.
// Only on arrival do the burst and, a moment later, the slow motion follow.
void SharkPow::Start() { SkillStrike::RegisterLaunch(this, "SharkPow"); }

void SharkPow::Attack() {
    if (!SkillStrike::CanLaunch("SharkPow")) return;
    target = SkillStrike::Target();
    transform()->SetPosition(target->Position());
    transform()->SetParent(target.get());  // it rides along
    if (parS_Skill) parS_Skill->Play();
    SkillStrike::PlaySound("PowH14_1");
    StartCoroutine(Strike());
}

engine::Routine SharkPow::Strike() {
    co_await engine::WaitForSeconds{kRide};
    auto* t = target.get();
    auto* shark = parS_hit ? parS_hit->transform() : nullptr;
    if (!t || !shark) co_return;
    shark->SetParent(nullptr);
    // At speed 40, a still target 20 units up is reached in about 0.5 s.
    shark->SetPosition(t->Position() - engine::Vec2{0, kDepth});
    parS_hit->Play();
    SkillStrike::PlaySound("PowH14_2");
    while (true) {
        // Read again each frame, since the target may vanish mid-climb; the skill then ends
        // without a burst.
        t = target.get();
        if (!t || !parS_hit) co_return;
        if (SkillStrike::StepToward(*parS_hit->transform(), t->Position(), fSpeed, 0)) break;
        co_await engine::NextFrame{};
    }
    SkillStrike::BreakBody();
    SkillStrike::PlaySound("PowH14_3");
    co_await engine::NextFrame{};
    co_await engine::WaitForSecondsRealtime{0.3f};
    SkillStrike::PostSlowMotion();
}

}  // namespace game
