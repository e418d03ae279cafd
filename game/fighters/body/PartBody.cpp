// A limb's set-up from its BodyConfig, its posture gravity, and its burst, break, revival and rest pose.
#include "game/fighters/body/PartBody.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/fighters/body/ConfigBase.h"
#include "game/fighters/body/FighterParts.h"
#include "game/fighters/body/RgContainer.h"
#include "game/fighters/body/StatusKv.h"
#include "game/fighters/seams/FightHooks.h"
#include "game/fighters/seams/FighterFx.h"
#include "game/shell/core/EventDispatcher.h"

namespace game {

// Sets up one limb, then lets its gravity follow the fighter's state and carries out its death and
// revival. Awake finds the root's table and flags, applies the BodyConfig and records the gravity
// and pose that Revival later restores, so it must run before anything moves the limb. Each Update
// runs PostureStep, which ends in Rest; a settled limb pauses its own Update until a flag change
// in StatusKv, Over or Revival wakes it. BreakBody sets off a delayed coroutine, which Revival
// stops.
void PartBody::Awake() {
    container_ = transform()->Parent() ? transform()->Parent()->gameObject()->GetComponentInParent<RgContainer>() : nullptr;
    status_ = container_ ? container_->GetComponent<StatusKv>() : nullptr;
    if (status_) status_->AddPostureListener(this);
    if (!rg2d) rg2d = GetComponent<engine::Rigidbody2D>();
    if (!hj2d) hj2d = GetComponent<engine::HingeJoint2D>();
    if (!container_)
        spdlog::error("PartBody \"{}\" ({}): no fighter root with an RgContainer above it", gameObject()->name, Name(bodyId));

    // 1. A limb with several capsules collides with its first one only.
    if (colls.size() > 1 && colls[1]) colls[1]->enabled = false;
    // 2. The fighter's revival stops this limb too.
    if (container_)
        if (auto motion = InterfaceRef<IFighterMotion>::Find(container_->gameObject())) {
            // The callback is kept by the motion component, so it holds a Ref and not a bare
            // `this`: once the limb is destroyed the Ref tests false and the call does nothing.
            engine::Ref<PartBody> self(this);
            motion->RegisterReste([self](int i) {
                if (self) self->ResetRigidBody(i);
            });
        }
    // 3. The lower legs sense the ground.
    if (addLegSensor && (bodyId == BodyID::LegR || bodyId == BodyID::LegL)) addLegSensor(*this, bodyId == BodyID::LegR ? 1 : 0);
    // 4. Box2D bodies collide discretely unless made bullets: nothing to do. 5.
    bBreak = false;
    // 6.
    ClassChar side = status_ ? status_->classChar : ClassChar::None;
    bodyConfig = BodyConfig::Load(side, bodyId);
    // 7. Limits around the hinge's angle as the template placed the limb.
    if (auto* hinge = hj2d.get()) {
        // The config angles are offsets from the present angle, not absolute limits: at a = 10,
        // with lowerAngle 30 and upperAngle 45, the hinge may turn from -20 to 55. A hinge with no
        // native joint yet counts as being at 0.
        float a = hinge->Native() ? hinge->JointAngle() : 0.f;
        hinge->SetUseLimits(true);
        hinge->SetLimits({a - bodyConfig->lowerAngle, a + bodyConfig->upperAngle});
    }
    // 8.
    if (auto* rb = rg2d.get()) {
        rb->SetMass(bodyConfig->mass);
        rb->SetAngularDrag(bodyConfig->angularDrag);
        rb->SetLinearDrag(bodyConfig->linearDrag);
        // Read before any posture step can change the scale; otherwise a fallen limb's 1 would be
        // kept as its standing gravity.
        gravityNormal = rb->GravityScale();
    }
    // 9.
    if (container_) container_->Add(bodyId, rg2d.get());
    // 10.
    quaNormal = transform()->LocalRotation();
    localPosNormal = transform()->LocalPosition();
    // 11.
    if (auto hit = InterfaceRef<ILimbHit>::Find(gameObject())) hit->SetBodyId(bodyId);
}

InterfaceRef<ILimbHit> PartBody::LimbHit() {
    // Searches again only when the cached handler is null or no longer alive, so repeated calls
    // stay cheap.
    if (auto* c = limbHit_.component(); !c || !c->IsAlive()) limbHit_ = InterfaceRef<ILimbHit>::Find(gameObject());
    return limbHit_;
}

void PartBody::Start() {
    limbHit_ = InterfaceRef<ILimbHit>::Find(gameObject());
    if (status_ && status_->classChar == ClassChar::Player) {
        if (bodyId == BodyID::ArmL) FightHooks::CallRegisterArm(true, hj2d.get());
        if (bodyId == BodyID::ArmR) FightHooks::CallRegisterArm(false, hj2d.get());
    }
    if (sprMain && status_) sprMain->sortingLayerName = status_->_layerGraphics;
}

void PartBody::Jump(engine::Vec2 power) {
    if (rg2d) rg2d->AddForce(power);
}

void PartBody::ResetRigidBody(int i) {
    if (i != 0 || !rg2d) return;
    rg2d->SetVelocity({});
    rg2d->SetAngularVelocity(0);
}

void PartBody::ChangeOder(const std::string& oderName) {
    for (auto& s : sprs)
        if (s) s->sortingLayerName = oderName;
}

void PartBody::_ChangeLayer(int idMask) {
    for (auto& c : colls)
        if (c) c->gameObject()->SetLayer(idMask);
}

// Loosens the limb without detaching it: the hinge stays enabled and gives way only under enough
// load, which then arrives in OnJointBreak2D. The bBreak guard makes further calls do nothing
// until Revival clears it.
void PartBody::Break() {
    if (bBreak) return;
    if (bodyConfig && bodyConfig->bAddFixedJoint && fixedJoint) fixedJoint->enabled = false;
    if (hj2d) hj2d->SetBreakForce(500);
    bBreak = true;
}

void PartBody::OnJointBreak2D(engine::Joint2D* joint) {
    // Only the hinge's own break draws blood; the fixed joint giving way is ignored, as is a limb
    // whose config has bBloodBreak off.
    if (joint != hj2d.get() || !bodyConfig || !bodyConfig->bBloodBreak) return;
    bBreak = true;
    FighterFx::GetBloodBreak(transform(), transform()->Position(), colorHit);
}

void PartBody::BreakBody(engine::Vec2 root, int idMask) {
    // Every limb of a bursting fighter gets this call, so the shared effects hang on BodyT alone
    // and play once per burst.
    if (bodyId == BodyID::BodyT) {
        PostEvent(EventID::SlowMotion, "1_0.2");
        FighterFx::PlayBloodEnd(transform()->Position(), colorHit);
    }
    bBreak = true;
    burst_ = StartCoroutine(Burst(root, idMask));
}

engine::Routine PartBody::Burst(engine::Vec2 root, int idMask) {
    co_await engine::WaitForSeconds{0.2f};
    DeathNormal();
    if (hj2d) hj2d->enabled = false;
    _ChangeLayer(idMask);
    if (auto* rb = rg2d.get()) {
        rb->SetVelocity({});
        rb->SetAngularVelocity(0);
        // Velocities were zeroed and the joints released first, so the push alone decides the
        // flight. With root at (0, 0) and the limb at (3, 4) the direction is (0.6, 0.8), whatever
        // the distance.
        rb->AddForce((transform()->Position() - root).Normalized() * ConfigBase::powerBreakBodyBySkill);
    }
}

void PartBody::DeathNormal() {
    if (bodyConfig && bodyConfig->bAddFixedJoint && fixedJoint) fixedJoint->enabled = false;
}

void PartBody::RestorePose() {
    transform()->SetLocalRotation(quaNormal);
    transform()->SetLocalPosition(localPosNormal);
}

void PartBody::Revival(int _mask) {
    burst_.Stop();  // a burst still waiting would undo the revival
    _ChangeLayer(_mask);
    bBreak = false;
    // The pose comes back before the joints are enabled, so they reconnect limbs that are already
    // in place and not scattered ones.
    RestorePose();
    if (bodyConfig && bodyConfig->bAddFixedJoint && fixedJoint) fixedJoint->enabled = true;
    if (hj2d) hj2d->enabled = true;
    if (auto hit = LimbHit()) hit->Reset();
    // Back in the fight: the posture follows the fighter again, from the template's standing gravity.
    bOver = false;
    overGravityApplied_ = false;
    // Copies the current flag and sets the matching gravity at once, because PostureStep acts only
    // when the two values differ.
    bDown = status_ && status_->bDown;
    if (rg2d) rg2d->SetGravityScale(bDown ? 1.f : gravityNormal);
    Wake();
}

void PartBody::ToPoseNormal() {
    if (rg2d) rg2d->SetBodyType(engine::RigidbodyType2D::Static);
    RestorePose();
}

void PartBody::Over() {
    bOver = true;
    Wake();
}

void PartBody::Wake() {
    if (auto* w = engine::World::Current()) w->SetFrameCallbackPaused(this, engine::FrameCallback::Update, false);
}

// A defeat takes two steps. In the first, the fighter's bOver is seen at the end, the hit handler
// is told and the limb is marked over; Rest keeps it running because the gravity is still to be
// set. In the second, the scale becomes 1 and Rest pauses the limb. From then on bDown no longer
// affects it.
void PartBody::PostureStep() {
    StatusKv* st = status_.get();
    engine::Rigidbody2D* rb = rg2d.get();
    if (!st || !rb) return Rest();
    if (!bOver) {
        if (st->bDown != bDown) {
            bDown = st->bDown;
            // Getting up gives the limb back its own standing scale (upper body -1, legs +1), as revival does.
            rb->SetGravityScale(bDown ? 1.f : gravityNormal);
        }
    } else if (!overGravityApplied_) {
        rb->SetGravityScale(1);
        overGravityApplied_ = true;
    }
    if (!bOver && st->bOver) {
        if (auto hit = LimbHit()) hit->Over();
        Over();
    }
    Rest();
}

void PartBody::Rest() {
    // Nothing left to follow until the fighter's flags change (they let the limb back) or Over/Revival: the
    // limb leaves the frame's updates.
    StatusKv* st = status_.get();
    // Idle means no flags or body to work with, or the final gravity set once over, or bDown
    // already matched with no defeat waiting to be handled.
    bool idle = !st || !rg2d || (bOver ? overGravityApplied_ : (bool(st->bDown) == bDown && !st->bOver));
    if (!idle) return;
    if (auto* w = engine::World::Current()) w->SetFrameCallbackPaused(this, engine::FrameCallback::Update, true);
}

}  // namespace game
