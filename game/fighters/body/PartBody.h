// One limb of a fighter: configures its body and hinge from its BodyConfig when created, keeps its rest pose,
// runs its posture gravity every frame, and bursts, breaks, revives and freezes on the body's orders.
//
// The posture step (gravity -1 / +1 from StatusKv.bDown, +1 for good once the limb is over) runs here once per
// frame; the limb's hit handler (an ILimbHit such as BodyHit, added by the template's extension hook) does not
// repeat it: it is told Over() when its fighter is defeated and Reset() when the fighter is revived.
#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/physics/CapsuleCollider2D.h"
#include "engine/physics/FixedJoint2D.h"
#include "engine/physics/HingeJoint2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "game/fighters/body/BodyConfig.h"
#include "game/fighters/body/BodyType.h"
#include "game/fighters/body/FighterParts.h"
#include "game/shell/core/GameTypes.h"

namespace game {

class StatusKv;
class RgContainer;

class PartBody : public engine::Behaviour {
public:
    /// Which limb this is, and its role in hits (template).
    BodyID bodyId = BodyID::None;
    BodyType bodyType = BodyType::None;
    /// The limb's hinge, body and capsule colliders (template).
    engine::Ref<engine::HingeJoint2D> hj2d;
    engine::Ref<engine::Rigidbody2D> rg2d;
    std::vector<engine::Ref<engine::CapsuleCollider2D>> colls;
    /// The soft fixed joint to the hinge's connected body, when the BodyConfig adds one (template).
    engine::Ref<engine::FixedJoint2D> fixedJoint;
    /// The main sprite, and every sprite under it (main, hit flash, bone) (template).
    engine::Ref<engine::SpriteRenderer> sprMain;
    std::vector<engine::Ref<engine::SpriteRenderer>> sprs;
    /// The limb's physics settings, loaded when the limb is created.
    std::shared_ptr<const BodyConfig> bodyConfig;
    /// Rest pose: local rotation (degrees) and local position when the limb was created.
    float quaNormal = 0;
    engine::Vec2 localPosNormal;
    /// Gravity scale of the limb as the template made it (the one a revival gives back).
    float gravityNormal = -1;
    /// Broken or bursting; cleared once the limb is created and by a revival.
    bool bBreak = true;
    /// The hero's blood colour.
    engine::Color colorHit = engine::Color::White();
    /// Posture state: the last StatusKv.bDown applied to the gravity, and whether the limb is out of the fight.
    bool bDown = false;
    bool bOver = false;

    /// Adds the legs' sensors: set by the motion code, called at creation for LegR (index 1) and LegL (index 0).
    static inline std::function<void(PartBody& leg, int index)> addLegSensor;

    void SetColorHit(engine::Color c) { colorHit = c; }
    /// Adds `power` (newtons, world axes) as a force to the limb's body (a leg's jump push).
    void Jump(engine::Vec2 power);
    /// 0: the limb's body stops moving and turning; any other value does nothing.
    void ResetRigidBody(int i);
    /// Every sprite of the limb on the sorting layer `oderName`.
    void ChangeOder(const std::string& oderName);
    /// The objects of the limb's colliders on physics layer `idMask`.
    void _ChangeLayer(int idMask);
    /// Comes loose under a hit: the fixed joint off and the hinge breaks above 500 N.
    void Break();
    /// Bursts away from `root` (world units): 0.2 s of game time later the joints go off, the colliders move to
    /// layer `idMask`, and the body is pushed by 8000 N straight away from `root`.
    void BreakBody(engine::Vec2 root, int idMask);
    /// Back in the fight: colliders on `_mask`, rest pose, joints on, posture and hit handler reset.
    void Revival(int _mask);
    /// The victory pose: the body becomes static at the rest pose.
    void ToPoseNormal();
    /// Switches the fixed joint off (when the BodyConfig adds one).
    void DeathNormal();
    /// The limb is out of the fight (its posture falls from now on).
    void Over();
    /// One frame of posture gravity.
    void PostureStep();

    /// The fighter's root flags and body table (found when created).
    StatusKv* Status() const { return status_.get(); }
    RgContainer* Container() const { return container_.get(); }

    void Awake() override;
    void Start() override;
    void Update() override { PostureStep(); }
    void OnJointBreak2D(engine::Joint2D* joint) override;

private:
    engine::Routine Burst(engine::Vec2 root, int idMask);
    /// Leaves the frame's updates when the posture has nothing left to follow; Wake brings it back.
    void Rest();
    void Wake();
    void RestorePose();

    engine::Ref<StatusKv> status_;
    engine::Ref<RgContainer> container_;
    /// The limb's hit handler as found at start; looked up again only once it is gone.
    InterfaceRef<ILimbHit> limbHit_;
    InterfaceRef<ILimbHit> LimbHit();
    bool overGravityApplied_ = false;
    engine::RoutineHandle burst_;
};

}  // namespace game
