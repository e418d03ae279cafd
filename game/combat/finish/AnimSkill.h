// The hero's victory pose at the end of a won fight: the hero turns to the finished enemy, hops to a spot 3 units
// off it and back down to its standing height, its body held still while the pose animator moves the limb targets.
#pragma once
#include <map>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace engine {
class Animator;
}

namespace game {

class AnimSkill : public engine::Behaviour {
public:
    /// The pose animator's controller, with the triggers "2", "3" and "4".
    static constexpr const char* kController = "anim/Victory/Victory";
    /// Movement speed toward the waypoints, world units per second of game time.
    static constexpr float kMoveSpeed = 40;
    /// Turning speed back to the standing rotation, degrees per second of game time.
    static constexpr float kTurnSpeed = 500;
    /// How far the hero stands off an enemy that is closer than that, world units.
    static constexpr float kStandOff = 3;
    /// Real seconds the pose's turning and moving last.
    static constexpr float kPoseTime = 2;

    engine::Ref<engine::Animator> anim;
    /// The pose's limb targets (children named after the limbs); hidden outside the pose.
    engine::Ref<engine::Transform> tIKS;
    /// A marker at the hero's feet.
    engine::Ref<engine::Transform> tBottom;
    /// The hero's local rotation when the component starts, degrees.
    float quaNormal = 0;
    engine::Ref<engine::Transform> tTarget;
    /// The hero's standing height (world units): the root's height when the component starts.
    float yPos_Idle = -5.4f;
    /// How much higher than the standing height the first waypoint is, world units.
    float rangeFix = 4;
    /// Largest |x| of a waypoint, world units (narrowed to the arena when a battle camera knows it).
    float xLimit = 30;
    engine::Vec2 targetBefore{};
    bool bMove = false;
    bool bSkillNow = false;
    engine::Vec2 target{};

    /// The victory pose facing `t`.
    void ActiveSkill(engine::Transform* t);
    /// Hooks for the pose clips' events.
    void CallSkill() {}
    void EndSkill() {}

    void Start() override;
    void Update() override;
    void LateUpdate() override;

    /// Builds the pose's parts on a hero root: the feet marker "Bottom", the hidden limb targets "IKS" with the
    /// pose animator, and this component. `feet` is the feet's height below the root, world units.
    static AnimSkill* AddTo(engine::GameObject* root, float feet);

private:
    void ExitSync() { bSkillNow = false; }
    engine::Routine MoveFirst();
    void FollowTargets();

    /// Each limb's rest pose inside "Body", read when the pose starts.
    struct Rest {
        float angle = 0;
        engine::Vec2 position;
        std::string parent;
    };
    std::map<std::string, Rest> rest_;
};

}  // namespace game
