// The static input facade over the live World's InputSystem, and key-name lookup.
#include "engine/input/Input.h"

#include <algorithm>
#include <cctype>

#include "engine/core/Log.h"
#include "engine/platform/App.h"

namespace engine {
namespace {
// The window loop's SDL events go to the live World's input system (made on the first event if need be).
[[maybe_unused]] const int gEventHandler = App::AddEventHandler([](const SDL_Event& e) {
    // An event that arrives while no World is live is dropped.
    if (World* w = World::Current()) w->GetSystem<InputSystem>().HandleEvent(e);
});
}  // namespace

// Looks the system up on every call instead of keeping a pointer, which would dangle once its
// World is gone. GetSystem makes the system on first use, so null means only that no World is
// live, and each caller below has to handle that.
InputSystem* Input::System() {
    World* w = World::Current();
    return w ? &w->GetSystem<InputSystem>() : nullptr;
}

// The lowercase copy serves only the two aliases, which SDL knows as "Return" and "Escape". Other
// names go to SDL as given, since its own lookup ignores case.
SDL_Scancode Input::ScancodeFromName(const std::string& name) {
    std::string lower = name;
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    if (lower == "enter") return SDL_SCANCODE_RETURN;
    if (lower == "esc") return SDL_SCANCODE_ESCAPE;
    SDL_Scancode s = SDL_GetScancodeFromName(name.c_str());
    // The name is part of the warning's key, so one unknown name does not silence another. The
    // caller still gets SDL_SCANCODE_UNKNOWN.
    if (s == SDL_SCANCODE_UNKNOWN) Log::WarnOnce("input:key:" + name, "no key is named \"" + name + "\"");
    return s;
}

bool Input::GetKey(SDL_Scancode key) {
    InputSystem* s = System();
    return s && s->Key(key);
}
bool Input::GetKeyDown(SDL_Scancode key) {
    InputSystem* s = System();
    return s && s->KeyDown(key);
}
bool Input::GetKeyUp(SDL_Scancode key) {
    InputSystem* s = System();
    return s && s->KeyUp(key);
}

Vec2 Input::mousePosition() {
    InputSystem* s = System();
    return s ? s->MousePosition() : Vec2{};
}
bool Input::GetMouseButton(int button) {
    InputSystem* s = System();
    return s && s->Mouse(button);
}
bool Input::GetMouseButtonDown(int button) {
    InputSystem* s = System();
    return s && s->MouseDown(button);
}
bool Input::GetMouseButtonUp(int button) {
    InputSystem* s = System();
    return s && s->MouseUp(button);
}

const std::vector<PointerEvent>& Input::PointerEvents() {
    // Static because the function returns a reference: a local empty vector would be gone before
    // the caller read it.
    static const std::vector<PointerEvent> kNone;
    InputSystem* s = System();
    return s ? s->PointerEvents() : kNone;
}
const std::vector<KeyboardEvent>& Input::KeyboardEvents() {
    static const std::vector<KeyboardEvent> kNone;
    InputSystem* s = System();
    return s ? s->KeyboardEvents() : kNone;
}

Vec2 Input::KeyboardAxes() {
    InputSystem* s = System();
    if (!s) return {};
    // Either key of a pair counts once, so Right and D together give 1, not 2.
    auto held = [s](SDL_Scancode a, SDL_Scancode b) { return s->Key(a) || s->Key(b); };
    // Opposite directions cancel: D with Left gives 1 - 1 = 0. Diagonals are not normalised: D
    // with W gives (1, 1), about 1.41 long.
    float x = float(held(SDL_SCANCODE_RIGHT, SDL_SCANCODE_D)) - float(held(SDL_SCANCODE_LEFT, SDL_SCANCODE_A));
    float y = float(held(SDL_SCANCODE_UP, SDL_SCANCODE_W)) - float(held(SDL_SCANCODE_DOWN, SDL_SCANCODE_S));
    return {x, y};
}

// Empty when no axes are set or no World is live. KeyboardAxes does not look at this value, so a
// caller that wants both must combine them.
std::optional<Vec2> Input::ScriptedAxes() {
    InputSystem* s = System();
    return s ? s->scriptedAxes : std::nullopt;
}

void Input::InjectPointerDown(Vec2 screen) {
    if (InputSystem* s = System()) s->QueuePointer(PointerEvent::Type::Down, screen);
}
void Input::InjectPointerMove(Vec2 screen) {
    if (InputSystem* s = System()) s->QueuePointer(PointerEvent::Type::Move, screen);
}
void Input::InjectPointerUp(Vec2 screen) {
    if (InputSystem* s = System()) s->QueuePointer(PointerEvent::Type::Up, screen);
}
void Input::InjectKeyDown(SDL_Scancode key) {
    if (InputSystem* s = System()) s->QueueKey(key, true);
}
void Input::InjectKeyUp(SDL_Scancode key) {
    if (InputSystem* s = System()) s->QueueKey(key, false);
}
void Input::PressKey(SDL_Scancode key) {
    if (InputSystem* s = System()) s->QueueKeyPress(key);
}
void Input::InjectText(const std::string& utf8) {
    if (InputSystem* s = System()) s->QueueText(utf8);
}
void Input::SetScriptedAxes(Vec2 axes) {
    // Each axis is clamped on its own, so (2, -0.5) is stored as (1, -0.5).
    if (InputSystem* s = System()) s->scriptedAxes = Vec2{mathf::Clamp(axes.x, -1, 1), mathf::Clamp(axes.y, -1, 1)};
}
void Input::ClearScriptedAxes() {
    // Clearing differs from setting (0, 0), which ScriptedAxes still reports as a value.
    if (InputSystem* s = System()) s->scriptedAxes.reset();
}

}  // namespace engine
