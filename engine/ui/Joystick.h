// The on-screen stick: a drag inside its area moves the handle (clamped to the background's radius) and gives
// Horizontal and Vertical axes in -1..1 with a dead zone; with no drag the arrows / WASD drive the axes, and
// scripted axes (Input::SetScriptedAxes) override both. It can be placed on the left or right of the screen.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/PointerHandlers.h"

namespace engine {

class RectTransform;

enum class JoystickSide { Left, Right };

class Joystick : public Behaviour, public PointerDownHandler, public DragHandler, public PointerUpHandler {
public:
    /// The ring; its centre is the stick's rest point and half its width the radius.
    Ref<RectTransform> background;
    /// The knob, a child of the background, moved with the stick.
    Ref<RectTransform> handle;
    /// Share of the radius the handle may travel (0..1 and beyond).
    float handleRange = 1;
    /// Deflections shorter than this (0..1 of the radius) read as zero.
    float deadZone = 0;

    /// The stick's axes: x -1 (left) .. 1 (right), y -1 (down) .. 1 (up); length at most 1 while dragged.
    /// The keyboard deflects the stick only where a touch could reach it (nothing drawn over its centre).
    Vec2 Direction() const;
    float Horizontal() const { return Direction().x; }
    float Vertical() const { return Direction().y; }
    /// A touch at the stick's centre would land on the stick (true when no event system is running).
    bool ReachableByTouch() const;
    /// True while the pointer holds the stick.
    bool IsDragging() const { return dragging_; }

    /// Which side of the screen the stick is on (built on the left unless placed otherwise).
    JoystickSide side() const { return side_; }
    /// Moves the stick to one side by mirroring its rectangle's horizontal anchors, pivot and position.
    void SetSide(JoystickSide side);

    void OnPointerDown(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;
    bool UsesDragThreshold() const override { return false; }
    /// Puts the handle where the axes point.
    void LateUpdate() override;
    void OnDisable() override;

private:
    void Follow(Vec2 screen);
    float RadiusPixels() const;
    Vec2 drag_;  // deflection while dragged, clamped to length 1, before the dead zone
    bool dragging_ = false;
    JoystickSide side_ = JoystickSide::Left;
    mutable bool keysLogged_ = false;  // the first steer by the keys is logged
};

}  // namespace engine
