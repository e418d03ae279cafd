// The stepped list, the clamped container with its custom bar and press effect, and the wide-screen fit.
#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Text.h"
#include "game/shell/core/BadLogic.h"
#include "game/shell/uikit/ScreenFix.h"
#include "game/shell/uikit/ScrollBarEffect.h"
#include "game/shell/uikit/ScrollCustomByMrk.h"
#include "game/shell/uikit/ScrollViewCantro.h"
#include "support/UIKitTestSupport.h"

using namespace game;
using engine::RectTransform;
using engine::UIBuilder;
using engine::Vec2;

namespace {
/// A stepped list of `rows` rows of 100 units under the content's first child, with a scroll bar.
struct SteppedList {
    engine::ScrollRect* view;
    engine::Scrollbar* bar;
    ScrollViewCantro* list;
    RectTransform* content;
    SteppedList(engine::Transform* parent, int rows) {
        // The batch lasts until the constructor returns, so the list already has its container and
        // bar, assigned in the last lines, when the batch ends.
        engine::World::Batch batch;
        auto* frame = UIBuilder::CreateImage("Frame", parent, engine::Color::White(), "ui/PopupFrame");
        frame->rectTransform()->SetSize({680, 460}).SetPosition({0, -20});
        auto* title = UIBuilder::CreateText("Title", frame->transform(), "SELECT LEVEL", 48, engine::TextAnchor::MiddleCenter,
                                            {0.55f, 0.3f, 0.08f, 1});
        title->rectTransform()->SetAnchors({0, 1}, {1, 1}).SetPivot({0.5f, 1}).SetSize({0, 70}).SetPosition({0, -8});
        view = UIBuilder::CreateScrollView("Levels", parent, false, true);
        RectTransform::Of(view)->SetSize({520, 300}).SetPosition({-10, -40});
        content = view->content.get();
        // With 4 rows the content is 700 high in a view of 300, which leaves 400 to scroll: one
        // step of 100 for each row. With 0 rows it is exactly as high as the view and nothing can
        // move.
        content->SetSize({0, 100.f * float(rows) + 300});  // the view's height more than the rows' travel
        auto* column = UIBuilder::CreateRect("Rows", content->transform());
        column->SetAnchors({0, 1}, {1, 1}).SetPivot({0.5f, 1}).SetSize({0, 100.f * float(rows)}).SetPosition({0, 0});
        for (int i = 0; i < rows; ++i) {
            // Rows repeat every 100 units but are 86 high and start 7 down, leaving a gap of 7
            // above and below. Row 1, for example, spans -107 to -193. The width of -40 insets the
            // row from its column.
            auto* row =
                UIBuilder::CreateImage("Row" + std::to_string(i), column->transform(), engine::Color::White(), "ui/ListRow");
            row->rectTransform()
                ->SetAnchors({0, 1}, {1, 1})
                .SetPivot({0.5f, 1})
                .SetSize({-40, 86})
                .SetPosition({0, -100.f * float(i) - 7});
            auto* t = UIBuilder::CreateText("Label", row->transform(), "Level " + std::to_string(i + 1), 40,
                                            engine::TextAnchor::MiddleLeft, {0.2f, 0.25f, 0.35f, 1});
            t->rectTransform()->Stretch({40, 0}, {0, 0});
            // Row i lights i % 3 + 1 stars, so rows 0 to 3 show 1, 2, 3 and 1.
            for (int k = 0; k < 3; ++k) {
                auto* star = UIBuilder::CreateImage("Star", row->transform(),
                                                    k <= i % 3 ? engine::Color::White() : engine::Color{0.3f, 0.3f, 0.35f, 0.5f},
                                                    "ui/Star");
                // Placed from the row's right edge: stars 0, 1 and 2 sit at -158, -94 and -30,
                // which keeps the lit ones to the left.
                star->rectTransform()->Place({1, 0.5f}, {-30.f - 64.f * float(2 - k), 0}, {60, 60});
            }
        }
        bar = UIBuilder::CreateScrollbar("Bar", parent);
        RectTransform::Of(bar)->SetSize({24, 300}).SetPosition({285, -40});
        // The bar counts down the list: turned over, a bottom-to-top bar reads from the top.
        bar->transform()->SetLocalRotation(180);
        list = view->gameObject()->AddComponent<ScrollViewCantro>();
        list->container = content;
        list->scrollBar = bar;
    }
    // The scroll position: 0 at the top of the list, growing as it moves down.
    float Y() const { return content->anchoredPosition.y; }
};
}  // namespace

TEST(SteppedList, SnapsToTheNearestStepWhenReleasedAndStaysInBounds) {
    uikit::Screen s;
    SteppedList sl(s.root(), 4);
    s.h.Step();
    // Four rows give five resting positions, 0 to 400 in steps of 100, and the bar's handle takes
    // one fifth of its track.
    EXPECT_EQ(sl.list->numberSteps, 5);
    EXPECT_FLOAT_EQ(sl.list->max, 400);
    EXPECT_FLOAT_EQ(sl.bar->size(), 0.2f);

    // Where the content is let go and where it must come to rest. A release at 250, midway between
    // two steps, goes up to 300, while 240 goes back to 200.
    struct Case {
        float released, settles;
    } cases[] = {{260, 300}, {240, 200}, {250, 300}, {40, 40}, {380, 400}};
    for (auto& c : cases) {
        // The position is written directly, as a drag would leave it, and the two calls then tell
        // the list of the drag and its end.
        sl.content->anchoredPosition = {0, c.released};
        sl.list->OnDrag();
        sl.list->EndDrag();
        s.h.AdvanceSeconds(0.7);  // a snap covers at most half a step at 100 units a second
        EXPECT_FLOAT_EQ(sl.Y(), c.settles) << "released at " << c.released;
        // The bar reads the position as a share of the full travel, so 300 of 400 gives 0.75.
        EXPECT_NEAR(sl.bar->value(), c.settles / 400, 1e-6f);
    }

    // No drag or release is reported here: a plain frame has to bring a position beyond either end
    // back to the bound.
    sl.content->anchoredPosition = {0, 520};
    s.h.Step();
    EXPECT_FLOAT_EQ(sl.Y(), 400) << "held at the last step";
    sl.content->anchoredPosition = {0, -30};
    s.h.Step();
    EXPECT_FLOAT_EQ(sl.Y(), 0);

    // A snap counts game time: it stands still while paused, and a new drag stops it.
    sl.content->anchoredPosition = {0, 160};
    BadLogic::PAUSE();
    s.h.Step();
    sl.list->EndDrag();
    // The snap from 160 to 200 needs 0.4 s, so half a second would finish it if the pause did not
    // hold it.
    s.h.AdvanceSeconds(0.5);
    EXPECT_FLOAT_EQ(sl.Y(), 160);
    BadLogic::UNPAUSE();
    // About 20 of the 40 units are covered in this time, so the drag catches the snap halfway,
    // strictly between 160 and 200.
    s.h.AdvanceSeconds(0.2);
    sl.list->OnDrag();
    float stopped = sl.Y();
    s.h.AdvanceSeconds(0.5);
    EXPECT_GT(stopped, 160);
    EXPECT_LT(stopped, 200);
    EXPECT_FLOAT_EQ(sl.Y(), stopped);

    sl.content->anchoredPosition = {0, 100};
    s.h.Step();
    s.Snapshot("scroll_view");
}

// Zero rows leave one step and a maximum of 0. Any offset lies out of bounds and returns to 0, and
// the bar's value, a share of no travel at all, must still be 0.
TEST(SteppedList, AListOfOneStepCannotScroll) {
    uikit::Screen s;
    SteppedList sl(s.root(), 0);
    s.h.Step();
    EXPECT_EQ(sl.list->numberSteps, 1);
    EXPECT_FLOAT_EQ(sl.list->max, 0);
    sl.content->anchoredPosition = {0, 80};
    sl.list->EndDrag();
    s.h.AdvanceSeconds(1);
    EXPECT_NEAR(sl.Y(), 0, 1e-3f);
    EXPECT_FLOAT_EQ(sl.bar->value(), 0) << "a number, not a division by zero";
}

TEST(ClampedScroll, RatioFollowsTheContentAndTheCustomBarFollowsWhilePressed) {
    uikit::Screen s;
    auto* view = UIBuilder::CreateRect("Heroes", s.root());
    auto* content = UIBuilder::CreateRect("Content", view->transform());
    auto* limit = view->gameObject()->AddComponent<ScrollViewLimit>();
    limit->rectContainer = content;
    limit->min = -600;
    limit->max = 0;
    limit->bY = false;
    auto* handle = UIBuilder::CreateImage("Handle", s.root(), engine::Color::White(), "ui/ScrollHandle");
    auto* bar = handle->gameObject()->AddComponent<ScrollBarCustomByMrk>();
    bar->content = handle->rectTransform();
    bar->min = 0;
    bar->max = 300;
    // The link is handed only the bar, and it shares the view's object with the limit whose ratio
    // moves the handle.
    auto* link = view->gameObject()->AddComponent<ScrollCustomByMrk>();
    link->scrollBar = bar;
    auto* effect = handle->gameObject()->AddComponent<ScrollBarEffect>();
    s.h.Step();
    EXPECT_FLOAT_EQ(limit->x, -600);

    // The ratio grows from 0 at the maximum to 1 at the minimum: -150 of -600 gives 0.25 and puts
    // the handle at 75 of 300. Positions past either bound are first held there, so -900 becomes
    // -600 with a ratio of 1.
    struct Case {
        float at, held, ratio;
    } cases[] = {{-150, -150, 0.25f}, {-900, -600, 1}, {120, 0, 0}};
    // One press covers all the cases, since the handle follows the content only between this call
    // and PointerUp.
    link->PointerDown();
    for (auto& c : cases) {
        content->anchoredPosition.x = c.at;
        s.h.Step();
        EXPECT_FLOAT_EQ(content->anchoredPosition.x, c.held);
        EXPECT_FLOAT_EQ(limit->ratio, c.ratio);
        EXPECT_FLOAT_EQ(handle->rectTransform()->anchoredPosition.x, 300 * c.ratio);
    }
    link->PointerUp();
    // The ratio goes on following the content after the release. The handle stays at 0, where the
    // last case left it, instead of moving to 150.
    content->anchoredPosition.x = -300;
    s.h.Step();
    EXPECT_FLOAT_EQ(limit->ratio, 0.5f);
    EXPECT_FLOAT_EQ(handle->rectTransform()->anchoredPosition.x, 0) << "the handle follows only while pressed";

    // Both values are saved before the press, so the release can be checked to restore them
    // exactly, with no drift left from the shift of 2 or the stretch of 0.05.
    Vec2 pos = handle->rectTransform()->anchoredPosition, scale = handle->transform()->LocalScale();
    effect->PointerDown();
    EXPECT_EQ(handle->rectTransform()->anchoredPosition, pos - Vec2(0, 2));
    EXPECT_FLOAT_EQ(handle->transform()->LocalScale().y, scale.y + 0.05f);
    effect->PointerUp();
    EXPECT_EQ(handle->rectTransform()->anchoredPosition, pos);
    EXPECT_EQ(handle->transform()->LocalScale(), scale);

    limit->min = limit->max = 0;  // no bounds at all: the ratio stays a number
    // Start is called by hand to take up the changed bounds. Their range is now zero, which would
    // make a plain ratio 0 / 0.
    limit->Start();
    s.h.Step();
    EXPECT_FLOAT_EQ(limit->ratio, 0);
}

TEST(ScreenFixTest, WideScreensShrinkBothPanels) {
    // Width over height is 2.4, 2.2, about 2.08 and about 1.78. The wider the screen, the smaller
    // the panels; only the widest case scales the two axes differently, and the last leaves them
    // at full size.
    struct Case {
        int w, hgt;
        Vec2 scale;
    } cases[] = {{1200, 500, {0.9f, 0.85f}}, {1100, 500, {0.93f, 0.93f}}, {1000, 480, {0.95f, 0.95f}}, {960, 540, {1, 1}}};
    for (auto& c : cases) {
        uikit::Screen s(c.w, c.hgt);
        engine::GameObject::Create("Main Camera")->AddComponent<engine::Camera>();
        auto* a = UIBuilder::CreateRect("Char", s.root());
        auto* b = UIBuilder::CreateRect("Bottom", s.root());
        auto* fix = engine::GameObject::Create("Fit");
        {
            // Both panels must be assigned before the batch ends, as the scales are checked right
            // after it without stepping a frame.
            engine::World::Batch batch;
            auto* f = fix->AddComponent<ScreenFix>();
            f->rectChar = a->transform();
            f->rectBottom = b->transform();
        }
        EXPECT_EQ(a->transform()->LocalScale(), c.scale) << c.w << "x" << c.hgt;
        EXPECT_EQ(b->transform()->LocalScale(), c.scale) << c.w << "x" << c.hgt;
    }
}
