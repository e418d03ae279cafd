// A pool of reused instances of one template: effects and floating texts are taken and given back
// instead of being created and destroyed on every hit.
#pragma once
#include <string>
#include <vector>

#include "engine/core/GameObject.h"

namespace game {

class ObjectPool : public engine::Behaviour {
public:
    /// Resource path of the pooled template.
    std::string path;
    /// The instances made so far, in order.
    std::vector<engine::Ref<engine::GameObject>> listGo;

    /// Instances made at start, inactive: as many as are in use at once in a usual run, so that taking one in
    /// the middle of play rarely builds a new one.
    int startCount = 3;

    /// Makes the first `startCount` instances, inactive.
    void Start() override;
    /// The first inactive instance; when all are in use a new one is made, added and returned as made.
    /// The caller activates it and deactivates it when done, which gives it back. Null if the template is missing.
    engine::GameObject* Current();

private:
    engine::GameObject* Make();
};

/// Sets the layer of every direct child of its object (not deeper).
class ChangeLayer : public engine::Behaviour {
public:
    void ChangeLayerAll(int layer);
};

/// After all per-frame work, copies the world position and rotation of `target` onto its own object.
class FollowAll : public engine::Behaviour {
public:
    engine::Ref<engine::Transform> target;
    void LateUpdate() override;
};

}  // namespace game
