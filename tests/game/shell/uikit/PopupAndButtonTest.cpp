// Popups on real time with their show and hide ends, the button wrapper with its block overlay, and the
// pointer button's three operations.
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/Animator.h"
#include "engine/render/AnimatorController.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScriptedUI.h"
#include "engine/ui/Text.h"
#include "game/shell/core/BadLogic.h"
#include "game/shell/uikit/AnimatorPopUpScript.h"
#include "game/shell/uikit/ButtonMrk.h"
#include "game/shell/uikit/PopupBuilder.h"
#include "game/shell/uikit/UIButton.h"
#include "support/UIKitTestSupport.h"

using namespace game;
using engine::Time;

namespace {
// Owns the screen, the popup parts and the two counters that the show and hide callbacks raise.
// The screen is declared before the rest, so it exists when the constructor body builds widgets
// under its root and is destroyed after the other members.
struct PopupScene {
    uikit::Screen s;
    PopupParts p;
    int opened = 0, closed = 0;
    PopupScene() {
        // A menu behind, so that the backdrop's dimming shows.
        auto* title = engine::UIBuilder::CreateText("Title", s.root(), "MAIN MENU", 96, engine::TextAnchor::MiddleCenter,
                                                    {1, 0.85f, 0.35f, 1});
        title->rectTransform()->SetSize({1400, 140}).SetPosition({0, 400});
        const char* labels[] = {"CAMPAIGN", "SURVIVAL", "HEROES"};
        for (int i = 0; i < 3; ++i) {
            auto* b = engine::UIBuilder::CreateButton(labels[i], s.root(), labels[i]);
            b->GetComponent<engine::Image>()->SetSprite(i == 0 ? "ui/ButtonOrange" : "ui/ButtonGreen");
            engine::RectTransform::Of(b)->SetSize({420, 130}).SetPosition({-500.f + 500.f * float(i), -380});
        }
        p = PopupBuilder::Create("Info", s.root(), {900, 560}, "DAILY REWARD", false);
        // The text hangs under the popup's content rather than its frame or the screen root, so it
        // is shown and hidden with that panel.
        auto* body = engine::UIBuilder::CreateText("Body", p.content->transform(),
                                                   "Come back tomorrow for\n<color=#E0822C>500 coins</color>!", 52,
                                                   engine::TextAnchor::MiddleCenter, {0.22f, 0.17f, 0.12f, 1});
        body->rectTransform()->Stretch();
    }
    engine::GameObject* root() { return p.popup->gameObject(); }
    // Reads the horizontal scale of the frame, which the opening animates; the tests use it to
    // tell a half-open popup from one that has settled at 1.
    float FrameScale() { return p.frame->transform()->LocalScale().x; }
};
}  // namespace

TEST(PopUp, OpensAndClosesInRealTimeWhileTheGameIsPaused) {
    PopupScene ps;
    // Pausing comes before the popup is shown, so the whole opening and closing run at a time
    // scale of 0. An animation driven by game time would never get past its first pose here.
    BadLogic::PAUSE();
    ps.s.h.Step();
    ps.p.popup->show([&] { ++ps.opened; });
    EXPECT_TRUE(ps.root()->activeSelf());
    ps.s.h.AdvanceSeconds(0.1);
    EXPECT_GT(ps.FrameScale(), 0.6f);
    EXPECT_LT(ps.FrameScale(), 1.08f);
    ps.s.Snapshot("popup_opening");
    // This brings the total to 0.22 s, still short of the 0.3 s opening, so the callback must not
    // have run. The next advance reaches 0.32 s and crosses the end.
    ps.s.h.AdvanceSeconds(0.12);
    EXPECT_EQ(ps.opened, 0) << "the opening lasts 0.3 s";
    ps.s.h.AdvanceSeconds(0.1);
    EXPECT_EQ(ps.opened, 1);
    EXPECT_FLOAT_EQ(ps.FrameScale(), 1);
    EXPECT_FALSE(ps.root()->GetComponent<engine::Animator>()->enabled) << "the shown pose is held";
    ps.s.Snapshot("popup_open");

    ps.p.popup->hide([&] { ++ps.closed; });
    // Half of the closing: the object has to stay active until the animation is over, or the
    // player would see the popup vanish at once. The second 0.15 s completes it, and only then do
    // the callback and the deactivation follow.
    ps.s.h.AdvanceSeconds(0.15);
    EXPECT_TRUE(ps.root()->activeSelf());
    ps.s.Snapshot("popup_closing");
    ps.s.h.AdvanceSeconds(0.15);
    EXPECT_EQ(ps.closed, 1);
    EXPECT_FALSE(ps.root()->activeSelf());
    // A further second with nothing requested shows that each callback ran once and was not kept
    // for a later frame.
    ps.s.h.AdvanceSeconds(1);
    EXPECT_EQ(ps.opened, 1);
    EXPECT_EQ(ps.closed, 1);
    EXPECT_EQ(Time::timeScale, 0) << "a popup does not touch the time scale";

    // Opened again, it starts over from its opening.
    ps.p.popup->show([&] { ++ps.opened; });
    ps.s.h.AdvanceSeconds(0.4);
    EXPECT_EQ(ps.opened, 2);
}

// A hide that arrives 0.1 s into the 0.3 s opening replaces the pending request. The 0.5 s that
// follow would be enough for both animations to end, so a show callback that had been kept would
// raise the opened count above 0.
TEST(PopUp, ALaterRequestDropsTheWaitingCallback) {
    PopupScene ps;
    ps.s.h.Step();
    ps.p.popup->show([&] { ++ps.opened; });
    ps.s.h.AdvanceSeconds(0.1);
    ps.p.popup->hide([&] { ++ps.closed; });
    ps.s.h.AdvanceSeconds(0.5);
    EXPECT_EQ(ps.opened, 0);
    EXPECT_EQ(ps.closed, 1);
    EXPECT_FALSE(ps.root()->activeSelf());
}

TEST(PopUp, HidingAClosedPopupStillRunsItsCallback) {
    PopupScene ps;
    ps.s.h.Step();
    // The popup must start closed. If it were open, hide would take the animated path and the
    // immediate callback expected below would not be tested.
    ASSERT_FALSE(ps.root()->activeSelf());
    ps.p.popup->hide([&] { ++ps.closed; });
    EXPECT_EQ(ps.closed, 1) << "its screen relies on it to unload";
    EXPECT_FALSE(ps.root()->activeSelf());
    // Later frames must not run the callback a second time.
    ps.s.h.AdvanceSeconds(0.5);
    EXPECT_EQ(ps.closed, 1);
}

// No object here has an animator, so show and hide have to finish inside the call itself: the
// counters are checked with no frame stepped in between.
TEST(PopUp, FindsItsPanelByLayoutAndCopesWithoutPanelOrAnimation) {
    testkit::GameHarness h;
    uikit::LogCapture log;
    // The panel by layout: the first child of the second child, hidden until the opening ends.
    auto* root = engine::GameObject::Create("Popup");
    engine::GameObject::Create("Backdrop", root->transform());
    auto* frame = engine::GameObject::Create("Frame", root->transform());
    auto* content = engine::GameObject::Create("Content", frame->transform());
    // Switched off beforehand, so finding it active after show proves that the popup turned it on.
    content->SetActive(false);
    auto* popup = root->AddComponent<AnimatorPopUpScript>();
    int opened = 0, closed = 0;
    popup->show([&] { ++opened; });  // no animator: it opens at once
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(popup->Panels.get(), content);
    EXPECT_TRUE(content->activeSelf());
    popup->hide([&] { ++closed; });
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(root->activeSelf());

    // With no children there is nothing to find by layout. The popup falls back to its own object,
    // logs the lack of a panel and still runs the callback, taking the shared count from 1 to 2.
    auto* bare = engine::GameObject::Create("Bare")->AddComponent<AnimatorPopUpScript>();
    bare->show([&] { ++opened; });
    EXPECT_EQ(opened, 2);
    EXPECT_EQ(bare->Panels.get(), bare->gameObject()) << "no panel: the popup itself";
    EXPECT_TRUE(log.Has("no content panel"));
}

TEST(UIButtonTest, RunsTheLastCallbackAndIgnoresClicksWhileBlocked) {
    uikit::Screen s;
    // The batch stays open while the button, overlay, pulse and wrapper are put together, and the
    // delete below ends it before the first frame is stepped.
    engine::World::Batch* batch = new engine::World::Batch;
    auto* b = engine::UIBuilder::CreateButton("Play", s.root(), "PLAY");
    auto* blockImg = engine::UIBuilder::CreateImage("block", b->transform(), {0, 0, 0, 0.6f});
    blockImg->rectTransform()->Stretch();
    auto* pulse = b->gameObject()->AddComponent<X2Anim>();
    pulse->SetValueS(0.1f);
    // Nothing passes the overlay or the pulse to the wrapper, so the checks on both further down
    // also show that it found them from its own object.
    auto* ui = b->gameObject()->AddComponent<UIButton>();
    delete batch;
    s.h.Step();
    std::vector<int> calls;
    // The assertion makes sure that the click reached the button. Without it, an empty list could
    // just mean that the click missed.
    ASSERT_TRUE(engine::ScriptedUI::Click(b));
    s.h.Step();
    EXPECT_TRUE(calls.empty()) << "a click before Register does nothing";

    ui->Register([&] { calls.push_back(1); });
    // Registering again replaces the earlier callback instead of adding to it, so one click gives
    // {2} and not {1, 2}.
    ui->Register([&] { calls.push_back(2); });
    EXPECT_FALSE(blockImg->gameObject()->activeSelf());
    EXPECT_EQ(b->transition, engine::SelectableTransition::None);
    engine::ScriptedUI::Click(b);
    s.h.Step();
    EXPECT_EQ(calls, std::vector<int>{2});

    ui->Block(true);
    EXPECT_TRUE(blockImg->gameObject()->activeSelf());
    EXPECT_FALSE(pulse->enabled);
    // Taken after blocking, since the pulse may have left the scale anywhere in its cycle; the
    // half second below must not move it from there.
    float held = b->transform()->LocalScale().x;
    engine::ScriptedUI::Click(b);
    s.h.AdvanceSeconds(0.5);
    EXPECT_EQ(calls.size(), 1u);
    EXPECT_FLOAT_EQ(b->transform()->LocalScale().x, held) << "the pulse stopped where it was";

    ui->Block(false);
    EXPECT_FALSE(blockImg->gameObject()->activeSelf());
    EXPECT_TRUE(pulse->enabled);
    // Blocking leaves the registered callback in place, so the button works again without another
    // Register.
    engine::ScriptedUI::Click(b);
    s.h.Step();
    EXPECT_EQ(calls, (std::vector<int>{2, 2}));
    // Calling the wrapper directly runs the callback within the call, with no pointer event and no
    // frame needed.
    ui->Click();
    EXPECT_EQ(calls.size(), 3u);
}

namespace {
// Records each operation by the pointer event that triggers it, so the test can compare both order
// and count.
class CountingButton : public ButtonMrk {
public:
    std::vector<std::string> calls;
    void DownClick() override { calls.push_back("down"); }
    void UpClick() override { calls.push_back("up"); }
    // Logged as "enter" because this operation runs when the pointer comes over the item, before
    // any press.
    void Click() override { calls.push_back("enter"); }
};
}  // namespace

TEST(ButtonMrkTest, PointerDownUpAndEnterReachTheThreeOperations) {
    uikit::Screen s;
    auto* img = engine::UIBuilder::CreateImage("Item", s.root(), engine::Color::White());
    img->rectTransform()->SetSize({200, 200});
    auto* btn = img->gameObject()->AddComponent<CountingButton>();
    // The pointer starts away from the item, which the empty list confirms, so the later move to
    // the centre counts as an entry.
    engine::Input::InjectPointerMove({10, 10});
    s.h.Step(2);
    EXPECT_TRUE(btn->calls.empty());
    engine::Vec2 c = engine::ScriptedUI::CenterOf(img->gameObject());
    engine::Input::InjectPointerMove(c);
    s.h.Step(2);
    // Down and up are injected in separate frames. The final list also shows that resting on the
    // item between them adds no second "enter".
    engine::Input::InjectPointerDown(c);
    s.h.Step();
    engine::Input::InjectPointerUp(c);
    s.h.Step();
    EXPECT_EQ(btn->calls, (std::vector<std::string>{"enter", "down", "up"}));
}

TEST(UIKitAssets, SharedPopupAnimationAndKitSpritesLoad) {
    testkit::GameHarness h;
    auto controller = engine::AnimatorController::Load(PopupBuilder::kController);
    ASSERT_TRUE(controller);
    // Pairs a state with the event function that has to fire at the end of its clip.
    struct End {
        const char* state;
        const char* event;
    } ends[] = {{"Open", "disableAnim"}, {"Close", "disablePanel"}};
    for (auto& e : ends) {
        int i = controller->StateIndex(e.state);
        // Must stop the test on failure: a negative index cast to size_t would read far outside
        // the states.
        ASSERT_GE(i, 0) << e.state;
        auto& clip = controller->states[size_t(i)].clip;
        ASSERT_TRUE(clip) << e.state;
        ASSERT_FALSE(clip->events.empty()) << e.state;
        EXPECT_EQ(clip->events.back().function, e.event);
        EXPECT_FLOAT_EQ(clip->events.back().time, clip->length) << "the end event closes the clip";
        // A looping clip would reach its end event again and again.
        EXPECT_FALSE(clip->loop);
    }
    EXPECT_EQ(controller->defaultState, "Open");
    auto& open = controller->states[size_t(controller->StateIndex("Open"))];
    // Asserted rather than expected, because the next lines read element 0.
    ASSERT_EQ(open.transitions.size(), 1u);
    EXPECT_EQ(open.transitions[0].trigger, "hide");
    EXPECT_EQ(open.transitions[0].to, "Close");

    // A sprite that cannot be loaded shows up as the placeholder. Each path is checked with an
    // expectation, so one run names every missing image.
    for (const char* path :
         {"ui/PopupFrame", "ui/PopupTitle",  "ui/ButtonGreen",  "ui/ButtonOrange", "ui/ButtonClose", "ui/IconCoin",
          "ui/IconGem",    "ui/IconHealth",  "ui/IconShield",   "ui/IconAttack",   "ui/IconVideo",   "ui/Spinner",
          "ui/ListRow",    "ui/ScrollTrack", "ui/ScrollHandle", "ui/Dot",          "ui/DotActive",   "ui/Star",
          "ui/Glow",       "ui/TalkBox",     "ui/HandUp",       "ui/HandDown"})
        EXPECT_FALSE(engine::Sprite::Load(path)->IsPlaceholder()) << path;
}
