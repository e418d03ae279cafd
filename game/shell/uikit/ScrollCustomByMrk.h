// Links a clamped scroll container to its custom bar: while the finger is down on the list, the bar's
// handle follows the list's ratio.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/PointerHandlers.h"
#include "game/shell/uikit/ScrollBarCustomByMrk.h"
#include "game/shell/uikit/ScrollViewLimit.h"

namespace game {

class ScrollCustomByMrk : public engine::Behaviour, public engine::PointerDownHandler, public engine::PointerUpHandler {
public:
    /// The custom bar that shows the list's ratio.
    engine::Ref<ScrollBarCustomByMrk> scrollBar;
    /// The ScrollViewLimit on the same object, taken when it starts.
    engine::Ref<ScrollViewLimit> limit;
    /// The finger is down on the list.
    bool bDragging = false;

    void Start() override;
    void Update() override;
    /// The finger went down on the list: the handle follows from now on.
    void PointerDown() { bDragging = true; }
    /// The finger came up: the handle stays where it is.
    void PointerUp() { bDragging = false; }
    void OnPointerDown(engine::PointerEventData&) override { PointerDown(); }
    void OnPointerUp(engine::PointerEventData&) override { PointerUp(); }
};

}  // namespace game
