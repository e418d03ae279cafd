// The explosives skill.
#include "game/combat/skills/TNTPow.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/combat/skills/SkillStrike.h"

namespace game {

void TNTPow::Awake() {
    if (tRenderer) tRenderer->gameObject()->SetActive(false);
}

void TNTPow::Start() { SkillStrike::RegisterLaunch(this, "TNTPow"); }

void TNTPow::Attack() {
    if (!SkillStrike::CanLaunch("TNTPow")) return;
    auto* hop = hopper.get();
    if (!hop) {
        engine::Log::WarnOnce("tnt-hopper", "TNTPow: the template has no hop; the skill does nothing");
        return;
    }
    // A launch while the bundle is still in the air would start a hop the hop refuses, and its explosion would
    // never come: it is dropped here, and the first hop goes on to its own explosion.
    if (hop->hopping) {
        spdlog::info("TNTPow: the bundle is still hopping; the launch is ignored");
        return;
    }
    if (tRenderer) tRenderer->gameObject()->SetActive(true);
    auto* hero = SkillStrike::Hero();
    transform()->SetPosition(hero->Position());
    transform()->SetParent(hero);
    engine::Ref<TNTPow> self(this);
    hop->Attack(SkillStrike::Target(), [self] {
        if (self) self->Detonate();
    });
    if (parSFire) parSFire->Play();
    SkillStrike::PlaySound(nameSound + "_1");
}

void TNTPow::Detonate() {
    if (parSFire) parSFire->Stop();
    if (tRenderer) tRenderer->gameObject()->SetActive(false);
    if (parS_Explosion) parS_Explosion->Play();
    SkillStrike::BreakBody();
    SkillStrike::PlaySound(nameSound + "_2");
    ScheduleGameTime(kSlowDelay, [] { SkillStrike::PostSlowMotion(); });
}

}  // namespace game
