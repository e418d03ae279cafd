// The input state of the running engine: SDL events (window) and scripted input (tests, autoplay) are queued
// and applied at the start of each frame, so that "down" and "up" hold for exactly one frame. The World gets
// one on first use; SDL events handed to App::DispatchEvent reach it from the start (see Input.cpp).
#pragma once
#include <SDL2/SDL.h>

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/World.h"

namespace engine {

/// One step of the single pointer (the mouse, standing for the touch) during a frame; screen pixels, y up.
struct PointerEvent {
    enum class Type { Down, Move, Up };
    Type type = Type::Move;
    Vec2 position;
};

/// One keyboard step during a frame, in the order typed: text (SDL text input) or a key press (repeats included).
struct KeyboardEvent {
    std::string text;                         // typed characters (UTF-8), empty for a key press
    SDL_Scancode key = SDL_SCANCODE_UNKNOWN;  // the key pressed, SDL_SCANCODE_UNKNOWN for text
};

class InputSystem final : public System {
public:
    /// Number of mouse buttons tracked: 0 left (the touch), 1 right, 2 middle.
    static constexpr int kMouseButtons = 3;

    InputSystem() = default;
    InputSystem(const InputSystem&) = delete;
    InputSystem& operator=(const InputSystem&) = delete;

    int Order() const override { return -60; }
    /// Applies what was queued since the last frame; the previous frame's downs and ups end here.
    void BeginFrame() override;

    /// Queues one SDL event (mouse, keyboard, text, focus); window coordinates become screen pixels, y up.
    void HandleEvent(const SDL_Event& e);

    // Queueing (applied at the next BeginFrame, in this order) ------------------------------
    void QueuePointer(PointerEvent::Type type, Vec2 screen, int button = 0);
    void QueueKey(SDL_Scancode key, bool down, bool repeat = false);
    /// Queues a key that goes down at the next frame and up at the frame after.
    void QueueKeyPress(SDL_Scancode key);
    void QueueText(const std::string& utf8);
    /// Releases every held key at the next frame (the window lost the focus).
    void QueueReleaseAll();

    // State of the current frame --------------------------------------------------------------
    bool Key(SDL_Scancode k) const { return Valid(k) && held_[k]; }
    bool KeyDown(SDL_Scancode k) const { return Valid(k) && down_[k]; }
    bool KeyUp(SDL_Scancode k) const { return Valid(k) && up_[k]; }
    bool Mouse(int b) const { return b >= 0 && b < kMouseButtons && mouseHeld_[b]; }
    bool MouseDown(int b) const { return b >= 0 && b < kMouseButtons && mouseDown_[b]; }
    bool MouseUp(int b) const { return b >= 0 && b < kMouseButtons && mouseUp_[b]; }
    /// Last known pointer position, screen pixels (origin bottom-left, y up).
    Vec2 MousePosition() const { return mousePosition_; }
    /// False until the pointer has been seen (moved, pressed) at least once.
    bool PointerKnown() const { return pointerKnown_; }
    const std::vector<PointerEvent>& PointerEvents() const { return pointerEvents_; }
    const std::vector<KeyboardEvent>& KeyboardEvents() const { return keyboardEvents_; }

    /// Joystick axes forced by a script (-1..1 each); nullopt when none.
    std::optional<Vec2> scriptedAxes;

private:
    struct Queued {
        enum class Kind { Pointer, Key, Text, ReleaseAll };
        explicit Queued(Kind k) : kind(k) {}
        Kind kind;
        PointerEvent::Type pointer = PointerEvent::Type::Move;
        Vec2 position;
        int button = 0;
        SDL_Scancode key = SDL_SCANCODE_UNKNOWN;
        bool down = false, repeat = false, press = false;
        std::string text;
    };
    static bool Valid(SDL_Scancode k) { return k > SDL_SCANCODE_UNKNOWN && k < SDL_NUM_SCANCODES; }
    void Apply(const Queued& q);
    /// Sets a down or up flag of this frame; the next frame clears them all.
    void SetEdge(bool& flag) {
        flag = true;
        edges_ = true;
    }
    Vec2 WindowToScreen(int x, int y) const;

    std::vector<Queued> queue_;
    std::vector<SDL_Scancode> releaseNextFrame_;
    std::array<bool, SDL_NUM_SCANCODES> held_{}, down_{}, up_{};
    std::array<bool, kMouseButtons> mouseHeld_{}, mouseDown_{}, mouseUp_{};
    Vec2 mousePosition_;
    bool pointerKnown_ = false;
    bool edges_ = false;  // some down or up flag is set
    std::vector<PointerEvent> pointerEvents_;
    std::vector<KeyboardEvent> keyboardEvents_;
};

}  // namespace engine
