// The laser skill.
#include "game/combat/skills/LazePow.h"

#include "engine/core/GameObject.h"
#include "game/combat/skills/SkillStrike.h"

namespace game {

// Raises the laser to its firing height, plays the beam for a set time, then bursts the target and
// calls PostSlowMotion.
void LazePow::Start() { SkillStrike::RegisterLaunch(this, "LazePow"); }

void LazePow::Attack() {
    if (!SkillStrike::CanLaunch("LazePow")) return;
    target = SkillStrike::Target();
    StartCoroutine(Strike());
}

engine::Routine LazePow::Strike() {
    while (true) {
        auto* t = target.get();
        // A target lost during the rise ends the skill with no beam, sound or burst.
        if (!t) co_return;
        // It follows the target's x while it rises, never its height.
        if (SkillStrike::StepToward(*transform(), {t->Position().x, fRange}, fSpeed, kReach)) break;
        co_await engine::NextFrame{};
    }
    if (parS_Skill) parS_Skill->Play();
    SkillStrike::PlaySound("PowH11_1");
    // This wait runs on game time and stretches in slow motion, unlike the real-time pause after
    // the burst.
    co_await engine::WaitForSeconds{kFiring};
    SkillStrike::BreakBody();
    SkillStrike::PlaySound("PowH11_2");
    co_await engine::WaitForSecondsRealtime{0.3f};
    SkillStrike::PostSlowMotion();
}

}  // namespace game
