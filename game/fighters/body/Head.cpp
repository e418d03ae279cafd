// Sets the head body's inertia through Box2D's mass data (the engine's body has no inertia setter).
#include "game/fighters/body/Head.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody2D.h"

namespace game {

void Head::Start() { Apply(); }

void Head::FixedUpdate() {
    auto* rb = GetComponent<engine::Rigidbody2D>();
    if (rb && rb->Body() && std::fabs(rb->Inertia() - kInertia) > 1e-4f) Apply();
}

void Head::Apply() {
    auto* rb = GetComponent<engine::Rigidbody2D>();
    b2Body* body = rb ? rb->Body() : nullptr;
    if (!body || body->GetType() != b2_dynamicBody) return;
    b2MassData md;
    body->GetMassData(&md);
    md.I = kInertia + md.mass * b2Dot(md.center, md.center);
    body->SetMassData(&md);
}

}  // namespace game
