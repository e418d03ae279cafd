// The wave skill.
#include "game/combat/skills/WavePow.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "game/combat/skills/PowH9Connect.h"
#include "game/combat/skills/SkillStrike.h"

namespace game {

// Attaches the wave to the hero, turns it toward the target once at launch, and lets the Strike
// coroutine land the hit half a game second later.
void WavePow::Start() { SkillStrike::RegisterLaunch(this, "WavePow"); }

float WavePow::AimAngle(engine::Vec2 from, engine::Vec2 to) {
    engine::Vec2 d = (to - from).Normalized();  // (0, 0) when the two coincide: atan2 then gives 0
    return std::atan2(d.y, d.x) * engine::kRad2Deg;
}

void WavePow::Attack() {
    if (!SkillStrike::CanLaunch("WavePow")) return;
    auto* hero = SkillStrike::Hero();
    auto* marker = hero->gameObject()->GetComponent<PowH9Connect>();
    // Without a marker, or with its posConnect unset, the wave starts from the hero itself.
    auto* from = marker && marker->posConnect ? marker->posConnect.get() : hero;
    transform()->SetParent(from, false);
    transform()->SetLocalPosition({0, 0});
    // The angle is measured from the wave's own position, so parenting and zeroing come first. A
    // target 3 right and 3 up gives 45 degrees.
    transform()->SetRotation(AimAngle(transform()->Position(), SkillStrike::Target()->Position()));
    if (parS_Skill) parS_Skill->Play();
    SkillStrike::PlaySound("PowH9");
    StartCoroutine(Strike());
}

engine::Routine WavePow::Strike() {
    co_await engine::WaitForSeconds{kStrike};
    SkillStrike::BreakBody();
    SkillStrike::ShakeCamera();
}

}  // namespace game
