// Clicks and drags on UI objects turned into scripted pointer steps.
#include "engine/ui/ScriptedUI.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {
// Gate shared by Click and Drag: a null, dead or inactive object, or one without a RectTransform,
// logs a warning and makes the caller return false before any input is injected.
bool Usable(GameObject* go, const char* what) {
    if (go && go->IsAlive() && go->activeInHierarchy() && go->GetComponent<RectTransform>()) return true;
    spdlog::warn("scripted {} on {}: not an active UI object", what, go ? go->name : std::string("nothing"));
    return false;
}
}  // namespace

Vec2 ScriptedUI::CenterOf(GameObject* go) {
    auto* rt = go ? go->GetComponent<RectTransform>() : nullptr;
    return rt ? rt->ScreenCenter() : Vec2{-1, -1};
}

bool ScriptedUI::Click(GameObject* go) {
    if (!Usable(go, "click")) return false;
    Vec2 p = CenterOf(go);
    // The move comes first so that the pointer is already at the point when the press arrives.
    Input::InjectPointerMove(p);
    Input::InjectPointerDown(p);
    Input::InjectPointerUp(p);
    return true;
}

bool ScriptedUI::Click(const Component* c) { return Click(c ? c->gameObject() : nullptr); }

bool ScriptedUI::Drag(GameObject* go, Vec2 delta, int steps) {
    if (!Usable(go, "drag")) return false;
    Vec2 p = CenterOf(go);
    // A count below 1 becomes 1, so at least one move reaches the full delta between press and
    // release.
    steps = std::max(1, steps);
    Input::InjectPointerMove(p);
    Input::InjectPointerDown(p);
    // With delta {40, 0} and 4 steps the moves land 10, 20, 30 and 40 pixels from the centre.
    for (int i = 1; i <= steps; ++i) Input::InjectPointerMove(p + delta * (float(i) / float(steps)));
    Input::InjectPointerUp(p + delta);
    return true;
}

bool ScriptedUI::Drag(const Component* c, Vec2 delta, int steps) { return Drag(c ? c->gameObject() : nullptr, delta, steps); }

}  // namespace engine
