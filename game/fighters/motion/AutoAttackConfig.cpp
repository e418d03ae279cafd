// Loading the reflex tuning.
#include "game/fighters/motion/AutoAttackConfig.h"

#include "engine/core/Log.h"
#include "engine/core/Resources.h"

namespace game {

// Fills the reflex tuning from JSON and hands out a shared read-only copy of it. Each read passes
// the field's present value as its default, so an absent key leaves the built-in number.
void ReadJson(const engine::JsonReader& j, AutoAttackConfig& c) {
    c.radiusCircle = j.Float("radiusCircle", c.radiusCircle, 0, 100);
    c.speedMultiplier = j.Float("speedMultiplier", c.speedMultiplier, 0, 1000);
    c.delayAttack = j.Float("delayAttack", c.delayAttack, 0, 3600);
    c.forceAttack = j.Float("forceAttack", c.forceAttack, 0, 1e6f);
    c.rangeAttack = j.Float("rangeAttack", c.rangeAttack, 0, 100);
}

std::shared_ptr<const AutoAttackConfig> AutoAttackConfig::Load() {
    if (auto c = engine::Resources::Load<AutoAttackConfig>(kPath)) return c;
    engine::Log::WarnOnce("auto-attack-config",
                          "AutoAttackConfig/AutoAttackConfig missing or unreadable; built-in reflex tuning");
    // Built once, at the first failed load, and shared by later ones. Load thus never returns
    // null, and AutoAttack uses config unchecked.
    static auto fallback = std::make_shared<const AutoAttackConfig>();
    return fallback;
}

}  // namespace game
