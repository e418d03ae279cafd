// Loading a limb's physics settings by side and limb.
#include "game/fighters/body/BodyConfig.h"

#include "engine/core/Log.h"
#include "engine/core/Resources.h"

namespace game {

// Maps a side and a limb to one asset path, loads that asset, and fills a BodyConfig from JSON
// with a range given for each number. Load gets its path from PathOf and returns a usable object
// even when the asset is absent.
std::string BodyConfig::PathOf(ClassChar side, BodyID id) {
    std::string path = "CharacterConfig/";
    path += side == ClassChar::Player ? "C1" : "C2";
    path += "/BodyConfig/";
    path += std::to_string(int(id));
    path += Name(id);
    return path;
}

std::shared_ptr<const BodyConfig> BodyConfig::Load(ClassChar side, BodyID id) {
    std::string path = PathOf(side, id);
    if (auto c = engine::Resources::Load<BodyConfig>(path)) return c;
    engine::Log::WarnOnce("bodyconfig-default:" + path, "BodyConfig \"" + path + "\" missing: the limb uses default settings");
    // Built once and shared by every limb that lacks an asset, so it is const: a change made for
    // one limb would reach the others.
    static const auto fallback = std::make_shared<const BodyConfig>();
    return fallback;
}

void ReadJson(const engine::JsonReader& j, BodyConfig& c) {
    c.lowerAngle = j.Float("lowerAngle", c.lowerAngle, -360, 360);
    c.upperAngle = j.Float("upperAngle", c.upperAngle, -360, 360);
    c.mass = j.Float("mass", c.mass, -1, 1000);
    c.angularDrag = j.Float("angularDrag", c.angularDrag, 0, 1000);
    c.linearDrag = j.Float("linearDrag", c.linearDrag, 0, 1000);
    c.bAddFixedJoint = j.Bool("bAddFixedJoint", c.bAddFixedJoint);
    c.frequency = j.Float("frequency", c.frequency, 0, 1000);
    c.dampingRatio = j.Float("dampingRatio", c.dampingRatio, 0, 100);
    c.orderInLayer = j.Int("orderInLayer", c.orderInLayer, -32768, 32767);
    auto material = j.Object("phyMa2D");
    c.phyMa2D.friction = material.Float("friction", c.phyMa2D.friction, 0, 100);
    c.phyMa2D.bounciness = material.Float("bounciness", c.phyMa2D.bounciness, 0, 10);
    c.bBloodBreak = j.Bool("bBloodBreak", c.bBloodBreak);
    // The range above starts at -1, so 0 or -0.5 can get this far. The negated test also catches
    // NaN, which "mass <= 0" would let through.
    if (!(c.mass > 0)) {  // Box2D needs a positive mass for a dynamic limb
        spdlog::warn("{}: mass {} is not positive; 1 is used", j.File(), c.mass);
        c.mass = 1;
    }
}

}  // namespace game
