// Loading the reflex tuning.
#include "game/fighters/motion/AutoAttackConfig.h"

#include "engine/core/Log.h"
#include "engine/core/Resources.h"

namespace game {

void from_json(const nlohmann::json& j, AutoAttackConfig& c) {
    c.radiusCircle = j.value("radiusCircle", c.radiusCircle);
    c.speedMultiplier = j.value("speedMultiplier", c.speedMultiplier);
    c.delayAttack = j.value("delayAttack", c.delayAttack);
    c.forceAttack = j.value("forceAttack", c.forceAttack);
    c.rangeAttack = j.value("rangeAttack", c.rangeAttack);
}

std::shared_ptr<const AutoAttackConfig> AutoAttackConfig::Load() {
    if (auto c = engine::Resources::Load<AutoAttackConfig>(kPath)) return c;
    engine::Log::WarnOnce("auto-attack-config",
                          "AutoAttackConfig/AutoAttackConfig missing or unreadable; built-in reflex tuning");
    static auto fallback = std::make_shared<const AutoAttackConfig>();
    return fallback;
}

}  // namespace game
