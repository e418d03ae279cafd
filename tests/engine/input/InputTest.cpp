// Keys, mouse buttons and typed text: frame-exact downs and ups, key names, SDL events and the keyboard axes.
#include <gtest/gtest.h>

#include <functional>

#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/App.h"
#include "engine/render/RenderDevice.h"
#include "support/Harness.h"

using namespace engine;

TEST(Input, KeyDownAndUpLastExactlyOneFrame) {
    testkit::Harness h;
    Input::InjectKeyDown("Space");
    EXPECT_FALSE(Input::GetKey("space")) << "injected input waits for the next frame";
    h.Step();
    // The key is injected by name and read back by scancode and by name in either case, so all of
    // them have to lead to the same key.
    EXPECT_TRUE(Input::GetKeyDown(SDL_SCANCODE_SPACE));
    EXPECT_TRUE(Input::GetKey("Space"));
    h.Step();
    EXPECT_FALSE(Input::GetKeyDown("Space"));
    EXPECT_TRUE(Input::GetKey("Space"));
    Input::InjectKeyUp("Space");
    h.Step();
    EXPECT_TRUE(Input::GetKeyUp("Space"));
    EXPECT_FALSE(Input::GetKey("Space"));
    h.Step();
    EXPECT_FALSE(Input::GetKeyUp("Space"));

    // A press goes down in one frame and comes up in the next.
    Input::PressKey("Return");
    h.Step();
    EXPECT_TRUE(Input::GetKeyDown("enter"));
    EXPECT_TRUE(Input::GetKey("enter"));
    h.Step();
    EXPECT_FALSE(Input::GetKey("enter"));
    EXPECT_TRUE(Input::GetKeyUp("enter"));

    // Down and up within one frame: both are seen, the key is not held afterwards.
    Input::InjectKeyDown("A");
    Input::InjectKeyUp("A");
    // Both edges fall in this frame, so code that looked only at the held state would miss the tap
    // altogether.
    h.Step();
    EXPECT_TRUE(Input::GetKeyDown("A"));
    EXPECT_TRUE(Input::GetKeyUp("A"));
    EXPECT_FALSE(Input::GetKey("A"));
}

TEST(Input, EveryDownAndUpEndsWithTheFrameAfterIt) {
    // Each way a down or an up appears, alone in an otherwise quiet run of frames: it holds for one frame.
    struct Case {
        const char* what;
        std::function<void(InputSystem&)> before;  // applied a frame ahead, when given
        // Applied just before the frame under test. Null when the edge follows by itself from what
        // `before` queued.
        std::function<void(InputSystem&)> cause;
        std::function<bool()> edge;
    };
    auto down = [](InputSystem& in) { in.QueueKey(SDL_SCANCODE_B, true); };
    auto press = [](InputSystem& in) { in.QueuePointer(PointerEvent::Type::Down, {5, 5}); };
    const std::vector<Case> cases = {
        {"key down", nullptr, down, [] { return Input::GetKeyDown(SDL_SCANCODE_B); }},
        {"key up", down, [](InputSystem& in) { in.QueueKey(SDL_SCANCODE_B, false); },
         [] { return Input::GetKeyUp(SDL_SCANCODE_B); }},
        {"scripted press comes up", [](InputSystem& in) { in.QueueKeyPress(SDL_SCANCODE_B); }, nullptr,
         [] { return Input::GetKeyUp(SDL_SCANCODE_B); }},
        {"focus lost", down, [](InputSystem& in) { in.QueueReleaseAll(); }, [] { return Input::GetKeyUp(SDL_SCANCODE_B); }},
        {"mouse down", nullptr, press, [] { return Input::GetMouseButtonDown(0); }},
        {"mouse up", press, [](InputSystem& in) { in.QueuePointer(PointerEvent::Type::Up, {5, 5}); },
         [] { return Input::GetMouseButtonUp(0); }},
    };
    for (const Case& c : cases) {
        testkit::Harness h;
        auto& in = h.world().GetSystem<InputSystem>();
        // A few quiet frames first, so that the edge does not depend on being in the first frame
        // after start-up.
        h.Step(3);
        if (c.before) {
            c.before(in);
            // For the scripted press this frame takes the key down. It comes up by itself in the
            // next one, which is why that case has no cause of its own.
            h.Step();
        }
        if (c.cause) c.cause(in);
        h.Step();
        EXPECT_TRUE(c.edge()) << c.what;
        // A second frame with no new input has to clear the edge. This catches an edge that is
        // reset just when another event arrives.
        h.Step();
        EXPECT_FALSE(c.edge()) << c.what;
    }
}

TEST(Input, KeyNames) {
    testkit::Harness h;
    struct Case {
        const char* name;
        SDL_Scancode code;
    } cases[] = {{"A", SDL_SCANCODE_A},
                 {"w", SDL_SCANCODE_W},
                 {"Left", SDL_SCANCODE_LEFT},
                 {"up", SDL_SCANCODE_UP},
                 {"Space", SDL_SCANCODE_SPACE},
                 {"enter", SDL_SCANCODE_RETURN},
                 {"Return", SDL_SCANCODE_RETURN},
                 {"esc", SDL_SCANCODE_ESCAPE},
                 {"Backspace", SDL_SCANCODE_BACKSPACE},
                 {"no such key", SDL_SCANCODE_UNKNOWN}};
    // Names match in any case, "enter" and "Return" are two names for one key, and a name that is
    // not known gives SDL_SCANCODE_UNKNOWN.
    for (auto& c : cases) EXPECT_EQ(Input::ScancodeFromName(c.name), c.code) << c.name;
    Input::InjectKeyDown("no such key");  // ignored, no crash
    h.Step();
    EXPECT_FALSE(Input::GetKey("no such key"));
}

TEST(Input, MouseIsTheTouchInScreenPixels) {
    testkit::Harness h;
    // The render size is needed to turn the y axis around: at height 100, a window y of 20 becomes
    // 100 - 20 = 80.
    h.world().GetSystem<RenderDevice>().OpenOffscreen(200, 100);
    // Window coordinates run down from the top; screen pixels run up from the bottom.
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = 30;
    e.button.y = 20;
    App::DispatchEvent(e);
    h.Step();
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_EQ(Input::mousePosition(), Vec2(30, 80));
    ASSERT_EQ(Input::PointerEvents().size(), 1u);
    EXPECT_EQ(Input::PointerEvents()[0].type, PointerEvent::Type::Down);

    h.Step();
    // One frame later the down edge and the pointer event are gone, while the button stays held
    // until an up arrives.
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_TRUE(Input::PointerEvents().empty());

    e.type = SDL_MOUSEMOTION;
    e.motion.x = 50;
    e.motion.y = 50;
    App::DispatchEvent(e);
    // SDL_Event is a union, so the motion fields share memory with the button fields. Clearing it
    // keeps leftovers of the move out of the button event.
    e = SDL_Event{};
    e.type = SDL_MOUSEBUTTONUP;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = 50;
    e.button.y = 50;
    App::DispatchEvent(e);
    h.Step();
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_FALSE(Input::GetMouseButton(0));
    EXPECT_EQ(Input::mousePosition(), Vec2(50, 50));
    // Move and release arrive in one frame and stay two events in the order they were sent, so a
    // drag can still see its last position before the up.
    ASSERT_EQ(Input::PointerEvents().size(), 2u);
    EXPECT_EQ(Input::PointerEvents()[0].type, PointerEvent::Type::Move);
    EXPECT_EQ(Input::PointerEvents()[1].type, PointerEvent::Type::Up);

    // The right button is tracked but is not the touch.
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_RIGHT;
    App::DispatchEvent(e);
    h.Step();
    // Button 1 is the right one here. Its down is reported, but it holds no button 0 and adds no
    // pointer event.
    EXPECT_TRUE(Input::GetMouseButtonDown(1));
    EXPECT_FALSE(Input::GetMouseButton(0));
    EXPECT_TRUE(Input::PointerEvents().empty());
}

TEST(Input, TypedTextAndKeysKeepTheirOrder) {
    testkit::Harness h;
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    // The text field is a fixed array inside the event, so the copy is bounded by its size and
    // always terminated. "hé" takes 3 bytes in UTF-8 and comes back below as one event.
    SDL_strlcpy(e.text.text, "hé", sizeof e.text.text);
    App::DispatchEvent(e);
    e = SDL_Event{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.scancode = SDL_SCANCODE_BACKSPACE;
    App::DispatchEvent(e);
    e.key.repeat = 1;  // auto-repeat: another press for text fields, but not another "down"
    App::DispatchEvent(e);
    h.Step();
    auto& events = Input::KeyboardEvents();
    // One text event and two presses of the same key. The auto-repeat counts here, so a held
    // Backspace keeps deleting, and the text stays ahead of the keys as it was typed.
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].text, "hé");
    EXPECT_EQ(events[1].key, SDL_SCANCODE_BACKSPACE);
    EXPECT_EQ(events[2].key, SDL_SCANCODE_BACKSPACE);
    // True because of the first press, which was not a repeat.
    EXPECT_TRUE(Input::GetKeyDown("Backspace"));

    // Losing the window's focus lets go of every held key.
    e = SDL_Event{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    // No key-up event is sent here: the loss of focus alone has to release the key, and the
    // release shows as an ordinary up edge.
    App::DispatchEvent(e);
    h.Step();
    EXPECT_FALSE(Input::GetKey("Backspace"));
    EXPECT_TRUE(Input::GetKeyUp("Backspace"));
}

// Opposite keys cancel out, two keys for the same direction count once (Left with A gives -1, not
// -2), and a diagonal is (1, 1), not scaled to unit length.
TEST(Input, ArrowsAndWasdGiveTheKeyboardAxes) {
    struct Case {
        std::vector<const char*> keys;
        Vec2 axes;
    } cases[] = {
        {{}, {0, 0}},         {{"Right"}, {1, 0}},         {{"A"}, {-1, 0}},         {{"Up"}, {0, 1}}, {{"S"}, {0, -1}},
        {{"W", "D"}, {1, 1}}, {{"Left", "Right"}, {0, 0}}, {{"Left", "A"}, {-1, 0}},
    };
    for (auto& c : cases) {
        // A new harness for each case, so keys held in one do not add to the axes of the next.
        testkit::Harness h;
        for (const char* k : c.keys) Input::InjectKeyDown(k);
        h.Step();
        // The case without keys has no first name to print, hence the check.
        EXPECT_EQ(Input::KeyboardAxes(), c.axes) << (c.keys.empty() ? "none" : c.keys[0]);
    }
}
