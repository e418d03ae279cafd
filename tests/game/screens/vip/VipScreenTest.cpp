// The VIP screen over the menu: the progress, the hint and the cards read the tables for the saved counted gems,
// the top tier hides what lies beyond it, the row of cards slides sideways under the finger with its bar, the
// bot drags it once, and closing unloads the screen.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/economy/VipContainer.h"
#include "game/economy/VipMemberData.h"
#include "game/economy/VipWidgets.h"
#include "game/fighters/control/AutoPlay.h"
#include "game/screens/vip/VipScreen.h"
#include "game/shell/saved/GameData.h"
#include "game/shell/scenes/Manager.h"
#include "game/shell/uikit/ScrollViewLimit.h"
#include "support/UIKitTestSupport.h"

using namespace game;

namespace {
struct Screen {
    uikit::Screen s;
    explicit Screen(int totalGems, int width = 1280, int height = 720) : s(width, height) {
        VipScreen::Register();
        Manager::Instance();
        GameData::SetTotalGem(totalGems);
        // The tier's unlock popup was seen before (with the game's templates loaded it would cover the screen).
        GameData::SetUserVip(VipMemberData::TierFor(float(totalGems)));
        VipMemberData::SetVipUnlock(true);
        engine::GameObject::Create("Keeper")->AddComponent<VipContainer>();
        VipContainer::ShowScene();
        s.h.AdvanceSeconds(0.2);
    }
    template <class T>
    static T* One() {
        auto all = engine::FindObjectsOfType<T>(true);
        return all.empty() ? nullptr : all.front();
    }
};

/// The row of cards as the player sees it: the list's window, the sliding row, the bar's handle, screen pixels.
struct Row {
    ScrollCustomByMrk* link = nullptr;
    ScrollViewLimit* limit = nullptr;
    ScrollBarCustomByMrk* bar = nullptr;
    engine::RectTransform *window = nullptr, *row = nullptr, *handle = nullptr;
    explicit Row(VipScreen* screen) {
        link = screen ? screen->cards.get() : nullptr;
        if (!link) return;
        limit = link->gameObject()->GetComponent<ScrollViewLimit>();
        bar = link->scrollBar.get();
        window = engine::RectTransform::Of(link);
        row = limit ? limit->rectContainer.get() : nullptr;
        handle = bar ? bar->content.get() : nullptr;
    }
    bool Ok() const { return limit && bar && window && row && handle; }
    float X() const { return row->anchoredPosition.x; }
    float HandleX() const { return handle->anchoredPosition.x; }
    engine::Rect Card(int id) const {
        auto* card = row->transform()->Find("VIP" + std::to_string(id));
        return card ? engine::RectTransform::Of(card->gameObject())->ScreenRect() : engine::Rect{};
    }
};

float Right(const engine::Rect& r) { return r.x + r.w; }
float Top(const engine::Rect& r) { return r.y + r.h; }

/// Process-wide bot flag, put back however the test ends.
struct BotOn {
    BotOn() { AutoPlay::bEnabled = true; }
    ~BotOn() { AutoPlay::bEnabled = false; }
};

/// Process-wide time scale, put back to 1 however the test ends.
struct TimeScale {
    explicit TimeScale(float s) { engine::Time::timeScale = s; }
    ~TimeScale() { engine::Time::timeScale = 1; }
};
}  // namespace

TEST(VipScreen, ShowsTheTiersFiguresAndClosesItself) {
    Screen v(2000);
    auto* member = Screen::One<MemberInApp>();
    ASSERT_TRUE(member);
    EXPECT_FALSE(Manager::IsWaiting()) << "the screen hides the waiting overlay once shown";
    EXPECT_EQ(member->textProcess->text, "( 2000/7000 )");
    EXPECT_EQ(member->textBuy->text, "BUY 5000");
    EXPECT_EQ(member->textVip->text, "VIP3");
    EXPECT_TRUE(member->rectInfo->activeSelf());
    EXPECT_EQ(Screen::One<DailyVip>()->textSub->text, "to increase reward's value 2.5 times");
    auto cards = engine::FindObjectsOfType<VipMember>(true);
    ASSERT_EQ(cards.size(), 5u);
    for (auto* card : cards) {
        EXPECT_EQ(card->textSub->text, VipMemberData::CardText(card->id));
        EXPECT_EQ(card->textBuy->text, "BUY " + std::to_string(VipMemberData::VipRange[size_t(card->id)]));
    }
    v.s.Snapshot("vip_screen_1280x720");
    auto* screen = Screen::One<VipScreen>();
    ASSERT_TRUE(screen);
    screen->btnClose->Click();
    v.s.h.AdvanceSeconds(0.2);
    EXPECT_EQ(Screen::One<VipScreen>(), nullptr) << "closing unloads the screen";
}

TEST(VipScreen, TheTopTierHidesWhatLiesBeyond) {
    Screen v(45000, 1920, 1080);
    auto* member = Screen::One<MemberInApp>();
    ASSERT_TRUE(member);
    EXPECT_FALSE(member->rectInfo->activeSelf());
    EXPECT_EQ(member->imgStart->sprite, member->imgEnd->sprite);
    EXPECT_FLOAT_EQ(member->imgFill->fillAmount, 1);
    EXPECT_FALSE(Screen::One<DailyVip>()->rectVip->activeSelf());
    v.s.Snapshot("vip_screen_1920x1080_top");
}

TEST(VipScreen, TheCardsSlideSidewaysHeldAtBothEndsAndTheBarFollowsWhileDown) {
    Screen v(2000);
    Row r(Screen::One<VipScreen>());
    ASSERT_TRUE(r.Ok());
    const engine::Rect window = r.window->ScreenRect();
    ASSERT_GT(Right(r.Card(5)), Right(window)) << "the row is wider than its window, so there is something to drag";
    EXPECT_NEAR(r.Card(1).x, window.x + 8, 8) << "at rest the first card sits at the left edge";

    // Down on a card and dragged left a little at a time: the row follows the finger and so does the handle.
    using engine::Input;
    const engine::Vec2 from = r.window->ScreenCenter();
    Input::InjectPointerMove(from);
    Input::InjectPointerDown(from);
    v.s.h.Step();
    float lastX = r.X();
    for (int i = 1; i <= 3; ++i) {
        Input::InjectPointerMove(from - engine::Vec2{40.f * float(i), 0});
        v.s.h.Step();
        EXPECT_LT(r.X(), lastX) << "move " << i;
        lastX = r.X();
        EXPECT_GT(r.limit->ratio, 0);
        EXPECT_LT(r.limit->ratio, 1);
        EXPECT_NEAR(r.HandleX(), r.bar->max * r.limit->ratio, 1e-3f) << "the handle follows while the finger is down";
    }
    // On past the far end: the row holds with the last card at the right edge, the handle at its end.
    Input::InjectPointerMove(from - engine::Vec2{window.w, 0});
    v.s.h.Step(2);
    EXPECT_FLOAT_EQ(r.X(), r.limit->min);
    EXPECT_FLOAT_EQ(r.limit->ratio, 1);
    EXPECT_FLOAT_EQ(r.HandleX(), r.bar->max);
    EXPECT_NEAR(Right(r.Card(5)), Right(window) - 8, 8) << "no empty space is dragged into view";
    v.s.Snapshot("vip_screen_1280x720_far_end");

    // Back right, past the start, and let go there: held at the first card, the handle back at its start.
    Input::InjectPointerMove(from + engine::Vec2{window.w, 0});
    v.s.h.Step(2);
    EXPECT_FLOAT_EQ(r.X(), r.limit->max);
    EXPECT_FLOAT_EQ(r.HandleX(), 0);
    Input::InjectPointerMove(from - engine::Vec2{window.w / 8, 0});
    v.s.h.Step();
    const float released = r.HandleX();
    EXPECT_GT(released, 0);
    Input::InjectPointerUp(from - engine::Vec2{window.w / 8, 0});
    v.s.h.Step();
    EXPECT_FALSE(r.link->bDragging);
    // Let go, the handle stays where the finger left it even when the row is moved from elsewhere.
    r.row->anchoredPosition.x = r.limit->min;
    v.s.h.Step(3);
    EXPECT_FLOAT_EQ(r.limit->ratio, 1);
    EXPECT_FLOAT_EQ(r.HandleX(), released);
}

TEST(VipScreen, ReadsWellOnWideNarrowAndTallWindows) {
    struct Case {
        int w, h;
        const char* name;
    } cases[] = {{1280, 720, "vip_screen_1280x720_row"}, {1920, 1080, "vip_screen_1920x1080"},
                 {2400, 1080, "vip_screen_2400x1080"},   {1080, 1350, "vip_screen_1080x1350"},
                 {720, 1280, "vip_screen_720x1280"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Screen v(2000, c.w, c.h);
        Row r(Screen::One<VipScreen>());
        ASSERT_TRUE(r.Ok());
        const engine::Rect window = r.window->ScreenRect();
        const engine::Rect track = engine::RectTransform::Of(r.bar)->ScreenRect();
        const engine::Rect hint = Screen::One<DailyVip>()->textSub->rectTransform()->ScreenRect();
        const engine::Rect screen{0, 0, float(c.w), float(c.h)};
        for (const engine::Rect& part : {window, track, hint}) {
            EXPECT_GE(part.x, screen.x);
            EXPECT_LE(Right(part), Right(screen));
            EXPECT_GE(part.y, screen.y);
            EXPECT_LE(Top(part), Top(screen));
        }
        EXPECT_LE(Top(window), hint.y) << "the cards keep clear of the hint above them";
        EXPECT_LT(Top(track), window.y) << "the bar sits under the cards";
        for (auto* card : engine::FindObjectsOfType<VipMember>(true)) {
            auto* perks = card->textSub.get();
            const engine::Rect box = perks->rectTransform()->ScreenRect();
            EXPECT_LE(perks->CurrentLayout().Height(), box.h + 0.5f) << "VIP " << card->id << "'s perks fit their box";
            EXPECT_LE(Top(engine::RectTransform::Of(card->textBuy->transform()->Parent()->gameObject())->ScreenRect()), box.y)
                << "VIP " << card->id << "'s buy button keeps under the perks";
        }
        v.s.Snapshot(c.name);
    }
}

TEST(VipScreen, TheBotDragsTheCardsToTheFarEndOnceThenCloses) {
    // The bot counts real time: a paused or slowed game changes nothing.
    for (float scale : {1.f, 0.5f, 0.f}) {
        SCOPED_TRACE(scale);
        BotOn bot;
        TimeScale paced(scale);
        Screen v(2000);
        Row r(Screen::One<VipScreen>());
        ASSERT_TRUE(r.Ok());
        v.s.h.AdvanceSeconds(0.3);
        EXPECT_FLOAT_EQ(r.X(), r.limit->min);
        EXPECT_FLOAT_EQ(r.HandleX(), r.bar->max) << "the handle followed the bot's finger";
        EXPECT_FALSE(r.link->bDragging) << "the bot let go";
        v.s.h.AdvanceSeconds(0.5);
        EXPECT_EQ(Screen::One<VipScreen>(), nullptr) << "the bot closes the screen after its look";
    }
}
