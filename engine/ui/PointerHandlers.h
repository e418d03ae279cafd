// What the event system tells UI components about the pointer: the event data and one interface per event.
// A component receives an event by deriving from its interface; events go to the nearest object, from the
// one hit upwards through its parents, that has an enabled component handling them.
#pragma once
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {

class GameObject;

struct PointerEventData {
    /// Pointer position now, screen pixels (origin bottom-left, y up).
    Vec2 position;
    /// Movement since the last pointer event, screen pixels.
    Vec2 delta;
    /// Where the pointer went down, screen pixels.
    Vec2 pressPosition;
    /// True between begin-drag and end-drag.
    bool dragging = false;
    /// Object hit where the pointer went down (before looking up the parents), or null.
    Ref<GameObject> pointerPressRaycast;
};

class PointerDownHandler {
public:
    virtual ~PointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& e) = 0;
};

/// Sent to the object that received the pointer-down, when the pointer comes up (or a drag takes over).
class PointerUpHandler {
public:
    virtual ~PointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& e) = 0;
};

/// Sent when the pointer comes up over the same object it went down on, without a drag in between.
class PointerClickHandler {
public:
    virtual ~PointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& e) = 0;
};

class BeginDragHandler {
public:
    virtual ~BeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& e) = 0;
};

/// Receives the drag moves; the object that handles this is the one that gets begin- and end-drag.
class DragHandler {
public:
    virtual ~DragHandler() = default;
    virtual void OnDrag(PointerEventData& e) = 0;
    /// True: the drag begins once the pointer has moved EventSystem::kDragThreshold pixels (lists, so that
    /// taps still click); false: at the first move (sliders, joysticks).
    virtual bool UsesDragThreshold() const { return true; }
};

class EndDragHandler {
public:
    virtual ~EndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& e) = 0;
};

}  // namespace engine
