// The star tutorial on the first campaign win screen: buttons covered until the stars have played and the three
// pages are turned; saved when its scene ends even unfinished; never on a second win screen.
#include <gtest/gtest.h>

#include "app/GameSetup.h"
#include "engine/core/Scene.h"
#include "game/fight/results/UIWin.h"
#include "game/fight/tutorial/TutorialStar.h"
#include "game/shell/core/BadLogic.h"
#include "game/shell/saved/TutorialData.h"
#include "game/shell/uikit/UIButton.h"
#include "support/FighterTestKit.h"

using namespace fighttest;
using namespace game;

namespace {
class StarTutorial : public FightTest {
protected:
    UIWin* Win(int stars) {
        SetupGame(h.world());
        TutorialData::SetbStartTutorial(false);
        engine::SceneManager::LoadScene("Main");
        h.Step(2);
        auto* go = engine::Instantiate(UIWin::kTemplate, nullptr);
        auto* win = go ? go->GetComponent<UIWin>() : nullptr;
        if (win) win->SetUp(stars, 100, 10, nullptr, nullptr);
        h.Step(1);
        return win;
    }
    static bool Blocked(UIButton* b) { return b->block && b->block->activeSelf(); }
};
}  // namespace

TEST_F(StarTutorial, ThreeClicksThenNextIsUncovered) {
    auto* win = Win(3);
    ASSERT_TRUE(win);
    EXPECT_TRUE(TutorialStar::Running());
    EXPECT_TRUE(Blocked(win->btnNext.get()));
    EXPECT_TRUE(Blocked(win->btnReplay.get()));
    h.AdvanceSeconds(0.5);
    EXPECT_FALSE(engine::GameObject::Find("UITutorialStar"));  // the third star has not played yet
    h.AdvanceSeconds(0.4);
    auto* pages = engine::FindObjectOfType<UITutorialStar>();
    ASSERT_TRUE(pages);
    h.Step(1);
    EXPECT_EQ(pages->count, 0);
    pages->Click();
    pages->Click();
    EXPECT_EQ(pages->count, 2);
    EXPECT_TRUE(Blocked(win->btnNext.get()));
    EXPECT_FALSE(TutorialData::bCompleteStar());
    pages->Click();
    EXPECT_TRUE(TutorialData::bCompleteStar());
    EXPECT_FALSE(Blocked(win->btnNext.get()));
    EXPECT_TRUE(Blocked(win->btnReplay.get()));
    EXPECT_FALSE(TutorialStar::Running());
}

TEST_F(StarTutorial, SavedWhenTheSceneEndsUnfinishedAndNeverAgain) {
    auto* win = Win(0);  // no stars: no pages, and still saved with the scene
    ASSERT_TRUE(win);
    h.AdvanceSeconds(1);
    EXPECT_FALSE(engine::FindObjectOfType<UITutorialStar>());
    EXPECT_FALSE(TutorialData::bCompleteStar());
    engine::SceneManager::LoadScene("Main");
    h.Step(2);
    EXPECT_TRUE(TutorialData::bCompleteStar());
    auto* go = engine::Instantiate(UIWin::kTemplate, nullptr);
    ASSERT_TRUE(go);
    auto* second = go->GetComponent<UIWin>();
    second->SetUp(3, 100, 10, nullptr, nullptr);
    h.AdvanceSeconds(1);
    EXPECT_FALSE(TutorialStar::Running());
    EXPECT_FALSE(engine::FindObjectOfType<UITutorialStar>());
    EXPECT_FALSE(Blocked(second->btnNext.get()));
}
