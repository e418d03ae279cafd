// A hero's hit-flash settings: the flash tint (also its blood colour), the flash speed and its progress curve.
// Data asset "Config/HitAnimConfig" + hero name ("Config/HitAnimConfigC7").
#pragma once
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/Math.h"
#include "engine/render/AnimationCurve.h"
#include "game/shell/core/GameTypes.h"

namespace game {

struct HitAnimConfig {
    /// Resource path of the shared settings; a hero's own asset adds its name.
    static constexpr const char* kPathPrefix = "Config/HitAnimConfig";

    /// Flash tint and blood colour (alpha included).
    engine::Color colorHit{0.8f, 0.05f, 0.05f, 1};
    /// How fast the curve is walked: curve time advances by game seconds x speedMultiplier (> 0).
    float speedMultiplier = 2;
    /// Flash progress over curve time; the flash ends once it reaches 1.
    engine::AnimationCurve curve = engine::AnimationCurve::Linear(0, 0, 0.5f, 1);

    /// Curve time at which the progress first reaches 1 (searched up to the last key); negative when it never does.
    float FinishTime() const;

    /// The hero's settings (shared, cached): "Config/HitAnimConfig" + name, else the shared asset
    /// "Config/HitAnimConfig", else built-in values; a curve that never reaches 1 or a speed that is not
    /// positive is replaced with the built-in one and logged, so a flash always ends.
    static std::shared_ptr<const HitAnimConfig> Load(CharacterID id);
    /// The same for any resource path (no fallback to the shared asset); null when missing or unreadable.
    /// Fields the file lacks or cannot give take the values of `defaults` (the built-in ones when null).
    static std::shared_ptr<const HitAnimConfig> LoadPath(const std::string& path,
                                                         std::shared_ptr<const HitAnimConfig> defaults = nullptr);
};

/// Reads {"colorHit": "#RRGGBB[AA]" or [r, g, b, a] in 0..1, "speedMultiplier": n, "curve": curve}; absent
/// or unreadable keys keep the values `c` has (logged).
void ReadJson(const engine::JsonReader& j, HitAnimConfig& c);
void from_json(const nlohmann::json& j, HitAnimConfig& c);

}  // namespace game
