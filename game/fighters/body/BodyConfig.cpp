// Loading a limb's physics settings by side and limb.
#include "game/fighters/body/BodyConfig.h"

#include "engine/core/Log.h"
#include "engine/core/Resources.h"

namespace game {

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
    static const auto fallback = std::make_shared<const BodyConfig>();
    return fallback;
}

void from_json(const nlohmann::json& j, BodyConfig& c) {
    auto num = [&](const char* key, float& out) {
        if (auto it = j.find(key); it != j.end() && it->is_number()) out = it->get<float>();
    };
    auto flag = [&](const char* key, bool& out) {
        if (auto it = j.find(key); it != j.end() && (it->is_boolean() || it->is_number()))
            out = it->is_boolean() ? it->get<bool>() : it->get<float>() != 0;
    };
    num("lowerAngle", c.lowerAngle);
    num("upperAngle", c.upperAngle);
    num("mass", c.mass);
    num("angularDrag", c.angularDrag);
    num("linearDrag", c.linearDrag);
    flag("bAddFixedJoint", c.bAddFixedJoint);
    num("frequency", c.frequency);
    num("dampingRatio", c.dampingRatio);
    if (auto it = j.find("orderInLayer"); it != j.end() && it->is_number()) c.orderInLayer = it->get<int>();
    if (auto it = j.find("phyMa2D"); it != j.end() && it->is_object()) {
        if (auto f = it->find("friction"); f != it->end() && f->is_number()) c.phyMa2D.friction = f->get<float>();
        if (auto b = it->find("bounciness"); b != it->end() && b->is_number()) c.phyMa2D.bounciness = b->get<float>();
    }
    flag("bBloodBreak", c.bBloodBreak);
    if (!(c.mass > 0)) {  // Box2D needs a positive mass for a dynamic limb
        spdlog::warn("BodyConfig: mass {} is not positive; 1 is used", c.mass);
        c.mass = 1;
    }
}

}  // namespace game
