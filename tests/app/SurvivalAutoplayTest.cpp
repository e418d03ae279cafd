// The whole game with the bot, from the menu: the SURVIVAL button, the entry screen's Start, a run of turns with
// kills, the revival and the end, and the result screen, which pays what the log says it pays.
#include <gtest/gtest.h>

#include <regex>

#include "app/GameSetup.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "game/economy/CoinManager.h"
#include "game/fight/levels/LevelData.h"
#include "game/fight/survival/SurvivalManager.h"
#include "game/fight/survival/SurvivalSpawn.h"
#include "game/fight/survival/UISurvivalWin.h"
#include "game/fighters/control/AutoPlay.h"
#include "game/shell/core/BadLogic.h"
#include "game/shell/core/TaskUtil.h"
#include "game/shell/saved/SurvivalData.h"
#include "game/shell/saved/TutorialData.h"
#include "support/GameHarness.h"
#include "support/LogCapture.h"

using namespace game;

TEST(SurvivalAutoplay, TheBotPlaysARunFromTheMenuToTheResultWhichPaysWhatItLogs) {
    testkit::GameHarness h;
    testkit::LogCapture log;
    SetupGame(h.world());
    struct Bot {
        Bot() { AutoPlay::bEnabled = true; }
        ~Bot() { AutoPlay::bEnabled = false; }
    } bot;
    LevelData::SetLevelPlay(6);  // a few campaign levels behind, and past the menu's fight tutorial
    TutorialData::SetbStartTutorial(false);
    TutorialData::SetbCompleteFight(true);
    TutorialData::SetbCompleteStar(true);
    TaskUtil::SetInt("COIN", 0);  // the menu's shop visit then pays with a video
    engine::SceneManager::LoadScene(Name(SceneName::Menu));
    h.Step();
    // One ticket: the day's reset ran when the menu started; the run uses the bought one first.
    SurvivalData::SetDailyPlays(0, 0);
    SurvivalData::SetCountStatic(1);

    UISurvivalWin* result = nullptr;
    int coinsAtStart = -1, gemsAtStart = 0, maxTurn = 0;
    double gameTime = 0;
    for (int frame = 0; frame < 60 * 400 && !result; ++frame) {
        h.Step();
        if (auto* m = SurvivalManager::Instance()) {
            if (coinsAtStart < 0) {
                coinsAtStart = CoinManager::Instance()->coin();
                gemsAtStart = CoinManager::Instance()->Gem();
                EXPECT_TRUE(BadLogic::bSurvival);
            }
            gameTime += engine::Time::deltaTime;
            if (m->survivalSpawn) maxTurn = std::max(maxTurn, m->survivalSpawn->GetTurn());
        }
        for (auto* w : engine::FindObjectsOfType<UISurvivalWin>())
            if (w->paidCoins > 0 || w->paidExp > 0) result = w;
    }
    ASSERT_TRUE(log.Has("bot: visits the survival screen")) << log.Text().substr(0, 3000);
    ASSERT_TRUE(log.Has("survival run starts (0 bought, 0 ordinary, 0 VIP tickets left)"));
    ASSERT_TRUE(result) << "no result screen; turn " << maxTurn << " after " << gameTime << " s";
    EXPECT_LE(gameTime, 180.5) << "the run outlasted three minutes of game time";
    EXPECT_GE(maxTurn, 2) << "the run ended before turn 3";
    EXPECT_EQ(SurvivalData::CountStatic(), 0);

    // What the log says it paid is what the wallet holds now (the revival may have cost gems).
    std::smatch m;
    const std::string text = log.Text();
    ASSERT_TRUE(std::regex_search(text, m, std::regex(R"(survival result: paid (\d+) coins \((\d+) \+ VIP bonus (\d+)\), (\d+) gems, (\d+) exp)")));
    const int paid = std::stoi(m[1]);
    EXPECT_EQ(paid, result->paidCoins);
    EXPECT_EQ(std::stoi(m[4]), result->paidGems);
    EXPECT_EQ(std::stoi(m[5]), result->paidExp);
    EXPECT_EQ(CoinManager::Instance()->coin(), coinsAtStart + paid);
    const int revivalGems = log.Has("bot: revival for 50 gems") ? 50 : 0;
    EXPECT_EQ(CoinManager::Instance()->Gem(), gemsAtStart + result->paidGems - revivalGems);
    EXPECT_GT(result->paidExp, 0);
    EXPECT_TRUE(log.Has("survival end: turn"));
    EXPECT_EQ(log.Count("survival end: turn"), 1);

    // No ticket left: the bot goes Back to the menu, not into another run.
    h.AdvanceSeconds(5);
    EXPECT_TRUE(log.Has("bot: survival result, Back"));
    EXPECT_FALSE(log.Has("bot: survival result, Retry"));
}
