// Local position of UI and plain objects.
#include "game/shell/uikit/LocalPosition.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace game {

// A null component reads as a default Vec2, and SetLocalPosition ignores one, so callers need no
// check of their own.
engine::Vec2 GetLocalPosition(const engine::Component* c) {
    if (!c) return {};
    if (auto* rt = c->GetComponent<engine::RectTransform>()) return rt->anchoredPosition;
    return c->transform()->LocalPosition();
}

void SetLocalPosition(const engine::Component* c, engine::Vec2 p) {
    if (!c) return;
    // The same test as in GetLocalPosition, so that a position written here is the one read back.
    if (auto* rt = c->GetComponent<engine::RectTransform>())
        rt->anchoredPosition = p;
    else
        c->transform()->SetLocalPosition(p);
}

}  // namespace game
