// Pointer routing over the canvases: raycasts in drawing order, handler lookup up the parents, press,
// drag and release bookkeeping, selection, typing into the focused field and the controls' states.
#include "engine/ui/EventSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Selectable.h"

namespace engine {
namespace {
bool Eligible(Component* c) { return c->IsAlive() && (!c->IsBehaviour() || c->IsEnabledAndActive()); }

/// The handlers of type H on one object, enabled and alive (a snapshot: handlers may change the object).
template <class H>
std::vector<std::pair<Ref<Component>, H*>> HandlersOn(GameObject* go) {
    std::vector<std::pair<Ref<Component>, H*>> out;
    if (!go || !go->IsAlive() || !go->activeInHierarchy()) return out;
    for (auto& c : go->Components())
        if (auto* h = dynamic_cast<H*>(c.get()); h && Eligible(c.get())) out.emplace_back(c.get(), h);
    return out;
}

/// True when the object has an enabled, alive handler of type H (HandlersOn's test, without the list).
template <class H>
bool HasHandler(GameObject* go) {
    if (!go || !go->IsAlive() || !go->activeInHierarchy()) return false;
    for (auto& c : go->Components())
        if (dynamic_cast<H*>(c.get()) && Eligible(c.get())) return true;
    return false;
}

/// The nearest object from `go` up through its parents with an enabled handler of type H.
template <class H>
GameObject* HandlerObject(GameObject* go) {
    for (Transform* t = go ? go->transform() : nullptr; t; t = t->Parent())
        if (HasHandler<H>(t->gameObject())) return t->gameObject();
    return nullptr;
}

/// Calls `f` on every enabled handler of type H of the object; false when it has none.
template <class H, class F>
bool Execute(GameObject* go, F&& f) {
    auto list = HandlersOn<H>(go);
    for (auto& [ref, h] : list)
        if (ref && Eligible(ref.get())) f(h);
    return !list.empty();
}

bool Invertible(const Affine& m) { return std::fabs(m.a * m.d - m.b * m.c) > 1e-12f; }
}  // namespace

EventSystem::EventSystem() {
    if (World* w = World::Current()) w->GetSystem<InputSystem>();  // the input it routes must be read first
}

EventSystem* EventSystem::Get() {
    World* w = World::Current();
    return w ? &w->GetSystem<EventSystem>() : nullptr;
}

EventSystem* EventSystem::Find() {
    World* w = World::Current();
    return w ? w->FindSystem<EventSystem>() : nullptr;
}

void EventSystem::NoteStructureChange() {
    if (EventSystem* es = Find()) ++es->registrations_;
}

// Registration -----------------------------------------------------------------------------

void EventSystem::AddCanvas(Canvas* c) {
    RemoveCanvas(c);
    canvases_.emplace_back(c);
}
void EventSystem::RemoveCanvas(Canvas* c) {
    ++registrations_;
    canvases_.erase(std::remove_if(canvases_.begin(), canvases_.end(), [c](const Ref<Canvas>& r) { return !r || r.get() == c; }),
                    canvases_.end());
}
void EventSystem::KeepListBeforeChange() {
    if (!refreshing_ || listKept_) return;
    refreshed_ = selectables_;
    listKept_ = true;
}
void EventSystem::AddSelectable(Selectable* s) {
    RemoveSelectable(s);
    selectables_.emplace_back(s);
}
void EventSystem::RemoveSelectable(Selectable* s) {
    KeepListBeforeChange();
    selectables_.erase(
        std::remove_if(selectables_.begin(), selectables_.end(), [s](const Ref<Selectable>& r) { return !r || r.get() == s; }),
        selectables_.end());
}

std::vector<Canvas*> EventSystem::DrawingCanvases() const {
    std::vector<Canvas*> out;
    for (auto& r : canvases_)
        if (Canvas* c = r.get(); c && c->isActiveAndEnabled() && c->DrawsSeparately()) out.push_back(c);
    std::stable_sort(out.begin(), out.end(), [](Canvas* a, Canvas* b) {
        if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
        return a->EnableSerial() < b->EnableSerial();
    });
    return out;
}

EventSystem::CanvasState EventSystem::StateOf(const Canvas* c) {
    if (!c) return {};
    return {c->isActiveAndEnabled(), c->overrideSorting, c->sortingOrder};
}

const std::vector<Canvas*>& EventSystem::CachedDrawingCanvases() const {
    bool same = drawingRegistrations_ == registrations_ && drawingHierarchy_ == Transform::HierarchyVersion() &&
                drawingStates_.size() == canvases_.size();
    for (size_t i = 0; same && i < canvases_.size(); ++i) same = StateOf(canvases_[i].get()) == drawingStates_[i];
    if (same) return drawing_;
    drawing_ = DrawingCanvases();
    drawingRoots_.clear();
    for (Canvas* c : drawing_) drawingRoots_.push_back(c->isRootCanvas());
    drawingStates_.clear();
    for (auto& r : canvases_) drawingStates_.push_back(StateOf(r.get()));
    drawingRegistrations_ = registrations_;
    drawingHierarchy_ = Transform::HierarchyVersion();
    return drawing_;
}

// Raycasts ---------------------------------------------------------------------------------

std::vector<EventSystem::RaycastHit> EventSystem::RaycastAll(Vec2 screen) const {
    std::vector<RaycastHit> hits;  // bottom first while collecting
    for (Canvas* canvas : DrawingCanvases()) {
        Vec2 p = canvas->ScreenToCanvasPoint(screen);
        canvas->Walk([&](const Canvas::Node& n) {
            if (n.clip && !n.clip->Contains(p)) return false;  // masked away, and so is everything below it
            bool inside = Invertible(n.layout.toCanvas) && n.layout.rect.Contains(n.layout.toCanvas.Inverse().Apply(p));
            if (inside)
                for (auto* g : n.gameObject->GetComponents<Graphic>())
                    if (g->raycastTarget && g->isActiveAndEnabled()) hits.push_back({g, n.gameObject});
            return true;
        });
    }
    std::reverse(hits.begin(), hits.end());
    return hits;
}

GameObject* EventSystem::TopmostHit(Vec2 screen) const {
    // RaycastAll's first hit, without visiting what lies beneath it (this runs every frame for the hover).
    const auto& canvases = CachedDrawingCanvases();
    for (size_t i = canvases.size(); i-- > 0;) {
        const Canvas* c = canvases[i];
        // Whether it is a root holds with the list (both hang on the hierarchy and on which objects have canvases).
        GameObject* hit = drawingRoots_[i] ? c->TopmostOfRootAtScreen(screen, registrations_)
                                           : c->TopmostRaycastTarget(c->ScreenToCanvasPoint(screen));
        if (hit) return hit;
    }
    return nullptr;
}

// Selection --------------------------------------------------------------------------------

void EventSystem::SetSelectedGameObject(GameObject* go) {
    if (selected_.get() == go) return;
    Ref<GameObject> old = selected_;
    selected_ = go;
    if (old) Execute<Selectable>(old.get(), [](Selectable* s) { s->OnDeselect(); });
    if (go && selected_.get() == go) Execute<Selectable>(go, [](Selectable* s) { s->OnSelect(); });
}

// The pointer ------------------------------------------------------------------------------

void EventSystem::Press(Vec2 p) {
    data_ = PointerEventData{};
    data_.position = data_.pressPosition = p;
    data_.delta = p - last_;
    last_ = p;
    held_ = true;
    eligibleForClick_ = true;

    GameObject* hit = TopmostHit(p);
    data_.pointerPressRaycast = hit;
    // Pressing anything that is not the selected control (or inside it) drops the selection.
    if (selected_ && HandlerObject<Selectable>(hit) != selected_.get()) SetSelectedGameObject(nullptr);

    Ref<GameObject> down = HandlerObject<PointerDownHandler>(hit);
    Ref<GameObject> click = HandlerObject<PointerClickHandler>(hit);
    Ref<GameObject> drag = HandlerObject<DragHandler>(hit);
    press_ = down ? down : click;
    click_ = click;
    drag_ = drag;
    dragUsesThreshold_ = true;
    if (drag) {
        auto handlers = HandlersOn<DragHandler>(drag.get());
        if (!handlers.empty()) dragUsesThreshold_ = handlers.front().second->UsesDragThreshold();
    }
    if (down) Execute<PointerDownHandler>(down.get(), [this](PointerDownHandler* h) { h->OnPointerDown(data_); });
}

void EventSystem::Move(Vec2 p) {
    data_.delta = p - last_;
    data_.position = p;
    last_ = p;
    if (!held_ || !drag_) return;
    if (!data_.dragging) {
        if (dragUsesThreshold_ && Vec2::Distance(p, data_.pressPosition) < kDragThreshold) return;
        data_.dragging = true;
        Execute<BeginDragHandler>(drag_.get(), [this](BeginDragHandler* h) { h->OnBeginDrag(data_); });
        // The drag takes the pointer over: the pressed control is let go and will not be clicked.
        if (press_ && press_ != drag_) {
            Execute<PointerUpHandler>(press_.get(), [this](PointerUpHandler* h) { h->OnPointerUp(data_); });
            press_.reset();
        }
        eligibleForClick_ = false;
    }
    if (drag_) Execute<DragHandler>(drag_.get(), [this](DragHandler* h) { h->OnDrag(data_); });
}

void EventSystem::Release(Vec2 p) {
    data_.delta = p - last_;
    data_.position = p;
    last_ = p;
    held_ = false;
    if (press_) Execute<PointerUpHandler>(press_.get(), [this](PointerUpHandler* h) { h->OnPointerUp(data_); });
    GameObject* clickHere = HandlerObject<PointerClickHandler>(TopmostHit(p));
    if (eligibleForClick_ && click_ && click_.get() == clickHere)
        Execute<PointerClickHandler>(click_.get(), [this](PointerClickHandler* h) { h->OnPointerClick(data_); });
    if (drag_ && data_.dragging) Execute<EndDragHandler>(drag_.get(), [this](EndDragHandler* h) { h->OnEndDrag(data_); });
    data_.dragging = false;
    press_.reset();
    click_.reset();
    drag_.reset();
    eligibleForClick_ = false;
}

void EventSystem::Type() {
    if (!selected_ || Input::KeyboardEvents().empty()) return;
    auto* field = selected_->GetComponent<InputField>();
    if (!field || !field->isFocused()) return;
    Ref<InputField> ref(field);
    for (const KeyboardEvent& e : Input::KeyboardEvents()) {
        if (!ref || !ref->isFocused()) break;
        ref->ProcessKey(e);
    }
}

void EventSystem::BeginFrame() {
    if (!Input::PointerEvents().empty()) Route();
    Type();
    RefreshSelectables();
}

void EventSystem::EndFrame() {
    if (prepared_ == registrations_) return;
    World* w = World::Current();
    InputSystem* in = w ? w->FindSystem<InputSystem>() : nullptr;
    if (in && in->PointerKnown()) return;  // the hover asks every frame: the canvases keep their layouts as it is
    prepared_ = registrations_;
    for (Canvas* c : CachedDrawingCanvases()) c->PreparePointerLayout();
}

void EventSystem::Route() {
    auto events = Input::PointerEvents();  // a copy: handlers may inject more for the next frame
    for (const PointerEvent& e : events) {
        switch (e.type) {
            case PointerEvent::Type::Down:
                if (held_) Release(e.position);  // a lost release: finish the old press first
                Press(e.position);
                break;
            case PointerEvent::Type::Move:
                Move(e.position);
                break;
            case PointerEvent::Type::Up:
                if (e.position.x != last_.x || e.position.y != last_.y) Move(e.position);
                if (held_) Release(e.position);
                break;
        }
    }
}

void EventSystem::RefreshBeforeDraw() {
    if (refreshedFrame_ == Time::frameCount) return;
    refreshedFrame_ = Time::frameCount;
    RefreshSelectables(false);
}

void EventSystem::RefreshSelectables(bool rehover) {
    if (rehover) {
        InputSystem* in = World::Current() ? World::Current()->FindSystem<InputSystem>() : nullptr;
        hovered_ = in && in->PointerKnown() ? TopmostHit(in->MousePosition()) : nullptr;
    }
    if (refreshing_) {  // asked again from inside a control's refresh: over a copy of the list
        auto list = selectables_;
        for (auto& r : list)
            if (Selectable* s = r.get(); s && s->isActiveAndEnabled()) s->RefreshState(hovered_.get());
        return;
    }
    refreshing_ = true;
    listKept_ = false;
    // By place in the list the refresh began with: the live list until a control's refresh changes it, then the
    // copy kept just before that change.
    for (size_t i = 0;; ++i) {
        const auto& list = listKept_ ? refreshed_ : selectables_;
        if (i >= list.size()) break;
        if (Selectable* s = list[i].get(); s && s->isActiveAndEnabled()) s->RefreshState(hovered_.get());
    }
    refreshing_ = false;
    if (listKept_) refreshed_.clear();
    listKept_ = false;
}

}  // namespace engine
