// An animator controller asset: states (one clip each), the default state and the transitions between states.
#pragma once
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/render/AnimationClip.h"

namespace engine {

/// Taken when all its conditions hold: the trigger is set, the bool parameter has the value, the clip has ended.
/// A transition without any condition waits for the end of the clip.
struct AnimatorTransition {
    std::string to;
    std::string trigger;   // "" : no trigger needed
    std::string boolName;  // "" : no bool needed
    bool boolValue = true;
    bool exitTime = false;
};

struct AnimatorState {
    std::string name;
    std::string clipPath;
    std::shared_ptr<const AnimationClip> clip;  // null: the state holds no curves and ends at once
    /// Playback speed of this state (times the animator's speed).
    float speed = 1;
    std::vector<AnimatorTransition> transitions;
};

class AnimatorController {
public:
    std::vector<AnimatorState> states;
    std::string defaultState;

    /// Index of the state with this name, or -1.
    int StateIndex(const std::string& name) const;
    /// Index of the default state (the first state when none is named), or -1 without states.
    int DefaultStateIndex() const;

    /// The shared controller of assets/<path>.json; null when missing or malformed (logged once).
    static std::shared_ptr<const AnimatorController> Load(const std::string& path);
};

/// Reads {"defaultState", "states": [{"name", "clip": resource path, "speed"}], "transitions": [{"from", "to",
/// "trigger", "bool", "value", "exitTime"}]}; clips load through AnimationClip::Load.
void ReadJson(const JsonReader& j, AnimatorController& controller);

}  // namespace engine
