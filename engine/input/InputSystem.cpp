// Queue and per-frame state of keys, mouse buttons, pointer steps and typed text.
#include "engine/input/InputSystem.h"

#include "engine/render/Draw2D.h"
#include "engine/render/RenderDevice.h"

namespace engine {

// Turns SDL events and scripted calls into one consistent input state per frame. HandleEvent and
// the Queue functions only append to queue_; BeginFrame ends the last frame's edges, releases its
// scripted presses, then hands the queued steps to Apply in arrival order. Both sources share this
// path, so scripted input changes the state just as a device does. The queue has no lock, so
// queueing and BeginFrame belong on one thread.
Vec2 InputSystem::WindowToScreen(int x, int y) const {
    Vec2 size = Draw2D::ScreenSize();
    float sx = 1, sy = 1;
    RenderDevice* dev = Draw2D::Device();
    if (dev && dev->Window()) {
        // Window points and drawable pixels differ on high-density displays.
        int ww = 0, wh = 0;
        SDL_GetWindowSize(dev->Window(), &ww, &wh);
        if (ww > 0 && wh > 0) {
            sx = size.x / float(ww);
            sy = size.y / float(wh);
        }
    }
    // SDL counts y down from the top, the engine up from the bottom. With an 800x600 window and a
    // 1600x1200 screen both scales are 2, so point (100, 50) becomes (200, 1100).
    return {float(x) * sx, size.y - float(y) * sy};
}

void InputSystem::HandleEvent(const SDL_Event& e) {
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            int b = e.button.button == SDL_BUTTON_LEFT     ? 0
                    : e.button.button == SDL_BUTTON_RIGHT  ? 1
                    : e.button.button == SDL_BUTTON_MIDDLE ? 2
                                                           : -1;
            // Other buttons are dropped here, because Apply uses the number as an index into
            // arrays of kMouseButtons entries.
            if (b < 0) break;
            QueuePointer(e.type == SDL_MOUSEBUTTONDOWN ? PointerEvent::Type::Down : PointerEvent::Type::Up,
                         WindowToScreen(e.button.x, e.button.y), b);
            break;
        }
        case SDL_MOUSEMOTION:
            QueuePointer(PointerEvent::Type::Move, WindowToScreen(e.motion.x, e.motion.y));
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            QueueKey(e.key.keysym.scancode, e.type == SDL_KEYDOWN, e.key.repeat != 0);
            break;
        case SDL_TEXTINPUT:
            QueueText(e.text.text);
            break;
        case SDL_WINDOWEVENT:
            // The key-up events of keys held at this moment may go to another window; without the
            // release those keys would stay held.
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) QueueReleaseAll();
            break;
        default:
            break;
    }
}

// The button must be 0 to 2: it is stored unchecked and Apply indexes with it.
void InputSystem::QueuePointer(PointerEvent::Type type, Vec2 screen, int button) {
    Queued q(Queued::Kind::Pointer);
    q.pointer = type;
    q.position = screen;
    q.button = button;
    queue_.push_back(q);
}

void InputSystem::QueueKey(SDL_Scancode key, bool down, bool repeat) {
    // Apply indexes the key arrays without a check, so this is where SDL_SCANCODE_UNKNOWN, the
    // result of a misspelt key name, is stopped.
    if (!Valid(key)) return;
    Queued q(Queued::Kind::Key);
    q.key = key;
    q.down = down;
    q.repeat = repeat;
    queue_.push_back(q);
}

void InputSystem::QueueKeyPress(SDL_Scancode key) {
    if (!Valid(key)) return;
    Queued q(Queued::Kind::Key);
    q.key = key;
    q.down = true;
    // Queueing a down and an up together would apply both in one frame, and the key would never
    // read as held. The flag makes Apply note the key for release at the next BeginFrame instead.
    q.press = true;
    queue_.push_back(q);
}

void InputSystem::QueueText(const std::string& utf8) {
    if (utf8.empty()) return;
    Queued q(Queued::Kind::Text);
    q.text = utf8;
    queue_.push_back(q);
}

void InputSystem::QueueReleaseAll() { queue_.push_back(Queued(Queued::Kind::ReleaseAll)); }

void InputSystem::Apply(const Queued& q) {
    switch (q.kind) {
        case Queued::Kind::Pointer: {
            mousePosition_ = q.position;
            pointerKnown_ = true;
            if (q.pointer == PointerEvent::Type::Down) {
                // An edge needs a change of state: a second down while the button is held sets no
                // new edge, though the step still reaches pointerEvents_.
                if (!mouseHeld_[q.button]) SetEdge(mouseDown_[q.button]);
                mouseHeld_[q.button] = true;
            } else if (q.pointer == PointerEvent::Type::Up) {
                if (mouseHeld_[q.button]) SetEdge(mouseUp_[q.button]);
                mouseHeld_[q.button] = false;
            }
            // The UI follows the left button only (the touch).
            if (q.button == 0) pointerEvents_.push_back({q.pointer, q.position});
            break;
        }
        case Queued::Kind::Key:
            if (q.down) {
                // Key repeats arrive as further downs. The held key sets no second edge, but each
                // repeat is still listed as a keyboard event, so a text field can act on it.
                if (!held_[q.key]) SetEdge(down_[q.key]);
                held_[q.key] = true;
                keyboardEvents_.push_back({"", q.key});
                if (q.press) releaseNextFrame_.push_back(q.key);
            } else {
                if (held_[q.key]) SetEdge(up_[q.key]);
                held_[q.key] = false;
            }
            break;
        case Queued::Kind::Text:
            keyboardEvents_.push_back({q.text, SDL_SCANCODE_UNKNOWN});
            break;
        case Queued::Kind::ReleaseAll:
            for (int k = 0; k < SDL_NUM_SCANCODES; ++k)
                if (held_[k]) {
                    held_[k] = false;
                    SetEdge(up_[k]);
                }
            break;
    }
}

void InputSystem::BeginFrame() {
    // The last frame's downs and ups end; in most frames there were none, and nothing arrives.
    if (edges_) {
        down_.fill(false);
        up_.fill(false);
        mouseDown_.fill(false);
        mouseUp_.fill(false);
        edges_ = false;
    }
    pointerEvents_.clear();
    keyboardEvents_.clear();

    // Scripted presses of the last frame come up now, before anything new arrives.
    if (!releaseNextFrame_.empty()) {
        // The list is emptied before the queue is applied, since Apply fills it again with this
        // frame's presses. A press applied in frame 10 is thus down in 10 and up in 11; if an
        // ordinary up came first, no second edge is set.
        auto releases = std::move(releaseNextFrame_);
        releaseNextFrame_.clear();
        for (SDL_Scancode k : releases) {
            if (held_[k]) SetEdge(up_[k]);
            held_[k] = false;
        }
    }
    if (queue_.empty()) return;
    auto queue = std::move(queue_);
    queue_.clear();
    // A down and an up of one key in the same batch leave both edges set and the key not held, so
    // a quick tap between two frames is still seen by KeyDown.
    for (const Queued& q : queue) Apply(q);
}

}  // namespace engine
