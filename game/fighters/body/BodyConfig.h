// A limb's physics settings: the data asset "CharacterConfig/C1/BodyConfig/<id><name>" (player side) or
// ".../C2/..." (every other side), e.g. "CharacterConfig/C1/BodyConfig/13FootL". All heroes of a side share them.
#pragma once
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/JsonReader.h"
#include "engine/physics/PhysicsMaterial2D.h"
#include "game/shell/core/GameTypes.h"

namespace game {

struct BodyConfig {
    /// How far the hinge may turn below / above its rest angle, degrees.
    float lowerAngle = 0;
    float upperAngle = 0;
    /// Mass of the limb's body, kg.
    float mass = 1;
    /// Angular and linear drag of the limb's body, 1/seconds.
    float angularDrag = 0.05f;
    float linearDrag = 0;
    /// The limb also has a soft fixed joint to its hinge's connected body.
    bool bAddFixedJoint = false;
    /// Spring frequency (hertz) and damping ratio of that fixed joint.
    float frequency = 0;
    float dampingRatio = 0.1f;
    /// Drawing order of the main sprite within its sorting layer.
    int orderInLayer = 0;
    /// Material of every capsule collider of the limb.
    engine::PhysicsMaterial2D phyMa2D;
    /// A blood effect plays when the limb's hinge breaks.
    bool bBloodBreak = false;

    /// "CharacterConfig/C1/BodyConfig/" for the player's side, ".../C2/..." for any other, then the id's value and name.
    static std::string PathOf(ClassChar side, BodyID id);
    /// The shared asset; a missing or unreadable one logs once and gives the defaults above.
    static std::shared_ptr<const BodyConfig> Load(ClassChar side, BodyID id);
};

/// Reads the asset's fields; absent fields keep their defaults.
void ReadJson(const engine::JsonReader& j, BodyConfig& c);

}  // namespace game
