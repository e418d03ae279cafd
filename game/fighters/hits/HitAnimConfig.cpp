// Loading and checking of the hit-flash settings.
#include "game/fighters/hits/HitAnimConfig.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/render/SpriteRecipe.h"

namespace game {
namespace {
// Sampling step (curve seconds) when looking for the point where the progress reaches 1.
constexpr float kFinishStep = 1.0f / 240;
// At 240 samples per curve second this limit is reached after about 417 seconds of curve; beyond
// that the samples are spread further apart.
constexpr long kMaxFinishSteps = 100000;

// A flash whose curve never reaches 1, or that never advances, would leave the limb unhittable for good.
void Repair(HitAnimConfig& c, const std::string& path) {
    const HitAnimConfig builtIn;
    // The negated comparison also catches NaN, which fails every ordering test; infinity passes it
    // and needs the isfinite check.
    if (!(c.speedMultiplier > 0) || !std::isfinite(c.speedMultiplier)) {
        spdlog::warn("{}: speedMultiplier {} is not positive; using {}", path, c.speedMultiplier, builtIn.speedMultiplier);
        c.speedMultiplier = builtIn.speedMultiplier;
    }
    // An empty curve gives a negative time too, so it is replaced here as well. The built-in curve
    // takes 0.5 of curve time, which is 0.25 game seconds at the built-in speed of 2.
    if (c.FinishTime() < 0) {
        spdlog::warn("{}: the flash curve never reaches 1; using the built-in curve", path);
        c.curve = builtIn.curve;
    }
}
}  // namespace

float HitAnimConfig::FinishTime() const {
    // This must come before front(), which is undefined on an empty list.
    if (curve.keys().empty()) return -1;
    const float end = curve.EndTime();
    const float start = curve.keys().front().time;
    // Steps are counted, not summed: far-off keys would make a float sum stop advancing. A very long curve
    // is sampled more coarsely so the search stays bounded.
    const double span = double(end) - double(start);
    // The limit is applied while the value is still a double, so a huge span cannot overflow the
    // conversion to long.
    const long steps = long(std::min(span / kFinishStep, double(kMaxFinishSteps)));
    const double step = steps > 0 ? span / double(steps) : 0;
    // With a single key the span and the step count are 0, the loop is skipped and just the end is
    // tested.
    for (long i = 0; i < steps; ++i) {
        float t = float(start + step * double(i));
        if (curve.Evaluate(t) >= 1) return t;
    }
    // The loop stops one step short of the end, so the last key is tested here at its exact time.
    // The built-in curve reaches 1 just there and gives 0.5.
    return curve.Evaluate(end) >= 1 ? end : -1;
}

void from_json(const nlohmann::json& j, HitAnimConfig& c) { ReadJson(engine::JsonReader(j, "hit flash settings"), c); }

void ReadJson(const engine::JsonReader& j, HitAnimConfig& c) {
    if (auto* colour = j.Find("colorHit")) {
        if (auto parsed = engine::ColorFromJson(*colour))
            c.colorHit = *parsed;
        else
            j.Warn("colorHit", "is not a colour; using the default");
    }
    // These limits let zero and negative speeds through; Repair replaces them afterwards, and it
    // is LoadPath that runs it, not this reader.
    c.speedMultiplier = j.Float("speedMultiplier", c.speedMultiplier, -1e6f, 1e6f);
    if (j.Has("curve")) {
        // Filled separately and then moved in whole, so keys inherited from the defaults do not
        // mix with those of the file.
        engine::AnimationCurve curve;
        ReadJson(j.IsObject() && j.Find("curve")->is_array() ? j.List("curve") : j.Object("curve"), curve);
        c.curve = std::move(curve);
    }
}

std::shared_ptr<const HitAnimConfig> HitAnimConfig::LoadPath(const std::string& path,
                                                             std::shared_ptr<const HitAnimConfig> defaults) {
    // The cache key is the path alone: `defaults` is not part of it. The lambda holds its own
    // shared pointer, which keeps the defaults alive while it loads.
    return engine::Resources::Cached<const HitAnimConfig>(path, [path, defaults]() -> std::shared_ptr<const HitAnimConfig> {
        if (!engine::Resources::Exists(path, ".json")) return nullptr;
        auto j = engine::Resources::LoadJson(path);
        if (!j) return nullptr;
        // Works on a copy, because the defaults may be the shared settings that other heroes use.
        auto c = defaults ? std::make_shared<HitAnimConfig>(*defaults) : std::make_shared<HitAnimConfig>();
        ReadJson(engine::JsonReader(*j, path + ".json"), *c);
        Repair(*c, path);
        return c;
    });
}

std::shared_ptr<const HitAnimConfig> HitAnimConfig::Load(CharacterID id) {
    static const auto builtIn = std::make_shared<const HitAnimConfig>();
    auto shared = LoadPath(kPathPrefix);
    if (!shared)
        engine::Log::WarnOnce("HitAnimConfig:builtin",
                              std::string("hit flash settings ") + kPathPrefix + " missing; using built-in values");
    if (id != CharacterID::None) {
        const std::string own = std::string(kPathPrefix) + Name(id);
        // The shared settings fill the gaps: a hero file that sets just colorHit keeps the shared
        // speed and curve. If the shared asset is missing too, `shared` is null and the built-in
        // values fill them.
        if (auto c = LoadPath(own, shared)) return c;
        engine::Log::WarnOnce("HitAnimConfig:" + own, "hit flash settings " + own + " missing; using " + kPathPrefix);
    }
    return shared ? shared : builtIn;
}

}  // namespace game
