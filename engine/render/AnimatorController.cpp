// Reading animator controllers.
#include "engine/render/AnimatorController.h"

#include "engine/core/Log.h"
#include "engine/core/Resources.h"

namespace engine {

int AnimatorController::StateIndex(const std::string& name) const {
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == name) return int(i);
    return -1;
}

int AnimatorController::DefaultStateIndex() const {
    int i = StateIndex(defaultState);
    return i >= 0 ? i : (states.empty() ? -1 : 0);
}

std::shared_ptr<const AnimatorController> AnimatorController::Load(const std::string& path) {
    return Resources::Load<AnimatorController>(path);
}

void from_json(const nlohmann::json& j, AnimatorController& c) {
    c.states.clear();
    for (auto& s : j.at("states")) {
        AnimatorState st;
        st.name = s.at("name").get<std::string>();
        st.clipPath = s.value("clip", "");
        if (!st.clipPath.empty()) st.clip = AnimationClip::Load(st.clipPath);
        st.speed = s.value("speed", 1.f);
        c.states.push_back(std::move(st));
    }
    c.defaultState = j.value("defaultState", c.states.empty() ? std::string() : c.states.front().name);
    if (auto it = j.find("transitions"); it != j.end()) {
        for (auto& t : *it) {
            std::string from = t.at("from").get<std::string>();
            int i = c.StateIndex(from);
            AnimatorTransition tr;
            tr.to = t.at("to").get<std::string>();
            if (i < 0 || c.StateIndex(tr.to) < 0) {
                Log::WarnOnce("anim-transition:" + from + ">" + tr.to,
                              "animator transition " + from + " -> " + tr.to + " names an unknown state; skipped");
                continue;
            }
            tr.trigger = t.value("trigger", "");
            tr.boolName = t.value("bool", "");
            tr.boolValue = t.value("value", true);
            tr.exitTime = t.value("exitTime", false) || (tr.trigger.empty() && tr.boolName.empty());
            c.states[size_t(i)].transitions.push_back(std::move(tr));
        }
    }
}

}  // namespace engine
