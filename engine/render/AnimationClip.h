// An animation clip asset: curves of properties of the object or its named children, and events at key times.
#pragma once
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/render/AnimationCurve.h"

namespace engine {

/// What a curve drives: the local pose (units of the parent's space; rotation in degrees), the tint of the
/// first Colorable component (0..1), or the active flag (on at 0.5 and above, stepping from key to key).
enum class AnimatedProperty { PositionX, PositionY, Rotation, ScaleX, ScaleY, ColorR, ColorG, ColorB, ColorA, Active };

struct AnimationBinding {
    /// "" for the animated object itself, else a child name or a "/"-separated path of child names.
    std::string path;
    AnimatedProperty property = AnimatedProperty::PositionX;
    AnimationCurve curve;
};

/// Calls the handler registered as `function` when playback passes `time` (seconds into the clip).
struct AnimationEvent {
    float time = 0;
    std::string function;
};

class AnimationClip {
public:
    std::string name;
    /// Seconds.
    float length = 0;
    bool loop = false;
    std::vector<AnimationBinding> curves;
    /// Sorted by time.
    std::vector<AnimationEvent> events;

    /// The shared clip of assets/<path>.json; null when missing or malformed (logged once).
    static std::shared_ptr<const AnimationClip> Load(const std::string& path);
    /// Property of a name: "position.x", "position.y", "rotation", "scale.x", "scale.y", "color.r", "color.g",
    /// "color.b", "color.a" (or "alpha"), "active".
    static std::optional<AnimatedProperty> PropertyFromName(const std::string& name);
};

/// Reads {"name", "length", "loop", "curves": [{"path", "property", "keys", "tangents"}], "events": [{"time",
/// "function"}]}; a curve with an unknown property is skipped (logged). Length defaults to the last key or event.
void ReadJson(const JsonReader& j, AnimationClip& clip);

}  // namespace engine
