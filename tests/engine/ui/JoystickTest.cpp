// The on-screen stick: axes from drags (clamped, dead zone), from the keyboard when not dragged, scripted
// axes, what physics steps read, the handle, and placing it on either side.
#include <gtest/gtest.h>

#include <functional>

#include "UITestScene.h"
#include "engine/ui/Image.h"
#include "engine/ui/Joystick.h"

using namespace engine;

namespace {
struct StickScene {
    uitest::Scene s{1920, 1080};  // one pixel per canvas unit
    Joystick* stick = UIBuilder::CreateJoystick("Stick", s.root(), 100);
    Vec2 centre = RectTransform::Of(stick)->ScreenCenter();

    /// Presses at the centre and drags by `offset` pixels, then runs a frame (the press stays down).
    Vec2 DragTo(Vec2 offset) {
        Input::InjectPointerDown(centre);
        Input::InjectPointerMove(centre + offset);
        s.Frame();
        return stick->Direction();
    }
};
void ExpectAxes(Vec2 got, Vec2 want, const std::string& what) {
    EXPECT_NEAR(got.x, want.x, 1e-4f) << what;
    EXPECT_NEAR(got.y, want.y, 1e-4f) << what;
}
}  // namespace

TEST(UIJoystick, DragsGiveAxesClampedToTheRadiusWithADeadZone) {
    struct Case {
        Vec2 offset;  // pixels from the centre; the radius is 100
        float deadZone;
        Vec2 axes;
    } cases[] = {
        {{50, 0}, 0, {0.5f, 0}},  {{0, -100}, 0, {0, -1}},         {{60, 80}, 0, {0.6f, 0.8f}},
        {{300, 0}, 0, {1, 0}},    {{-300, 400}, 0, {-0.6f, 0.8f}},  // outside the ring: held to it
        {{10, 10}, 0.2f, {0, 0}}, {{30, 0}, 0.2f, {0.3f, 0}},
    };
    for (auto& c : cases) {
        StickScene st;
        st.stick->deadZone = c.deadZone;
        ExpectAxes(st.DragTo(c.offset), c.axes, std::to_string(c.offset.x) + "," + std::to_string(c.offset.y));
        EXPECT_TRUE(st.stick->IsDragging());
        Input::InjectPointerUp(st.centre + c.offset);
        st.s.Frame();
        ExpectAxes(st.stick->Direction(), {0, 0}, "released");
    }
}

TEST(UIJoystick, KeyboardDrivesItWhenNotDraggedAndScriptsOverrideBoth) {
    StickScene st;
    Input::InjectKeyDown("Left");
    Input::InjectKeyDown("W");
    st.s.Frame();
    ExpectAxes(st.stick->Direction(), {-1, 1}, "keys");
    EXPECT_EQ(st.stick->Horizontal(), -1);
    EXPECT_EQ(st.stick->Vertical(), 1);

    ExpectAxes(st.DragTo({0, -50}), {0, -0.5f}, "a drag wins over the keys");
    Input::InjectPointerUp(st.centre);
    Input::InjectKeyUp("W");
    st.s.Frame();
    ExpectAxes(st.stick->Direction(), {-1, 0}, "keys again after the drag");

    Input::SetScriptedAxes({0.25f, 3});
    ExpectAxes(st.stick->Direction(), {0.25f, 1}, "scripted, clamped");
    Input::ClearScriptedAxes();
    ExpectAxes(st.stick->Direction(), {-1, 0}, "script cleared");

    // The keys are the touch: while something drawn over the stick (the closed doors) takes the touches, they do
    // not steer either; once it goes they do again.
    auto* cover = UIBuilder::CreateImage("Doors", st.s.root(), Color::Black());
    cover->rectTransform()->Stretch();
    st.s.Frame();
    ExpectAxes(st.stick->Direction(), {0, 0}, "covered");
    cover->raycastTarget = false;  // drawn, but lets touches through
    ExpectAxes(st.stick->Direction(), {-1, 0}, "see-through cover");
    cover->raycastTarget = true;
    cover->gameObject()->SetActive(false);
    st.s.Frame();
    ExpectAxes(st.stick->Direction(), {-1, 0}, "uncovered");
}

TEST(UIJoystick, PhysicsStepsReadTheAxesOfTheirFrame) {
    struct Reader : Behaviour {
        Ref<Joystick> stick;
        std::vector<float> seen;
        void FixedUpdate() override { seen.push_back(stick->Horizontal()); }
    };
    StickScene st;
    auto* r = GameObject::Create("Fighter")->AddComponent<Reader>();
    r->stick = st.stick;
    st.s.Frame(2);
    r->seen.clear();
    Input::InjectPointerDown(st.centre);
    Input::InjectPointerMove(st.centre + Vec2{80, 0});
    st.s.Frame(2);  // two frames of 1/60 s hold one 0.02 s physics step
    ASSERT_FALSE(r->seen.empty());
    EXPECT_NEAR(r->seen.front(), 0.8f, 1e-4f);
}

TEST(UIJoystick, HandleFollowsAndSidesMirror) {
    StickScene st;
    st.DragTo({40, 30});
    EXPECT_NEAR(st.stick->handle->anchoredPosition.x, 40, 1e-3f);
    EXPECT_NEAR(st.stick->handle->anchoredPosition.y, 30, 1e-3f);

    Rect left = RectTransform::Of(st.stick)->ScreenRect();
    st.stick->SetSide(JoystickSide::Right);
    EXPECT_EQ(st.stick->side(), JoystickSide::Right);
    Rect right = RectTransform::Of(st.stick)->ScreenRect();
    EXPECT_NEAR(1920 - (right.x + right.w), left.x, 1e-3f) << "the same margin from the other edge";
    EXPECT_EQ(right.y, left.y);
    st.stick->SetSide(JoystickSide::Right);  // already there
    st.stick->SetSide(JoystickSide::Left);
    EXPECT_EQ(uitest::Edges(RectTransform::Of(st.stick)->ScreenRect()), uitest::Edges(left));
}

TEST(UIJoystick, HandleTravelFollowsTheRingsSizeFrameByFrame) {
    // The handle reaches half the ring's width times the range, for a ring of its own size and for one
    // stretched over the stick's area, and follows a resize at the next frame.
    struct Case {
        const char* what;
        std::function<void(RectTransform&)> shape;
        float travel;  // canvas units at full deflection
    } cases[] = {
        {"a ring of its own size", [](RectTransform& r) { r.SetSize({120, 120}); }, 60 * 0.5f},
        {"a ring stretched over the area, inset", [](RectTransform& r) { r.Stretch({50, 50}, {-50, -50}); }, 100 * 0.5f},
        {"a ring anchored across the area", [](RectTransform& r) { r.SetAnchors({0.25f, 0.5f}, {0.75f, 0.5f}).SetSize({0, 80}); }, 75 * 0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StickScene st;  // the area is 300 x 300, the ring 200 wide
        st.stick->handleRange = 0.5f;
        Input::SetScriptedAxes({1, 0});
        st.s.Frame();
        EXPECT_NEAR(st.stick->handle->anchoredPosition.x, 50, 1e-3f);
        c.shape(*st.stick->background);
        st.s.Frame();
        EXPECT_NEAR(st.stick->handle->anchoredPosition.x, c.travel, 1e-3f);
        EXPECT_NEAR(st.stick->handle->anchoredPosition.y, 0, 1e-3f);
        Input::ClearScriptedAxes();
    }
}
