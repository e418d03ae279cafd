// The VIP screen over the menu: the progress, the hint and the cards read the tables for the saved counted gems,
// the top tier hides what lies beyond it, and closing unloads the screen.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "game/economy/VipContainer.h"
#include "game/economy/VipMemberData.h"
#include "game/economy/VipWidgets.h"
#include "game/screens/vip/VipScreen.h"
#include "game/shell/saved/GameData.h"
#include "game/shell/scenes/Manager.h"
#include "support/UIKitTestSupport.h"

using namespace game;

namespace {
struct Screen {
    uikit::Screen s;
    explicit Screen(int totalGems, int width = 1280, int height = 720) : s(width, height) {
        VipScreen::Register();
        Manager::Instance();
        GameData::SetTotalGem(totalGems);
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
