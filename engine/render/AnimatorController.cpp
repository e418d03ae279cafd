// Reading animator controllers.
#include "engine/render/AnimatorController.h"

#include "engine/core/Log.h"
#include "engine/core/Resources.h"

namespace engine {

// Reads a controller's states and transitions from JSON and finds states by name. ReadJson builds
// all the states first, because each transition is stored in the state it leaves and both its ends
// are looked up through StateIndex. When names repeat, the first state wins.
int AnimatorController::StateIndex(const std::string& name) const {
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == name) return int(i);
    return -1;
}

int AnimatorController::DefaultStateIndex() const {
    // A default name that matches no state falls back to the first one.
    int i = StateIndex(defaultState);
    return i >= 0 ? i : (states.empty() ? -1 : 0);
}

std::shared_ptr<const AnimatorController> AnimatorController::Load(const std::string& path) {
    return Resources::Load<AnimatorController>(path);
}

void ReadJson(const JsonReader& j, AnimatorController& c) {
    // Reading into a used controller replaces its states instead of adding to them.
    c.states.clear();
    for (auto& s : j.Items("states")) {
        AnimatorState st;
        st.name = s.String("name");
        if (st.name.empty()) {
            s.Warn("name", "is missing: a state needs a name; skipped");
            continue;
        }
        st.clipPath = s.String("clip");
        if (!st.clipPath.empty()) st.clip = AnimationClip::Load(st.clipPath);
        st.speed = s.Float("speed", 1.f, -100, 100);
        c.states.push_back(std::move(st));
    }
    c.defaultState = j.String("defaultState", c.states.empty() ? std::string() : c.states.front().name);
    for (auto& t : j.Items("transitions")) {
        std::string from = t.String("from");
        int i = c.StateIndex(from);
        AnimatorTransition tr;
        tr.to = t.String("to");
        if (i < 0 || c.StateIndex(tr.to) < 0) {
            t.Warn("to", "links " + Excerpt(from) + " -> " + Excerpt(tr.to) + ", naming an unknown state; skipped");
            continue;
        }
        tr.trigger = t.String("trigger");
        tr.boolName = t.String("bool");
        tr.boolValue = t.Bool("value", true);
        // With neither trigger nor bool the transition would be taken on the next update, so it
        // waits for the clip's end even if the data says false.
        tr.exitTime = t.Bool("exitTime", false) || (tr.trigger.empty() && tr.boolName.empty());
        c.states[size_t(i)].transitions.push_back(std::move(tr));
    }
}

}  // namespace engine
