// Input as game code reads it: keys by name or scancode, the mouse as the single touch, the keyboard's
// joystick axes; plus scripted input for tests and autoplay drivers. Reads the live World's InputSystem.
#pragma once
#include <SDL2/SDL.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/input/InputSystem.h"

namespace engine {

class Input {
public:
    /// The scancode of a key name: SDL's names ("A", "Left", "Space", "Return", "Escape", case ignored) and
    /// "enter", "esc"; SDL_SCANCODE_UNKNOWN (logged once) for a name that means no key.
    static SDL_Scancode ScancodeFromName(const std::string& name);

    /// True while the key is held (this frame).
    static bool GetKey(SDL_Scancode key);
    static bool GetKey(const std::string& name) { return GetKey(ScancodeFromName(name)); }
    /// True during the one frame in which the key went down.
    static bool GetKeyDown(SDL_Scancode key);
    static bool GetKeyDown(const std::string& name) { return GetKeyDown(ScancodeFromName(name)); }
    /// True during the one frame in which the key came up.
    static bool GetKeyUp(SDL_Scancode key);
    static bool GetKeyUp(const std::string& name) { return GetKeyUp(ScancodeFromName(name)); }

    /// Pointer position in screen pixels (origin bottom-left, y up).
    static Vec2 mousePosition();
    /// Button 0 is the left button (the touch), 1 right, 2 middle: held this frame.
    static bool GetMouseButton(int button);
    /// The button went down this frame.
    static bool GetMouseButtonDown(int button);
    /// The button came up this frame.
    static bool GetMouseButtonUp(int button);
    /// This frame's pointer steps in order (the UI routes them).
    static const std::vector<PointerEvent>& PointerEvents();
    /// This frame's typed text and key presses in order (text fields read them).
    static const std::vector<KeyboardEvent>& KeyboardEvents();

    /// Axes from the arrows and WASD: x -1 (left) .. 1 (right), y -1 (down) .. 1 (up); opposite keys cancel.
    static Vec2 KeyboardAxes();
    /// Joystick axes set by a script, if any (see SetScriptedAxes).
    static std::optional<Vec2> ScriptedAxes();

    // Scripted input: applied at the start of the next frame, in the order given. ----------------
    /// The touch goes down at a screen point (pixels, y up).
    static void InjectPointerDown(Vec2 screen);
    /// The touch moves to a screen point (pixels, y up).
    static void InjectPointerMove(Vec2 screen);
    /// The touch comes up at a screen point (pixels, y up).
    static void InjectPointerUp(Vec2 screen);
    static void InjectKeyDown(SDL_Scancode key);
    static void InjectKeyDown(const std::string& name) { InjectKeyDown(ScancodeFromName(name)); }
    static void InjectKeyUp(SDL_Scancode key);
    static void InjectKeyUp(const std::string& name) { InjectKeyUp(ScancodeFromName(name)); }
    /// The key goes down at the next frame and comes up at the frame after it.
    static void PressKey(SDL_Scancode key);
    static void PressKey(const std::string& name) { PressKey(ScancodeFromName(name)); }
    /// Types UTF-8 text, as SDL text input would.
    static void InjectText(const std::string& utf8);
    /// Forces the joystick's axes (each clamped to -1..1) until ClearScriptedAxes; takes effect at once.
    static void SetScriptedAxes(Vec2 axes);
    static void ClearScriptedAxes();

private:
    static InputSystem* System();
};

}  // namespace engine
