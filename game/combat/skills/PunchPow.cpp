// The punch skill.
#include "game/combat/skills/PunchPow.h"

#include "engine/core/GameObject.h"
#include "game/combat/skills/PunchConnect.h"
#include "game/combat/skills/SkillStrike.h"

namespace game {

void PunchPow::Start() {
    SkillStrike::RegisterLaunch(this, "PunchPow");
    AttachToHand();
}

void PunchPow::AttachToHand() {
    auto* hero = SkillStrike::Hero();
    auto* marker = hero ? hero->gameObject()->GetComponent<PunchConnect>() : nullptr;
    auto* hand = marker ? marker->THand() : nullptr;
    if (!hand || transform()->Parent() == hand) return;
    transform()->SetParent(hand, false);
    transform()->SetLocalPosition({0, 0});
}

float PunchPow::BlowRotation(float heroX, float targetX) { return targetX > heroX ? 180.f : 0.f; }

void PunchPow::Attack() {
    if (!SkillStrike::CanLaunch("PunchPow")) return;
    AttachToHand();  // the hero may have come into the scene after the skill
    if (parS_Circle) parS_Circle->Play();
    SkillStrike::PlaySound("PowH1_1");
    StartCoroutine(Strike());
}

engine::Routine PunchPow::Strike() {
    co_await engine::WaitForSeconds{kCharge};
    auto* t = SkillStrike::Target();
    auto* hero = SkillStrike::Hero();
    if (!t || !hero) co_return;
    // The side comes from where the two stand now: the cinematic's own side flag is written only by its victory
    // pose, which has not run when a skill strikes.
    if (auto* blow = parS_Punch.get()) {
        auto* piece = blow->transform()->Parent() ? blow->transform()->Parent() : blow->transform();
        piece->SetParent(nullptr);
        piece->SetPosition(t->Position());
        piece->SetLocalScale({1, 1});
        piece->SetRotation(BlowRotation(hero->Position().x, t->Position().x));
        blow->Play();
    }
    SkillStrike::PlaySound("PowH1_2");
    co_await engine::WaitForSeconds{kBlow};
    SkillStrike::BreakBody();
    SkillStrike::ShakeCamera();
    co_await engine::WaitForSecondsRealtime{0.3f};
    SkillStrike::PostSlowMotion();
}

}  // namespace game
