// The pickup's throw, first contact, life timer and pick.
#include "game/combat/pickups/TemScript.h"

#include "engine/core/Time.h"
#include "game/shell/core/TaskUtil.h"

namespace game {

// Carries a pickup from its parked state through a throw, the first contact and perhaps a pick.
// AddForce re-arms the flags and callbacks, so one object can be thrown again. Collisions and
// triggers both end in Contact, which runs the first-contact callback, starts the life timer, and
// may pick in the same touch.
void TemScript::Ready() {
    if (auto* rb = rg2d.get()) rb->SetBodyType(engine::RigidbodyType2D::Kinematic);
    gameObject()->SetActive(false);
}

void TemScript::AddForce(engine::Vec2 force, engine::Vec2 start, std::function<void()> firstContact,
                         std::function<void(TypeItem)> picked) {
    gameObject()->SetActive(true);
    bPicked = false;
    callback = std::move(firstContact);
    callbackActiveItem = std::move(picked);
    // A pickup thrown again after a pick comes back whole.
    if (auto* c = _collider.get()) c->SetActive(true);
    if (auto* r = _renderer.get()) r->SetActive(true);
    transform()->SetPosition(start);
    if (auto* rb = rg2d.get()) {
        rb->SetPosition(start);
        rb->SetBodyType(engine::RigidbodyType2D::Dynamic);
        // Speed left from an earlier throw would otherwise add to the new one.
        rb->SetVelocity({});
        rb->SetAngularVelocity(0);
        // If the step were 0.02 s, a force of 10000 would be an impulse of 200, about 16.7 units
        // per second at mass 12.
        rb->AddForce(force * engine::Time::kFixedStep, engine::ForceMode2D::Impulse);
        rb->AddTorque(100 * engine::Time::kFixedStep, engine::ForceMode2D::Impulse);
    }
}

void TemScript::OnCollisionEnter2D(const engine::Collision2D& c) {
    Contact(c.collider ? c.collider->gameObject() : c.gameObject);
}

void TemScript::OnTriggerEnter2D(engine::Collider2D* other) {
    if (other) Contact(other->gameObject());
}

void TemScript::Contact(engine::GameObject* other) {
    if (callback) {
        // Emptied before the call, so later contacts neither repeat it nor start another timer.
        auto first = std::move(callback);
        callback = nullptr;
        first();
        engine::Ref<TemScript> self(this);
        TaskUtil::ScheduleWithTimeScale(
            this,
            [self] {
                if (auto* p = self.get()) p->gameObject()->SetActive(false);
            },
            liveDuration);
    }
    if (!bPicked && other && iLayer >= 0 && other->layer() == iLayer) Pick();
}

void TemScript::Pick() {
    if (auto* fx = hitEffect.get()) fx->Play();
    if (auto* c = _collider.get()) c->SetActive(false);
    if (auto* r = _renderer.get()) r->SetActive(false);
    if (auto* rb = rg2d.get()) {
        // Kinematic and at rest, the body stays in place while the effect plays.
        rb->SetBodyType(engine::RigidbodyType2D::Kinematic);
        rb->SetVelocity({});
    }
    bPicked = true;
    if (callbackActiveItem) callbackActiveItem(typeItem);
}

}  // namespace game
