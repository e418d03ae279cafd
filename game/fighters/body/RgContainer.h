// A fighter's table of bodies by BodyID (the root under None) and the operations on the whole body:
// velocity reset, burst on death, revival, the victory freeze and the enemies' drawing layer.
#pragma once
#include <map>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/shell/core/GameTypes.h"

namespace game {

class PartBody;

class RgContainer : public engine::Behaviour {
public:
    /// Bodies by limb; the root's own body under None (added when the container starts).
    std::map<BodyID, engine::Ref<engine::Rigidbody2D>> container;

    /// Adds a body under `id`; a second body for the same id is refused with a log line.
    void Add(BodyID id, engine::Rigidbody2D* body);
    /// The body of a limb (None: the root), or null.
    engine::Rigidbody2D* Get(BodyID id) const;
    /// The limb component of a limb's body, or null (None and unknown ids).
    PartBody* GetPart(BodyID id) const;

    /// Stops every body of the fighter, root included (angular velocities are left as they are).
    void ResetVelocity();
    /// Back in the fight: StatusKv.bOver cleared, every limb at its rest pose on layer 8 with its joints on.
    void Revival();
    /// Ordinary death: every limb bursts away from the root's position; the ground sensor is hidden.
    void DealthNormal();
    /// The finish's burst away from `root` (world units): the ground sensor is hidden first.
    void BreakBody(engine::Vec2 root);
    /// The victory pose: the root and every limb become static, the limbs at their rest pose.
    void ActiveSkill();
    /// Every sprite of the limbs on the sorting layer "p2" (enemies, 0.25 s after start).
    void ChangeLayerName();

    void Start() override;

    /// Layer of a fighter's limbs in play, and of loose body parts after a burst.
    static constexpr int kLayerInPlay = 8;
    static constexpr int kLayerLoose = 22;

private:
    void HideCheckGround();
};

}  // namespace game
