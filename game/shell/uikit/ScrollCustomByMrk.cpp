// List to custom bar link.
#include "game/shell/uikit/ScrollCustomByMrk.h"

#include "engine/core/GameObject.h"

namespace game {

// Start caches the ScrollViewLimit beside this component, and Update passes its ratio to the bar
// each frame while bDragging is set; a missing bar or limit is skipped.
void ScrollCustomByMrk::Start() { limit = gameObject()->GetComponent<ScrollViewLimit>(); }

void ScrollCustomByMrk::Update() {
    if (!bDragging) return;
    auto* bar = scrollBar.get();
    auto* l = limit.get();
    if (bar && l) bar->Sync(l->ratio);
}

}  // namespace game
