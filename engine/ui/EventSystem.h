// Routes the pointer to the UI: each frame it replays the frame's pointer steps against the canvases
// (topmost graphic under the pointer wins; drawing order decides), sends down, up, click and drag events,
// keeps the selected object (text fields type into it) and refreshes the controls' colour states.
#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/ui/PointerHandlers.h"

namespace engine {

class Canvas;
class Graphic;
class Selectable;
class GameObject;

class EventSystem final : public System {
public:
    /// Pixels the pointer must move before a drag that uses the threshold begins.
    static constexpr float kDragThreshold = 10;

    EventSystem();
    /// The live World's event system (made on first use); null without a World.
    static EventSystem* Get();
    /// The live World's event system if it exists (never makes one).
    static EventSystem* Find();

    int Order() const override { return -50; }  // after the input system
    void BeginFrame() override;
    /// While the pointer has not been seen, the canvases made this frame lay out what the pointer will ask of
    /// them (a scene is made while loading; the first touch then finds it ready).
    void EndFrame() override;

    struct RaycastHit {
        Graphic* graphic;
        GameObject* gameObject;
    };
    /// Every raycast-target graphic under a screen point (pixels, y up), topmost first.
    std::vector<RaycastHit> RaycastAll(Vec2 screen) const;
    /// The object of the topmost raycast-target graphic under a screen point, or null.
    GameObject* TopmostHit(Vec2 screen) const;
    /// Canvases that draw themselves (roots and overriding ones), in drawing order.
    std::vector<Canvas*> DrawingCanvases() const;

    /// The object under the pointer (topmost hit), refreshed each frame; null when none.
    GameObject* hoveredGameObject() const { return hovered_.get(); }
    /// The selected control's object (a pressed control, a focused text field), or null.
    GameObject* selectedGameObject() const { return selected_.get(); }
    /// Selects an object: the old selection's controls get OnDeselect, the new one's OnSelect.
    void SetSelectedGameObject(GameObject* go);

    /// Applies each control's colour state now; with `rehover`, first finds the object under the pointer again.
    /// Done after the pointer steps of each frame, and once more before the frame's first canvas draws.
    void RefreshSelectables(bool rehover = true);
    /// The refresh before drawing (once a frame).
    void RefreshBeforeDraw();

    // Registration (canvases and controls do this when enabled and disabled) ---------------------
    void AddCanvas(Canvas* c);
    void RemoveCanvas(Canvas* c);
    void AddSelectable(Selectable* s);
    void RemoveSelectable(Selectable* s);
    uint64_t NextSerial() { return ++serial_; }
    /// Grows when a UI component (graphic, mask, rectangle, canvas) is made or a canvas comes or goes: the
    /// canvases' pointer caches gather their objects again.
    uint64_t StructureSerial() const { return registrations_; }
    /// Tells the live World's event system (if any) that UI components were made.
    static void NoteStructureChange();

private:
    void Press(Vec2 p);
    void Move(Vec2 p);
    void Release(Vec2 p);
    void Type();
    /// Replays the frame's pointer steps.
    void Route();

    /// DrawingCanvases, kept while nothing it reads changes (registrations, the hierarchy, each canvas's
    /// sorting fields and activity).
    const std::vector<Canvas*>& CachedDrawingCanvases() const;

    std::vector<Ref<Canvas>> canvases_;
    uint64_t registrations_ = 0;
    struct CanvasState {
        bool active = false, overrideSorting = false;
        int sortingOrder = 0;
        bool operator==(const CanvasState&) const = default;
    };
    static CanvasState StateOf(const Canvas* c);
    mutable std::vector<Canvas*> drawing_;
    mutable std::vector<char> drawingRoots_;  // per canvas of drawing_: a root canvas
    mutable std::vector<CanvasState> drawingStates_;  // of canvases_, in its order
    mutable uint64_t drawingRegistrations_ = ~uint64_t(0), drawingHierarchy_ = ~uint64_t(0);
    std::vector<Ref<Selectable>> selectables_;
    // While the controls are refreshed, the first change of the list keeps the list as it was in `refreshed_`,
    // so that the refresh goes on over the controls it began with (no copy of the list in the other frames).
    bool refreshing_ = false;
    bool listKept_ = false;
    std::vector<Ref<Selectable>> refreshed_;
    void KeepListBeforeChange();
    uint64_t serial_ = 0;

    PointerEventData data_;
    Ref<GameObject> press_;  // receives up (the down handler, else the click handler)
    Ref<GameObject> click_;  // click handler found at the press
    Ref<GameObject> drag_;   // drag handler found at the press
    bool held_ = false;
    bool eligibleForClick_ = false;
    bool dragUsesThreshold_ = true;
    Vec2 last_;
    Ref<GameObject> hovered_;
    Ref<GameObject> selected_;
    int64_t refreshedFrame_ = -1;
    uint64_t prepared_ = 0;  // registrations_ when the canvases last laid out for the pointer
};

}  // namespace engine
