// The hero cards' page dots and lights on the real screen: the focused card's dot follows the paging both ways
// (wrapping too), the focus light moves behind the focused card and the select light stays behind the selection;
// the screen reads well at two sizes. The hero list's dot follows its paging buttons.
#include <gtest/gtest.h>

#include "game/economy/VipMemberData.h"
#include "game/screens/heroes/CardSelectCharacter.h"
#include "game/screens/heroes/CardSelectCharacterManager.h"
#include "game/screens/heroes/HeroList.h"
#include "game/shell/saved/CharacterData.h"
#include "game/shell/saved/GameData.h"
#include "support/LayoutCheck.h"
#include "support/HeroCardsKit.h"
#include "support/ShellGame.h"

using namespace game;
using shelltest::Cards;
using shelltest::OpenCards;
using shelltest::ShellGame;

namespace {
/// Presses a real paging button and waits for the row to settle.
void Press(ShellGame& g, const char* button) {
    g.Click(ShellGame::Find(button));
    for (int f = 0; f < 1200 && (Cards()->blocked || Cards()->bNonControl); ++f) g.s.h.Step();
    g.s.h.Step(20);
}

/// The indexes of the dots whose marker shows.
std::vector<int> Marked() {
    std::vector<int> on;
    auto& dots = Cards()->statusBar->statusDots;
    for (size_t k = 0; k < dots.size(); ++k)
        if (dots[k]->rectActive->activeSelf()) on.push_back(int(k));
    return on;
}

engine::Transform* CardOfHero(int index) {
    auto* card = Cards()->CardOf(index);
    return card ? card->transform() : nullptr;
}
}  // namespace

TEST(HeroCardsDots, TheDotAndTheFocusLightFollowThePagingTheSelectLightStays) {
    ShellGame g;
    CharacterData::SetCharacterUnlock("C3");
    CharacterData::SetCurrentCharacterID("C3");
    OpenCards(g);
    ASSERT_TRUE(Cards()->statusBar && Cards()->effectLights);
    ASSERT_EQ(Cards()->statusBar->statusDots.size(), Cards()->listCard.size());
    EXPECT_EQ(Marked(), std::vector<int>{2});
    auto* focus = Cards()->effectLights->lightFocus.get();
    auto* select = Cards()->effectLights->lightSelect.get();
    EXPECT_TRUE(focus->gameObject()->activeInHierarchy());
    EXPECT_EQ(focus->transform()->Parent(), CardOfHero(2));
    EXPECT_EQ(select->transform()->Parent(), CardOfHero(2));

    Press(g, "BtnCardsNext");
    EXPECT_EQ(Marked(), std::vector<int>{3});
    EXPECT_EQ(focus->transform()->Parent(), CardOfHero(3));
    EXPECT_EQ(select->transform()->Parent(), CardOfHero(2)) << "the selection has not changed";
    Press(g, "BtnCardsPrev");
    Press(g, "BtnCardsPrev");
    Press(g, "BtnCardsPrev");
    EXPECT_EQ(Marked(), std::vector<int>{0});
    Press(g, "BtnCardsPrev");  // wraps to the last hero
    const int last = int(Cards()->listCard.size()) - 1;
    EXPECT_EQ(Marked(), std::vector<int>{last});
    EXPECT_EQ(focus->transform()->Parent(), CardOfHero(last));
    // The focus light pulses while the row stands still.
    auto* image = focus->img.get();
    float lo = 1, hi = 0;
    for (int f = 0; f < 150; ++f) {
        g.s.h.Step();
        lo = std::min(lo, image->color.a);
        hi = std::max(hi, image->color.a);
    }
    EXPECT_LT(lo, 0.05f);
    EXPECT_GT(hi, 0.3f);
}

TEST(HeroCardsDots, TheCardsScreenReadsWellAtBothSizes) {
    for (auto [w, h] : {std::pair{1280, 720}, std::pair{1920, 1080}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        ShellGame g(w, h);
        OpenCards(g);
        std::string problems;
        for (auto& p : testkit::LayoutProblems({float(w), float(h)}))
            // The side cards of the row slide past the window's edges behind its mask by design.
            if (p.find("HeroCards") != std::string::npos && p.find("/Row/Cards/") == std::string::npos) problems += p + "\n";
        EXPECT_EQ(problems, "");
        // The dots lie between the focused card and the paging buttons, inside the window.
        auto dots = engine::RectTransform::Of(Cards()->statusBar.get())->ScreenRect();
        auto card = engine::RectTransform::Of(Cards()->listCard[0].get())->ScreenRect();
        auto next = engine::RectTransform::Of(ShellGame::Find("BtnCardsNext"))->ScreenRect();
        EXPECT_GE(dots.x, 0);
        EXPECT_LE(dots.x + dots.w, float(w));
        EXPECT_LE(dots.y + dots.h, card.y + 1);  // screen y grows upward
        EXPECT_GE(dots.y, next.y + next.h - 1);
        g.s.Snapshot("hero_cards_dots_" + std::to_string(w) + "x" + std::to_string(h));
    }
}

TEST(HeroListDots, TheDotFollowsThePagingButtonsAndWrapsAtBothSizes) {
    for (auto [w, h] : {std::pair{1280, 720}, std::pair{1920, 1080}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        ShellGame g(w, h);
        g.LaunchToQuietMenu();
        g.Click(ShellGame::Find("BtnHeroes"));
        g.Click(ShellGame::Find("BtnList"));
        g.s.h.AdvanceSeconds(1);
        auto* list = SelectHeroManager::Instance();
        ASSERT_TRUE(list && list->statusBar);
        auto marked = [&] {
            std::vector<int> on;
            for (size_t k = 0; k < list->statusBar->statusDots.size(); ++k)
                if (list->statusBar->statusDots[k]->rectActive->activeSelf()) on.push_back(int(k));
            return on;
        };
        EXPECT_EQ(marked(), std::vector<int>{0});
        auto press = [&](const char* name) {
            g.Click(ShellGame::Find(name));
            g.s.h.AdvanceSeconds(1.5);
        };
        press("BtnListNext");
        press("BtnListNext");
        EXPECT_EQ(marked(), std::vector<int>{2});
        press("BtnListPrev");
        press("BtnListPrev");
        press("BtnListPrev");
        EXPECT_EQ(marked(), std::vector<int>{list->numberBtn - 1});
        std::string problems;
        for (auto& p : testkit::LayoutProblems({float(w), float(h)}))
            // The waiting slots of the strip stack out of sight behind its mask by design.
            if (p.find("HeroList") != std::string::npos && p.find("/Strip/") == std::string::npos) problems += p + "\n";
        EXPECT_EQ(problems, "");
        g.s.Snapshot("hero_list_dots_" + std::to_string(w) + "x" + std::to_string(h));
    }
}
