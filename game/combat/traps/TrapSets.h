// The fifteen trap sets ("Objects/Trapps1".."Objects/Trapps15"), built from the designer table "Objects/TrapSets",
// and the placing of one of them in every third campaign fight.
#pragma once
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "game/combat/traps/ObjectID.h"
#include "game/fighters/hits/CacheObject.h"

namespace game {

/// One trap of a set, as the table gives it.
struct TrapDef {
    ObjectID kind = ObjectID::None;
    ObjectHitType hitType = ObjectHitType::None;
    /// "circle" (radius) or "box" (size); world units.
    bool circle = false;
    float radius = 0.5f;
    engine::Vec2 size{1, 1};
    /// Rest position from the set's origin (world units) and rest angle (degrees).
    engine::Vec2 at{};
    float angle = 0;
    /// Motion: degrees a second; swing reach (world units), period (game seconds) and phase (0..1).
    float spin = 0;
    engine::Vec2 swing{};
    float period = 0, phase = 0;
    /// Radius of the danger zone enemies fly away from (world units; 0: none).
    float zone = 0;
    engine::Color colour{0.6f, 0.62f, 0.66f, 1};
};

struct TrapSets {
    static constexpr const char* kTablePath = "Objects/TrapSets";
    static constexpr const char* kTemplatePrefix = "Objects/Trapps";
    static constexpr int kSets = 15;
    /// The tamper-resistant counter of campaign fights since the last trap.
    static constexpr const char* kCountKey = "CountTrap";

    /// The traps of set `index` (1..15) read from the table; a trap whose kind is outside 1..12 is refused
    /// (logged with its place).
    static std::vector<TrapDef> Load(int index);
    /// The same from a table already read.
    static std::vector<TrapDef> Parse(const nlohmann::json& table, int index);
    /// Builds set `index` at the origin: a root with every trap's body, hitting part and danger zone.
    static engine::GameObject* Build(int index);
    /// Registers the fifteen templates.
    static void RegisterTemplates();
    /// The campaign line-up's trap step when a fight starts: counts fights; in every third it places a set drawn
    /// uniformly from 1 to 15 at the origin and resets the count. Returns the set placed, or null.
    static engine::GameObject* CreateTrapp();
};

}  // namespace game
