// Whole-body operations over the table of a fighter's bodies.
#include <spdlog/spdlog.h>
#include "game/fighters/body/RgContainer.h"

#include "engine/core/GameObject.h"
#include "game/fighters/body/PartBody.h"
#include "game/fighters/body/StatusKv.h"
#include "game/shell/core/TaskUtil.h"

namespace game {

// Keeps a fighter's bodies in one table and passes whole-body orders on to its limbs. Limbs add
// themselves as they wake, and the root's body joins in Start. Most operations walk the table and
// reach each PartBody through GetPart, which yields null for the root, so the root is handled
// separately where it matters.
void RgContainer::Add(BodyID id, engine::Rigidbody2D* body) {
    auto it = container.find(id);
    // Adding the same body again is harmless, and an entry whose body is gone may be replaced;
    // only a different living body is refused.
    if (it != container.end() && it->second && it->second.get() != body) {
        spdlog::error("RgContainer \"{}\": a second body for {} ({}) ignored", gameObject()->name, Name(id),
                      body ? body->gameObject()->name : "null");
        return;
    }
    container[id] = body;
}

engine::Rigidbody2D* RgContainer::Get(BodyID id) const {
    auto it = container.find(id);
    return it == container.end() ? nullptr : it->second.get();
}

PartBody* RgContainer::GetPart(BodyID id) const {
    if (id == BodyID::None) return nullptr;
    auto* rb = Get(id);
    return rb ? rb->gameObject()->GetComponent<PartBody>() : nullptr;
}

void RgContainer::Start() {
    Add(BodyID::None, GetComponent<engine::Rigidbody2D>());
    auto* status = GetComponent<StatusKv>();
    if (status && status->classChar == ClassChar::Enemy)
        TaskUtil::ScheduleWithTimeScale(
            this, [this] { ChangeLayerName(); }, 0.25f);
}

void RgContainer::ResetVelocity() {
    for (auto& [id, rb] : container)
        if (rb) rb->SetVelocity({});
}

void RgContainer::Revival() {
    // Cleared before the limbs revive: a limb whose posture step still saw the flag set would put
    // itself out of the fight again.
    if (auto* status = GetComponent<StatusKv>()) status->bOver = false;
    for (auto& [id, rb] : container)
        if (auto* part = GetPart(id)) part->Revival(kLayerInPlay);
    if (auto* t = transform()->Find("checkGround")) t->gameObject()->SetActive(true);
}

void RgContainer::HideCheckGround() {
    if (auto* t = transform()->Find("checkGround")) t->gameObject()->SetActive(false);
}

void RgContainer::DealthNormal() {
    // Taken once, so all limbs burst from the same centre when their delay ends, even if the root
    // has moved.
    engine::Vec2 p = transform()->Position();
    for (auto& [id, rb] : container)
        if (auto* part = GetPart(id)) part->BreakBody(p, kLayerLoose);
    HideCheckGround();
}

void RgContainer::BreakBody(engine::Vec2 root) {
    HideCheckGround();
    for (auto& [id, rb] : container)
        if (auto* part = GetPart(id)) part->BreakBody(root, kLayerLoose);
}

void RgContainer::ActiveSkill() {
    // The loop below skips the root, so its body is frozen here.
    if (auto* rb = Get(BodyID::None)) rb->SetBodyType(engine::RigidbodyType2D::Static);
    for (auto& [id, rb] : container)
        if (auto* part = GetPart(id)) part->ToPoseNormal();
}

void RgContainer::ChangeLayerName() {
    for (auto& [id, rb] : container)
        if (auto* part = GetPart(id)) part->ChangeOder("p2");
}

}  // namespace game
