// The striking part's dart and snap back.
#include "game/fighters/motion/AutoAttack.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider2D.h"
#include "game/fighters/body/RgContainer.h"
#include "game/fighters/hits/CacheAttack.h"
#include "game/fighters/hits/Defeat.h"

namespace game {

void AutoAttack::Awake() {
    if (!rg2d) rg2d = GetComponent<engine::Rigidbody2D>();
    if (!fixedJoint2D) fixedJoint2D = GetComponent<engine::FixedJoint2D>();
}

engine::Transform* AutoAttack::RestingOn() const {
    auto* body = fixedJoint2D ? fixedJoint2D->ConnectedBody() : nullptr;
    return body ? body->transform() : nullptr;
}

void AutoAttack::Start() {
    config = AutoAttackConfig::Load();
    if (auto* limb = RestingOn()) {
        transform()->SetParent(limb, true);
        localPos = transform()->LocalPosition();
    }
    ActiveRagdoll(false);
    TakeLimbAttack();
}

void AutoAttack::TakeLimbAttack() {
    auto* own = GetComponent<CacheAttack>();
    auto* limb = RestingOn();
    if (!own || !limb) return;
    if (auto* at = limb->gameObject()->GetComponent<CacheAttack>()) {
        own->ATK = at->ATK;
        own->_NAME = at->_NAME;
    }
}

void AutoAttack::ActiveRagdoll(bool active) {
    // The joint names the limb the part rests on but stays off: our fixed joint is rigid along both axes (only its
    // turning is soft), so switched on during the dart it would pin the part to the limb it is meant to leave.
    if (fixedJoint2D && fixedJoint2D->enabled) fixedJoint2D->enabled = false;
    if (rg2d) rg2d->SetBodyType(active ? engine::RigidbodyType2D::Dynamic : engine::RigidbodyType2D::Kinematic);
    if (hitShape) hitShape->enabled = active;
    if (active) {
        auto* container = GetComponentInParent<RgContainer>();
        if (container) transform()->SetParent(container->transform(), true);
    } else if (auto* limb = RestingOn()) {
        transform()->SetParent(limb, true);
        transform()->SetLocalPosition(localPos);
    }
}

void AutoAttack::OnTriggerStay2D(engine::Collider2D* other) {
    if (!other || attacked || !other->gameObject()->CompareTag("Defence")) return;
    if (FighterDefeated(gameObject())) return;  // a defeated fighter's limbs dart at nothing
    engine::Vec2 at = other->gameObject()->transform()->Position();
    if (engine::Vec2::Distance(transform()->Position(), at) < config->rangeAttack) return;
    TakeLimbAttack();  // as it stands now, boosts and buffs included
    ActiveRagdoll(true);
    if (LocalTarget) {
        LocalTarget->SetParent(nullptr, true);
        LocalTarget->SetPosition(at);
    }
    attacked = true;
    HearStays(false);  // darting, then resting: nothing inside the trigger matters until it is over
    StartCoroutine(Dart());
}

engine::Routine AutoAttack::Dart() {
    float timer = 0;
    while (timer < 0.25f) {
        float dt = engine::Time::deltaTime;
        timer += dt;
        if (rg2d && LocalTarget) {
            engine::Vec2 pos = rg2d->Position(), to = LocalTarget->Position() - pos;
            float step = config->speedMultiplier * dt;
            rg2d->MovePosition(to.Length() <= step ? LocalTarget->Position() : pos + to.Normalized() * step);
        }
        co_await engine::NextFrame{};
    }
    ActiveRagdoll(false);
    co_await engine::WaitForSeconds{config->delayAttack};
    attacked = false;
    HearStays(true);
}

void AutoAttack::AttackForce(engine::Vec2 direction) {
    if (rg2d) rg2d->AddRelativeForce(direction.Normalized() * config->forceAttack);
    StartCoroutine(Rest());
}

engine::Routine AutoAttack::Rest() {
    co_await engine::WaitForSeconds{config->delayAttack};
    attacked = false;
    HearStays(true);
}

}  // namespace game
