// The thunder skill.
#include "game/combat/skills/ThunderPow.h"

#include "engine/core/GameObject.h"
#include "game/combat/skills/SkillStrike.h"

namespace game {

// The launch moves this object to the target's spot and starts the effect, then leaves the impact
// to a coroutine that runs 0.75 game seconds later.
void ThunderPow::Start() { SkillStrike::RegisterLaunch(this, "ThunderPow"); }

void ThunderPow::Attack() {
    if (!SkillStrike::CanLaunch("ThunderPow")) return;
    target = SkillStrike::Target();
    transform()->SetPosition(target->Position());
    SkillStrike::PlaySound("PowH8_2");
    if (parS_Skill) parS_Skill->Play();
    SkillStrike::PlaySound("PowH8_1");
    StartCoroutine(Strike());
}

engine::Routine ThunderPow::Strike() {
    co_await engine::WaitForSeconds{kStrike};
    SkillStrike::BreakBody();
    SkillStrike::ShakeCamera();
    // Counted in real time, so a change in game speed does not stretch or shrink this gap.
    co_await engine::WaitForSecondsRealtime{0.3f};
    SkillStrike::PostSlowMotion();
}

}  // namespace game
