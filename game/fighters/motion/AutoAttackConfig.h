// Shared tuning of the limb reflexes: data asset "AutoAttackConfig/AutoAttackConfig".
#pragma once
#include <memory>
#include <nlohmann/json.hpp>

#include "engine/core/JsonReader.h"

namespace game {

struct AutoAttackConfig {
    static constexpr const char* kPath = "AutoAttackConfig/AutoAttackConfig";

    /// Not read by any reflex.
    float radiusCircle = 1;
    /// Dart speed, world units per second of game time.
    float speedMultiplier = 30;
    /// Rest after a dart before the next one, seconds of game time.
    float delayAttack = 1;
    /// Push of the force-based strike, newtons.
    float forceAttack = 2000;
    /// Minimum distance (world units) to the opponent's limb for a dart.
    float rangeAttack = 0.5f;

    /// The shared asset, else built-in values (logged once).
    static std::shared_ptr<const AutoAttackConfig> Load();
};

/// Reads the fields above by name; absent or unreadable keys keep the built-in values (logged).
void ReadJson(const engine::JsonReader& j, AutoAttackConfig& c);

}  // namespace game
