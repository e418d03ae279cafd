// Controls: slider values and notification, toggles, text field editing, scroll views with stepping and scrollbars.
#include <gtest/gtest.h>

#include <cmath>

#include "UITestScene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

using namespace engine;

// Drives sliders, toggles, text fields, scroll views and scrollbars through setters and simulated
// input, and checks their values, their visuals and the listener calls that result. Each test
// builds its own uitest::Scene and creates controls through UIBuilder; callbacks are collected in
// vectors so that their number and order can be compared. Injected input is given a frame before
// its effect is checked, while setters and step methods are checked straight after the call. The
// scroll view tests share List, which ties a ScrollRect to a Scrollbar so that moving either one
// moves the other.
TEST(UISlider, ValuesClampRoundAndNotifyOnlyWhenAsked) {
    uitest::Scene s;
    Slider* sl = UIBuilder::CreateSlider("Volume", s.root(), 0, 10, 2);
    std::vector<float> heard;
    sl->onValueChanged.AddListener([&](float v) { heard.push_back(v); });

    sl->SetValueWithoutNotify(4);
    EXPECT_EQ(sl->value(), 4);
    EXPECT_TRUE(heard.empty());
    EXPECT_FLOAT_EQ(sl->fillRect->anchorMax.x, 0.4f) << "the fill follows even without a notification";
    EXPECT_FLOAT_EQ(sl->handleRect->anchorMin.x, 0.4f);

    sl->SetValue(7.5f);
    sl->SetValue(7.5f);  // no change, no call
    sl->SetValue(99);
    // 99 is clamped before the listener is called, so it hears 10 and not the raw argument.
    EXPECT_EQ(heard, (std::vector<float>{7.5f, 10}));

    sl->wholeNumbers = true;
    sl->SetValue(3.4f);
    EXPECT_EQ(sl->value(), 3);
    sl->minValue = sl->maxValue = 5;  // an empty range
    // The range changed without another SetValue, yet the old 3 already reads as 5. The normalized
    // value would be 0 / 0 here and is given as 0 instead.
    EXPECT_EQ(sl->value(), 5);
    EXPECT_EQ(sl->normalizedValue(), 0);
}

TEST(UISlider, PointerSetsTheValueAlongTheHandleArea) {
    uitest::Scene s(1920, 1080);
    Slider* sl = UIBuilder::CreateSlider("Volume", s.root(), 0, 100, 0, true);
    std::vector<float> heard;
    sl->onValueChanged.AddListener([&](float v) { heard.push_back(v); });
    // The handle slides over 360 of the 400 units, from x = 960 - 180 on screen.
    Input::InjectPointerDown({960 - 180 + 270, 540});
    s.Frame();
    // 270 of the 360 units is three quarters of the way, which is 75 in a range of 0 to 100.
    EXPECT_EQ(sl->value(), 75);
    Input::InjectPointerMove({5000, 540});  // dragged far past the end
    s.Frame();
    EXPECT_EQ(sl->value(), 100);
    Input::InjectPointerUp({5000, 540});
    s.Frame();
    // The release at the same point adds no third call.
    EXPECT_EQ(heard, (std::vector<float>{75, 100}));

    sl->interactable = false;
    // A press at the left end would set 0 if the slider still took input.
    Input::InjectPointerDown({960 - 180, 540});
    Input::InjectPointerUp({960 - 180, 540});
    s.Frame();
    EXPECT_EQ(sl->value(), 100);
}

TEST(UIToggle, ClicksFlipItAndTheCheckMarkFollows) {
    uitest::Scene s;
    Toggle* t = UIBuilder::CreateToggle("Sound", s.root(), "Sound", true);
    std::vector<bool> heard;
    t->onValueChanged.AddListener([&](bool on) { heard.push_back(on); });
    s.Click(t);
    EXPECT_FALSE(t->isOn());
    EXPECT_EQ(t->graphic->visibility, 0);
    t->SetIsOnWithoutNotify(true);
    EXPECT_EQ(t->graphic->visibility, 1);
    s.Click(t);
    // One entry for each click. Both turn the toggle off, because the silent set in between
    // switched it back on without a call.
    EXPECT_EQ(heard, (std::vector<bool>{false, false}));
}

TEST(UIInputField, TypingAtTheCaretWithinTheLimitAndEndingTheEdit) {
    uitest::Scene s;
    InputField* f = UIBuilder::CreateInputField("Name", s.root(), "Your name");
    Button* ok = UIBuilder::CreateButton("OK", s.root(), "OK");
    // Moved away from the field so that each click lands on the control it is meant for.
    RectTransform::Of(ok)->SetPosition({0, -300});
    f->characterLimit = 8;
    std::vector<std::string> changed, ended;
    f->onValueChanged.AddListener([&](const std::string& v) { changed.push_back(v); });
    f->onEndEdit.AddListener([&](const std::string& v) { ended.push_back(v); });

    Input::InjectText("ignored");  // not focused yet
    s.Frame();
    EXPECT_EQ(f->text(), "");
    EXPECT_EQ(f->placeholder->visibility, 1);

    s.Click(f);
    ASSERT_TRUE(f->isFocused());
    Input::InjectText("héllo");
    Input::InjectText(" world");  // cut at the limit
    s.Frame();
    // The limit and the caret count characters, not bytes: "héllo wo" is 8 characters but 9 bytes
    // in UTF-8.
    EXPECT_EQ(f->text(), "héllo wo");
    EXPECT_EQ(f->caretPosition(), 8);
    EXPECT_EQ(f->textComponent->text, "héllo wo");
    EXPECT_EQ(f->placeholder->visibility, 0);

    Input::PressKey("Backspace");
    s.Frame();
    Input::PressKey("Home");
    s.Frame();
    Input::PressKey("Right");
    s.Frame();
    Input::PressKey("Right");
    s.Frame();
    // Home and two Rights put the caret at 2, just after the é. Backspace leaves "hllo w" with the
    // caret at 1, and the "e" queued in the same frame goes in there, giving "hello w" and caret
    // 2.
    Input::PressKey("Backspace");  // takes the two-byte é whole
    Input::InjectText("e");
    s.Frame();
    EXPECT_EQ(f->text(), "hello w");
    EXPECT_EQ(f->caretPosition(), 2);
    // One call per edit, each with the whole text. The caret moves add none, and the two edits
    // made in one frame are still reported separately.
    EXPECT_EQ(changed, (std::vector<std::string>{"héllo", "héllo wo", "héllo w", "hllo w", "hello w"}));

    Input::PressKey("Return");
    s.Frame();
    EXPECT_FALSE(f->isFocused());
    EXPECT_EQ(ended, (std::vector<std::string>{"hello w"}));
    Input::InjectText("x");
    s.Frame();
    EXPECT_EQ(f->text(), "hello w") << "no typing once the edit ended";

    // Focus moving away ends an edit too (once).
    s.Click(f);
    // "hello w!" is exactly 8 characters, so this last one still fits the limit.
    Input::InjectText("!");
    s.Frame();
    s.Click(ok);
    EXPECT_FALSE(f->isFocused());
    EXPECT_EQ(ended, (std::vector<std::string>{"hello w", "hello w!"}));
    s.Click(ok);
    // The field has already lost focus, so another click elsewhere ends nothing.
    EXPECT_EQ(ended.size(), 2u);
}

namespace {
/// A vertical list: a 600 x 400 view over 1000 units of content (ten items of 100), with a scrollbar.
struct List {
    ScrollRect* scroll;
    Scrollbar* bar;
    explicit List(uitest::Scene& s, float contentHeight = 1000) {
        scroll = UIBuilder::CreateScrollView("List", s.root(), false, true);
        scroll->content->sizeDelta = {0, contentHeight};
        bar = UIBuilder::CreateScrollbar("Bar", scroll->transform(), ScrollbarDirection::BottomToTop);
        RectTransform::Of(bar)->Place({1, 0.5f}, {0, 0}, {30, 400});
        scroll->SetVerticalScrollbar(bar);
    }
    // How far the content has moved up: 0 at the top, at most the content height minus the view
    // height, which is 1000 - 400 = 600 by default.
    float y() const { return scroll->content->anchoredPosition.y; }
};
}  // namespace

TEST(UIScrollRect, SteppingByItemsAndPagesStopsAtTheEnds) {
    uitest::Scene s;
    List l(s);
    std::vector<Vec2> heard;
    l.scroll->onValueChanged.AddListener([&](Vec2 p) { heard.push_back(p); });
    EXPECT_FLOAT_EQ(l.scroll->verticalNormalizedPosition(), 1) << "a list starts at its top";
    // The handle's size is the visible share of the content, 400 / 1000.
    EXPECT_FLOAT_EQ(l.bar->size(), 0.4f);
    EXPECT_FLOAT_EQ(l.bar->value(), 1);

    l.scroll->StepItems(1, 100);
    EXPECT_FLOAT_EQ(l.y(), 100);
    // The normalized position runs from 1 at the top to 0 at the bottom, so 100 of the 600 units
    // of travel takes 1/6 off.
    EXPECT_NEAR(l.scroll->verticalNormalizedPosition(), 1 - 100.f / 600, 1e-5f);
    EXPECT_NEAR(l.bar->value(), 1 - 100.f / 600, 1e-5f);
    l.scroll->StepPages(1);
    // A page is the height of the view: 100 + 400.
    EXPECT_FLOAT_EQ(l.y(), 500);
    l.scroll->StepItems(20, 100);
    EXPECT_FLOAT_EQ(l.y(), 600) << "clamped at the bottom";
    EXPECT_FLOAT_EQ(l.scroll->verticalNormalizedPosition(), 0);
    l.scroll->StepItems(1, 100);  // already at the end: no move, no call
    l.scroll->StepItems(-2, 100);
    EXPECT_FLOAT_EQ(l.y(), 400);
    // The moves to 100, 500, 600 and 400; the step at the end stop is not counted.
    EXPECT_EQ(heard.size(), 4u);

    l.scroll->SetVerticalNormalizedPosition(1);
    EXPECT_FLOAT_EQ(l.y(), 0);
    l.bar->SetValue(0.5f);  // the scrollbar scrolls the list
    // Half of the 600 units of travel.
    EXPECT_FLOAT_EQ(l.y(), 300);

    // The content shrinks under the view: the next frame pulls it back in.
    l.scroll->content->sizeDelta.y = 500;
    s.Frame();
    // 500 units of content in a 400 view leave 100 of travel, so the old offset of 300 is pulled
    // back to 100.
    EXPECT_FLOAT_EQ(l.y(), 100);
}

TEST(UIScrollRect, ContentThatFitsDoesNotMoveOrDivideByZero) {
    // Content as tall as the view, shorter than it, and empty: the travel is zero or negative, so
    // dividing by it would go wrong.
    for (float height : {400.f, 250.f, 0.f}) {
        uitest::Scene s;
        List l(s, height);
        Vec2 n = l.scroll->normalizedPosition();
        EXPECT_TRUE(std::isfinite(n.x) && std::isfinite(n.y)) << height;
        EXPECT_EQ(n.y, 0) << height;
        l.scroll->StepItems(1, 100);
        l.scroll->StepPages(-3);
        l.scroll->SetVerticalNormalizedPosition(0.5f);
        // A NAN that got into the offset would spread through later arithmetic, so it must leave
        // the position alone.
        l.scroll->StepItems(1, NAN);
        EXPECT_EQ(l.y(), 0) << "content that fits stays at the top, height " << height;
        EXPECT_EQ(l.bar->size(), 1) << height;
        EXPECT_TRUE(std::isfinite(l.bar->value())) << height;
    }
}

TEST(UIScrollRect, DragMovesTheContentClampedAndHorizontalListsStepSideways) {
    uitest::Scene s(1920, 1080);
    List l(s);
    ASSERT_TRUE(ScriptedUI::Drag(l.scroll, {0, 250}));
    s.Frame();
    EXPECT_FLOAT_EQ(l.y(), 250);
    // 250 - 900 would be -650, above the first item.
    ASSERT_TRUE(ScriptedUI::Drag(l.scroll, {0, -900}));
    s.Frame();
    EXPECT_FLOAT_EQ(l.y(), 0) << "dragged past the top: held at it";

    // Dragging the scrollbar's handle down by a third of its travel scrolls a third of the way.
    RectTransform* handle = l.bar->handleRect.get();
    // The handle slides inside its parent and covers bar->size() of it, so with a size of 0.4 the
    // travel is 60% of the parent's height.
    float travel = handle->transform()->Parent()->gameObject()->GetComponent<RectTransform>()->rect().h * (1 - l.bar->size());
    ASSERT_TRUE(ScriptedUI::Drag(handle, {0, -travel / 3}));
    s.Frame();
    EXPECT_NEAR(l.bar->value(), 2.f / 3, 1e-4f);
    // A value of 2/3 is a third of the way down: 600 / 3 = 200.
    EXPECT_NEAR(l.y(), 200, 0.01f);

    ScrollRect* row = UIBuilder::CreateScrollView("Row", s.root(), true, false);
    RectTransform::Of(row)->SetPosition({0, 400});
    row->content->sizeDelta = {1200, 0};
    EXPECT_EQ(row->horizontalNormalizedPosition(), 0);
    row->StepItems(1, 200);
    // Moving right through a row shifts its content left, so the offset is negative, while the
    // normalized position grows from 0 at the left end.
    EXPECT_FLOAT_EQ(row->content->anchoredPosition.x, -200);
    EXPECT_NEAR(row->horizontalNormalizedPosition(), 200.f / 600, 1e-5f);
    ASSERT_TRUE(ScriptedUI::Drag(row, {0, 300}));  // across its only axis: nothing
    s.Frame();
    EXPECT_FLOAT_EQ(row->content->anchoredPosition.x, -200);
    EXPECT_FLOAT_EQ(row->content->anchoredPosition.y, 0);
}

TEST(UIScrollbar, ATopDownBarHasItsZeroAtTheTopAndFollowsThePointerThatWay) {
    uitest::Scene s;
    auto* bar = UIBuilder::CreateScrollbar("Bar", s.root(), ScrollbarDirection::TopToBottom);
    RectTransform::Of(bar)->Place({0.5f, 0.5f}, {0, 0}, {30, 400});
    bar->SetSize(0.25f);
    RectTransform* handle = bar->handleRect.get();
    ASSERT_TRUE(handle);
    bar->SetValueWithoutNotify(0);
    // With a size of 0.25 the handle spans a quarter of the bar: anchors 0.75 to 1 at value 0, and
    // 0 to 0.25 at value 1.
    EXPECT_FLOAT_EQ(handle->anchorMax.y, 1) << "0: the handle at the top";
    EXPECT_FLOAT_EQ(handle->anchorMin.y, 0.75f);
    bar->SetValueWithoutNotify(1);
    EXPECT_FLOAT_EQ(handle->anchorMin.y, 0);
    EXPECT_FLOAT_EQ(handle->anchorMax.y, 0.25f);
    // Dragged from the bottom up to the top, the value runs back to 0.
    std::vector<float> heard;
    bar->onValueChanged.AddListener([&](float v) { heard.push_back(v); });
    s.Frame();
    // 1000 units is more than the whole 400-unit bar, so the drag runs into the end and the value
    // stops at 0.
    ASSERT_TRUE(ScriptedUI::Drag(handle->gameObject(), {0, 1000}, 4));
    s.Frame(8);
    // Without this the loop below would pass on an empty list, with no call having been made.
    ASSERT_FALSE(heard.empty());
    EXPECT_FLOAT_EQ(bar->value(), 0);
    for (size_t i = 1; i < heard.size(); ++i) EXPECT_LE(heard[i], heard[i - 1]) << "the value only falls on the way up";
}
