// The menu's fight tutorial on the real menu: the upgrade hint with the hero screen above the blocker, the campaign
// hint a second of real time after the upgrade tap (also with too few coins, also while paused), skip, and no
// tutorial once it is done.
#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "engine/render/RenderDevice.h"
#include "game/screens/heroes/HeroScreen.h"
#include "game/screens/heroes/SelectCharacterManager.h"
#include "game/screens/menu/MenuManager.h"
#include "game/screens/menu/MenuUI.h"
#include "game/screens/tutorial/TutorialFight.h"
#include "game/shell/core/BadLogic.h"
#include "game/shell/saved/TutorialData.h"
#include "support/BuildPaths.h"
#include "support/ShellGame.h"

using namespace game;
using shelltest::ShellGame;

namespace {
bool Shown(const engine::Ref<engine::GameObject>& go) { return go && go->activeInHierarchy(); }
MenuUI* Menu() { return engine::FindObjectOfType<MenuUI>(); }
}  // namespace

TEST(MenuFightTutorial, UpgradeTapWithoutCoinsThenTheCampaignHintASecondLater) {
    ShellGame g;
    g.LaunchToMenu(false);
    auto* ui = UITutorialFight::Instance();
    ASSERT_TRUE(ui);
    EXPECT_TRUE(Shown(ui->panels[0]));
    EXPECT_FALSE(Shown(ui->panels[1]));
    ASSERT_TRUE(Menu());
    EXPECT_TRUE(Menu()->tLock->activeSelf());
    auto* screen = engine::FindObjectOfType<HeroScreen>();
    ASSERT_TRUE(screen);
    EXPECT_TRUE(screen->panel->activeSelf());
    // Only the hero screen stands above the blocker.
    auto* branch = screen->panel->transform();
    while (branch && branch->Parent() != Menu()->tLock->transform()->Parent()) branch = branch->Parent();
    ASSERT_TRUE(branch);
    EXPECT_GT(branch->GetSiblingIndex(), Menu()->tLock->transform()->GetSiblingIndex());
    EXPECT_TRUE(g.s.h.world().GetSystem<engine::RenderDevice>().SavePNG(testkit::TestOutputDir() + "/menu-tutorial-upgrade.png"));

    auto* select = SelectCharacterManager::Instance();
    ASSERT_TRUE(select);
    const int level = select->curCharacterLevel;
    BadLogic::PAUSE();  // the wait is real time
    select->btnUpgrade->Click();
    EXPECT_EQ(select->curCharacterLevel, level);  // no coins: nothing bought ...
    EXPECT_FALSE(Shown(ui->panels[0]));          // ... and the tutorial goes on all the same
    g.s.h.AdvanceSeconds(0.9);
    EXPECT_FALSE(Shown(ui->panels[1]));
    EXPECT_FALSE(TutorialData::bCompleteFight());
    g.s.h.AdvanceSeconds(0.2);
    EXPECT_TRUE(Shown(ui->panels[1]));
    EXPECT_TRUE(TutorialData::bCompleteFight());  // saved before the campaign is pressed
    EXPECT_TRUE(Menu()->tLock->activeSelf());
    EXPECT_GT(Menu()->btnCampaign->transform()->GetSiblingIndex(), Menu()->tLock->transform()->GetSiblingIndex());
    EXPECT_FALSE(screen->panel->activeSelf());
    BadLogic::UNPAUSE();
    EXPECT_TRUE(g.s.h.world().GetSystem<engine::RenderDevice>().SavePNG(testkit::TestOutputDir() + "/menu-tutorial-fight.png"));
}

TEST(MenuFightTutorial, SkipEndsItForGood) {
    ShellGame g;
    g.LaunchToMenu(false);
    auto* ui = UITutorialFight::Instance();
    ASSERT_TRUE(ui);
    ui->btnSkip->Click();
    g.s.h.Step(2);
    EXPECT_FALSE(UITutorialFight::Instance());
    EXPECT_TRUE(TutorialData::bCompleteFight());
    EXPECT_FALSE(Menu()->tLock->activeSelf());
    EXPECT_EQ(Menu()->botHolds, 0);
    // The next menu start has no tutorial.
    engine::SceneManager::LoadScene("Menu");
    g.s.h.Step(3);
    EXPECT_FALSE(UITutorialFight::Instance());
    EXPECT_FALSE(engine::GameObject::Find("TutorialFight"));
}

TEST(MenuFightTutorial, LeavingWithinTheSecondRepeatsIt) {
    ShellGame g;
    g.LaunchToMenu(false);
    ASSERT_TRUE(SelectCharacterManager::Instance());
    SelectCharacterManager::Instance()->btnUpgrade->Click();
    g.s.h.AdvanceSeconds(0.5);
    engine::SceneManager::LoadScene("Menu");
    g.s.h.Step(3);
    EXPECT_FALSE(TutorialData::bCompleteFight());
    auto* again = UITutorialFight::Instance();
    ASSERT_TRUE(again);
    EXPECT_TRUE(Shown(again->panels[0]));
}
