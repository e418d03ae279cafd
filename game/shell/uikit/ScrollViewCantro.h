// A stepped vertical list: its content is held between the first and the last step, and when a drag ends it
// snaps (in game time) to the nearest whole step; the scroll bar shows the position.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Scrollbar.h"

namespace game {

class ScrollViewCantro : public engine::Behaviour, public engine::DragHandler, public engine::EndDragHandler {
public:
    /// The moving content (its anchored y, canvas units, is the list's position).
    engine::Ref<engine::RectTransform> container;
    /// Bounds of the content's y, canvas units (set when it starts).
    float min = 0, max = 0;
    /// Steps of the list: the children of the content's first child, plus one.
    int numberSteps = 1;
    /// Shows the position (set without telling its listeners).
    engine::Ref<engine::Scrollbar> scrollBar;
    /// Height of one step, canvas units.
    float rangeY = 100;
    /// A drag moves the list.
    bool bDragging = false;
    /// When set, the content is not held between the bounds.
    bool bFocus = false;
    /// Snap speed, canvas units per second of game time.
    float fSpeedFocus = 100;
    /// The snap target (canvas units).
    engine::Vec2 newTarget{};

    void Start() override;
    /// Holds the content between the bounds and shows its position on the scroll bar (0 for a list of one step).
    void Update() override;
    /// A drag moves the list: any snap stops.
    void OnDrag();
    /// The drag ended: snaps to the nearest step once past half of the first one.
    void EndDrag();

    void OnDrag(engine::PointerEventData&) override { OnDrag(); }
    void OnEndDrag(engine::PointerEventData&) override { EndDrag(); }

private:
    engine::Routine Snap();
    engine::RoutineHandle snap_;
};

}  // namespace game
