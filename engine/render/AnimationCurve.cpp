// Hermite evaluation of animation curves and their JSON form.
#include "engine/render/AnimationCurve.h"

#include <algorithm>

#include "engine/core/JsonReader.h"

namespace engine {

// Stores keys ordered by time and interpolates between neighbours with cubic Hermite polynomials.
// The constructor, AddKey and the JSON reader all keep that order, which Evaluate's binary search
// depends on. Keys sharing a time stay in the order given.
AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) : keys_(std::move(keys)) {
    std::stable_sort(keys_.begin(), keys_.end(), [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
}

// Equal slopes at both ends make the cubic a straight line: from (0, 0) to (2, 10) the slope is 5,
// and t = 1 gives 5. The outer tangents can be 0 because Evaluate holds the end values outside the
// keys.
AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
    float slope = t1 != t0 ? (v1 - v0) / (t1 - t0) : 0.f;
    return AnimationCurve({{t0, v0, 0, slope}, {t1, v1, slope, 0}});
}

// Zero slopes at both ends give a slow start and stop: from (0, 0) to (1, 10), t = 0.25 gives
// 1.5625.
AnimationCurve AnimationCurve::EaseInOut(float t0, float v0, float t1, float v1) {
    return AnimationCurve({{t0, v0, 0, 0}, {t1, v1, 0, 0}});
}

void AnimationCurve::AddKey(Keyframe key) {
    // upper_bound places the key after those with the same time, as the constructor's stable sort
    // would.
    auto it = std::upper_bound(keys_.begin(), keys_.end(), key.time, [](float t, const Keyframe& k) { return t < k.time; });
    keys_.insert(it, key);
}

float AnimationCurve::Evaluate(float t) const {
    if (keys_.empty()) return 0;
    if (t <= keys_.front().time) return keys_.front().value;
    if (t >= keys_.back().time) return keys_.back().value;
    // For t strictly between the first and last key this finds the first later key, so `hi - 1`
    // exists. At a time shared by two inner keys the later one becomes k0, which makes a step.
    auto hi = std::upper_bound(keys_.begin(), keys_.end(), t, [](float x, const Keyframe& k) { return x < k.time; });
    const Keyframe& k1 = *hi;
    const Keyframe& k0 = *(hi - 1);
    float dt = k1.time - k0.time;
    if (dt <= 0) return k1.value;
    // s runs from 0 to 1 within the segment; tangents are slopes per unit of time, so they are
    // multiplied by dt below.
    float s = (t - k0.time) / dt, s2 = s * s, s3 = s2 * s;
    float h00 = 2 * s3 - 3 * s2 + 1, h10 = s3 - 2 * s2 + s, h01 = -2 * s3 + 3 * s2, h11 = s3 - s2;
    return h00 * k0.value + h10 * dt * k0.outTangent + h01 * k1.value + h11 * dt * k1.inTangent;
}

void from_json(const nlohmann::json& j, AnimationCurve& curve) { ReadJson(JsonReader(j, "animation curve"), curve); }

void ReadJson(const JsonReader& j, AnimationCurve& curve) {
    bool linear = j.IsObject() && j.String("tangents") == "linear";
    struct Read {
        Keyframe k;
        bool hasIn = false, hasOut = false;
    };
    std::vector<Read> keys;
    const float far = AnimationCurve::kMaxTime;
    // Accepts a bare array of keys or an object with "keys"; each key is [time, value, in, out] or
    // an object.
    for (auto& e : j.IsArray() ? j.Items() : j.Items("keys")) {
        Read r;
        JsonReader::Key time = e.IsArray() ? JsonReader::Key(0) : JsonReader::Key("time");
        JsonReader::Key value = e.IsArray() ? JsonReader::Key(1) : JsonReader::Key("value");
        JsonReader::Key in = e.IsArray() ? JsonReader::Key(2) : JsonReader::Key("inTangent");
        JsonReader::Key out = e.IsArray() ? JsonReader::Key(3) : JsonReader::Key("outTangent");
        if (!e.Has(time) || !e.Has(value)) {
            e.Warn(time, "is missing (a key needs a time and a value); the key is skipped");
            continue;
        }
        r.k.time = e.Float(time, 0, -far, far);
        r.k.value = e.Float(value, 0);
        // An array key supplies tangents only with four elements, both together; an object key may
        // name just one.
        if (e.IsArray() ? e.Node().size() >= 4 : e.Has(in)) r.k.inTangent = e.Float(in, 0), r.hasIn = true;
        if (e.IsArray() ? e.Node().size() >= 4 : e.Has(out)) r.k.outTangent = e.Float(out, 0), r.hasOut = true;
        keys.push_back(r);
    }
    // Sorted before the slopes are worked out, since these use neighbouring keys.
    std::stable_sort(keys.begin(), keys.end(), [](const Read& a, const Read& b) { return a.k.time < b.k.time; });
    if (linear) {
        for (size_t i = 0; i < keys.size(); ++i) {
            auto slope = [&](size_t a, size_t b) {
                float dt = keys[b].k.time - keys[a].k.time;
                return dt > 0 ? (keys[b].k.value - keys[a].k.value) / dt : 0.f;
            };
            // Written tangents win; only missing ones are filled. For keys (0, 0), (1, 2), (3, 0)
            // the middle one gets 2 in and -1 out.
            if (!keys[i].hasIn && i > 0) keys[i].k.inTangent = slope(i - 1, i);
            if (!keys[i].hasOut && i + 1 < keys.size()) keys[i].k.outTangent = slope(i, i + 1);
        }
    }
    std::vector<Keyframe> out;
    for (auto& r : keys) out.push_back(r.k);
    curve = AnimationCurve(std::move(out));
}

}  // namespace engine
