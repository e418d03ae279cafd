// A curve of Hermite keys (time, value, in and out tangents), clamped to its first and last value outside them.
#pragma once
#include <nlohmann/json.hpp>
#include <vector>

#include "engine/core/JsonReader.h"

namespace engine {

struct Keyframe {
    float time = 0;
    float value = 0;
    /// Slopes (value per unit of time) arriving at and leaving the key.
    float inTangent = 0;
    float outTangent = 0;
};

class AnimationCurve {
public:
    AnimationCurve() = default;
    /// Keys in any order; they are sorted by time.
    explicit AnimationCurve(std::vector<Keyframe> keys);
    /// A straight line from (t0, v0) to (t1, v1).
    static AnimationCurve Linear(float t0, float v0, float t1, float v1);
    /// From (t0, v0) to (t1, v1), flat at both ends (smooth start and stop).
    static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);

    /// Value at `time`; before the first key the first value, after the last key the last value; 0 with no keys.
    float Evaluate(float time) const;
    /// Adds a key, keeping the keys sorted.
    void AddKey(Keyframe key);
    const std::vector<Keyframe>& keys() const { return keys_; }
    /// Furthest key time (seconds) a curve read from data may have.
    static constexpr float kMaxTime = 1e5f;
    /// Time of the last key (0 without keys).
    float EndTime() const { return keys_.empty() ? 0.f : keys_.back().time; }

private:
    std::vector<Keyframe> keys_;
};

/// Reads {"keys": [...]} or a bare array of keys; a key is {"time", "value", "inTangent", "outTangent"} or
/// [time, value] / [time, value, inTangent, outTangent]. Missing tangents are 0, or with "tangents": "linear"
/// on the curve, the slopes to the neighbouring keys. Checked: a key without a time or value is skipped and
/// logged, times are kept within AnimationCurve::kMaxTime seconds.
void ReadJson(const JsonReader& j, AnimationCurve& curve);
void from_json(const nlohmann::json& j, AnimationCurve& curve);

}  // namespace engine
