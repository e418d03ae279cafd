// The 14-body ragdoll used by the physics tests and the physics benchmark: one table of limbs.
#pragma once
#include "engine/core/Math.h"

namespace testkit {

struct LimbDef {
    const char* name;
    int parent;   // index of the limb it hangs from (-1: the root)
    engine::Vec2 centre;  // world, feet on y = 0
    engine::Vec2 size;
    bool horizontal;
    engine::Vec2 joint;    // world position of its hinge
    float lo, hi;  // hinge limits, degrees
    float gravityScale, mass;
};

// Root (hips) first; the upper body falls up, the lower body down, like a buoy.
inline constexpr LimbDef kRagdollLimbs[14] = {
    {"Hips", -1, {0, 2.3f}, {0.6f, 0.4f}, true, {}, 0, 0, 1, 2},
    {"TorsoBottom", 0, {0, 2.8f}, {0.5f, 0.8f}, false, {0, 2.45f}, -20, 20, -1, 1.5f},
    {"TorsoTop", 1, {0, 3.7f}, {0.6f, 1}, false, {0, 3.2f}, -15, 15, -1, 1.5f},
    {"Head", 2, {0, 4.55f}, {0.5f, 0.6f}, false, {0, 4.25f}, -30, 30, -1, 1},
    {"ArmL", 2, {-0.4f, 3.65f}, {0.2f, 0.9f}, false, {-0.4f, 4.1f}, -120, 120, -1, 0.5f},
    {"ArmR", 2, {0.4f, 3.65f}, {0.2f, 0.9f}, false, {0.4f, 4.1f}, -120, 120, -1, 0.5f},
    {"HandL", 4, {-0.4f, 3}, {0.18f, 0.4f}, false, {-0.4f, 3.2f}, -60, 60, -1, 0.3f},
    {"HandR", 5, {0.4f, 3}, {0.18f, 0.4f}, false, {0.4f, 3.2f}, -60, 60, -1, 0.3f},
    {"ThighL", 0, {-0.15f, 1.7f}, {0.3f, 1}, false, {-0.15f, 2.2f}, -60, 60, 1, 1.2f},
    {"ThighR", 0, {0.15f, 1.7f}, {0.3f, 1}, false, {0.15f, 2.2f}, -60, 60, 1, 1.2f},
    {"LegL", 8, {-0.15f, 0.7f}, {0.25f, 1}, false, {-0.15f, 1.2f}, -90, 0, 1, 1},
    {"LegR", 9, {0.15f, 0.7f}, {0.25f, 1}, false, {0.15f, 1.2f}, -90, 0, 1, 1},
    {"FootL", 10, {-0.05f, 0.1f}, {0.5f, 0.2f}, true, {-0.15f, 0.2f}, -30, 30, 1, 0.6f},
    {"FootR", 11, {0.25f, 0.1f}, {0.5f, 0.2f}, true, {0.15f, 0.2f}, -30, 30, 1, 0.6f},
};

}  // namespace testkit
