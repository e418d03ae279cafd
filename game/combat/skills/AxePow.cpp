// The axe skill.
#include "game/combat/skills/AxePow.h"

#include "engine/core/GameObject.h"
#include "game/combat/skills/SkillStrike.h"

namespace game {

// Starts an axe at the hero, moves it toward the target frame by frame, bursts the target on
// arrival and calls PostSlowMotion after a short pause.
void AxePow::Start() { SkillStrike::RegisterLaunch(this, "AxePow"); }

void AxePow::Attack() {
    if (!SkillStrike::CanLaunch("AxePow")) return;
    target = SkillStrike::Target();
    transform()->SetPosition(SkillStrike::Hero()->Position());
    if (parS_Skill) parS_Skill->Play();
    SkillStrike::PlaySound("PowH10_1");
    StartCoroutine(Flight());
}

engine::Routine AxePow::Flight() {
    while (true) {
        auto* t = target.get();
        if (!t) co_return;  // the target is gone: the axe stops where it is
        // The target's position is read anew each frame, so the axe follows one that moves.
        if (SkillStrike::StepToward(*transform(), t->Position(), fSpeed, 0)) break;
        co_await engine::NextFrame{};
    }
    SkillStrike::BreakBody();
    SkillStrike::PlaySound("PowH10_2");
    SkillStrike::ShakeCamera();
    if (parS_Skill) parS_Skill->Stop();
    co_await engine::NextFrame{};
    // Counted in real time, so slow motion does not stretch the pause.
    co_await engine::WaitForSecondsRealtime{0.3f};
    SkillStrike::PostSlowMotion();
}

}  // namespace game
