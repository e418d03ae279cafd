// Loading and checking of the hit-flash settings.
#include "game/fighters/hits/HitAnimConfig.h"

#include <spdlog/spdlog.h>

#include <cmath>
#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/render/SpriteRecipe.h"

namespace game {
namespace {
// Sampling step (curve seconds) when looking for the point where the progress reaches 1.
constexpr float kFinishStep = 1.0f / 240;

// A flash whose curve never reaches 1, or that never advances, would leave the limb unhittable for good.
void Repair(HitAnimConfig& c, const std::string& path) {
    const HitAnimConfig builtIn;
    if (!(c.speedMultiplier > 0) || !std::isfinite(c.speedMultiplier)) {
        spdlog::warn("{}: speedMultiplier {} is not positive; using {}", path, c.speedMultiplier, builtIn.speedMultiplier);
        c.speedMultiplier = builtIn.speedMultiplier;
    }
    if (c.FinishTime() < 0) {
        spdlog::warn("{}: the flash curve never reaches 1; using the built-in curve", path);
        c.curve = builtIn.curve;
    }
}
}  // namespace

float HitAnimConfig::FinishTime() const {
    if (curve.keys().empty()) return -1;
    const float end = curve.EndTime();
    const float start = curve.keys().front().time;
    for (float t = start; t < end; t += kFinishStep)
        if (curve.Evaluate(t) >= 1) return t;
    return curve.Evaluate(end) >= 1 ? end : -1;
}

void from_json(const nlohmann::json& j, HitAnimConfig& c) {
    if (j.contains("colorHit")) {
        auto color = engine::ColorFromJson(j.at("colorHit"));
        if (!color) throw std::runtime_error("colorHit is not a colour");
        c.colorHit = *color;
    }
    if (j.contains("speedMultiplier")) c.speedMultiplier = j.at("speedMultiplier").get<float>();
    if (j.contains("curve")) c.curve = j.at("curve").get<engine::AnimationCurve>();
}

std::shared_ptr<const HitAnimConfig> HitAnimConfig::LoadPath(const std::string& path) {
    return engine::Resources::Cached<const HitAnimConfig>(path, [path]() -> std::shared_ptr<const HitAnimConfig> {
        if (!engine::Resources::Exists(path, ".json")) return nullptr;
        auto j = engine::Resources::LoadJson(path);
        if (!j) return nullptr;
        try {
            auto c = std::make_shared<HitAnimConfig>();
            from_json(*j, *c);
            Repair(*c, path);
            return c;
        } catch (const std::exception& e) {
            engine::Resources::ReportBadAsset(path, e.what());
            return nullptr;
        }
    });
}

std::shared_ptr<const HitAnimConfig> HitAnimConfig::Load(CharacterID id) {
    if (id != CharacterID::None) {
        const std::string own = std::string(kPathPrefix) + Name(id);
        if (auto c = LoadPath(own)) return c;
        engine::Log::WarnOnce("HitAnimConfig:" + own, "hit flash settings " + own + " missing; using " + kPathPrefix);
    }
    if (auto c = LoadPath(kPathPrefix)) return c;
    static const auto builtIn = std::make_shared<const HitAnimConfig>();
    engine::Log::WarnOnce("HitAnimConfig:builtin",
                          std::string("hit flash settings ") + kPathPrefix + " missing; using built-in values");
    return builtIn;
}

}  // namespace game
