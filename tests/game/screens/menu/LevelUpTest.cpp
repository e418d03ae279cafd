// The menu's level-up popup: a first menu only records the level, a rise is announced once on the next menu with
// what it opens on the upgrade screen (also while the game is paused), the popup holds the menu's bot until OK
// closes it, and it reads well at two sizes.
#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "game/heroes/PlayerLevelManager.h"
#include "game/screens/menu/MenuUI.h"
#include "game/screens/menu/UILevelUp.h"
#include "game/shell/saved/GameData.h"
#include "support/LayoutCheck.h"
#include "support/ShellGame.h"

using namespace game;
using shelltest::ShellGame;

namespace {
UILevelUp* Popup() { return engine::FindObjectOfType<UILevelUp>(); }
}  // namespace

TEST(LevelUp, EachRiseIsAnnouncedOnceOnTheNextMenuWithWhatItOpens) {
    for (auto [w, h] : {std::pair{1280, 720}, std::pair{1920, 1080}}) {
        ShellGame g(w, h);
        g.LaunchToMenu();
        g.s.h.AdvanceSeconds(1.5);
        EXPECT_FALSE(Popup());  // the first menu has nothing to announce
        EXPECT_EQ(GameData::LevelUpShown(), 1);

        // Three levels at once, from a fight's result: one popup, for the level reached.
        auto* levels = PlayerLevelManager::Instance();
        ASSERT_TRUE(levels);
        levels->UpdateExp(levels->listLevelExp[3].Exp - levels->currentExp);
        ASSERT_EQ(GameData::PlayerLevel(), 4);
        engine::Time::timeScale = 0;  // the menu's waits run on real time
        engine::SceneManager::LoadScene("InApp");
        g.s.h.Step(3);
        engine::SceneManager::LoadScene("Menu");
        ASSERT_TRUE(g.RunUntilActive("Menu"));
        g.s.h.AdvanceSeconds(1.5);
        auto* popup = Popup();
        ASSERT_TRUE(popup);
        EXPECT_EQ(popup->textLevel->text, "Lv.4");
        // Coins raise a stat from level L at player level 2L or more, gems at level L or more.
        EXPECT_EQ(popup->textReward->text, "Upgrades now reach level 3 with coins\nand level 5 with gems");
        EXPECT_EQ(GameData::LevelUpShown(), 4);
        EXPECT_EQ(engine::FindObjectOfType<MenuUI>()->botHolds, 1);
        for (auto& p : testkit::LayoutProblems({float(w), float(h)}))
            if (p.find("UILevelUp") != std::string::npos) ADD_FAILURE() << w << "x" << h << ": " << p;
        g.s.Snapshot("level-up-" + std::to_string(w) + "x" + std::to_string(h));

        g.Click(popup->btnOK->gameObject());
        g.s.h.AdvanceSeconds(1);
        EXPECT_FALSE(Popup());
        EXPECT_EQ(engine::FindObjectOfType<MenuUI>()->botHolds, 0);
        engine::Time::timeScale = 1;

        // The same level is not announced twice.
        engine::SceneManager::LoadScene("InApp");
        g.s.h.Step(3);
        engine::SceneManager::LoadScene("Menu");
        ASSERT_TRUE(g.RunUntilActive("Menu"));
        g.s.h.AdvanceSeconds(1.5);
        EXPECT_FALSE(Popup());
    }
}

TEST(LevelUp, TheTopLevelOpensEveryStatLevel) {
    EXPECT_EQ(UILevelUp::RewardText(30), "Upgrades now reach level 15 with coins\nand level 15 with gems");
    EXPECT_EQ(UILevelUp::RewardText(1), "Upgrades now reach level 1 with coins\nand level 2 with gems");
}
