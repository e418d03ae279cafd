// The player's level: the level search and progress over the cumulative table, what is saved and told, the
// table text, and tables the designers got wrong (short, flat, a saved level above them).
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "game/heroes/PlayerLevelManager.h"
#include "game/shell/saved/GameData.h"
#include "support/GameHarness.h"

using namespace game;

namespace {
/// Levels 1..4 at cumulative 0, 100, 300, 600.
std::vector<PlayerLevel> FourRows() { return PlayerLevelManager::ReadTable("1\t0\n2\t100\n3\t200\n4\t300\n", "test"); }

PlayerLevelManager* Manager(std::vector<PlayerLevel> rows) {
    auto* m = PlayerLevelManager::Create();
    m->listLevelExp = std::move(rows);
    m->currentLevel = 1;
    m->currentExp = 0;
    return m;
}
}  // namespace

TEST(PlayerLevel, TheTableTextIsARunningSumAndBadLinesAreSkipped) {
    auto rows = PlayerLevelManager::ReadTable("1\t0\n2\t100\r\n\nthree\t5\n3\t200\n4 \t 300\n5\t-4\n", "test");
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0].Exp, 0);
    EXPECT_EQ(rows[1].Exp, 100);
    EXPECT_EQ(rows[2].Exp, 300);
    EXPECT_EQ(rows[3].Exp, 600);
    EXPECT_EQ(rows[3].Level, 4);
}

TEST(PlayerLevel, UpdateExpRaisesTheLevelSavesAndTellsTheListeners) {
    testkit::GameHarness h;
    auto* m = Manager(FourRows());
    int levelHeard = 0, calls = 0;
    float barHeard = -1;
    m->Register([&](std::any v) { levelHeard = std::any_cast<int>(v);
        ++calls; }, [&](float p) { barHeard = p; });
    m->UpdateExp(350);
    EXPECT_EQ(m->currentLevel, 3);
    EXPECT_NEAR(barHeard, 1.f - 250.f / 300.f, 1e-5);
    EXPECT_EQ(levelHeard, 3);
    EXPECT_EQ(GameData::PlayerLevel(), 3);
    EXPECT_EQ(GameData::PlayerExp(), 350);
    EXPECT_NEAR(GameData::ProcessingLevel(), 0.1666667f, 1e-5);
    EXPECT_EQ(m->GetInforExp(), "350/600");

    // Nothing added still saves and tells both.
    m->UpdateExp(0);
    EXPECT_EQ(calls, 2);
    // A total equal to a row's reaches that level; at or past the last row the top level shows a full bar.
    m->UpdateExp(250);
    EXPECT_EQ(m->currentLevel, 4);
    EXPECT_FLOAT_EQ(barHeard, 1.f);
    m->UpdateExp(5000);
    EXPECT_EQ(m->currentLevel, 4);
    EXPECT_EQ(m->GetInforExp(), "5,600/600");

    // A second pair replaces the first; after Remove nothing is told.
    int second = 0;
    m->Register([&](std::any) { ++second; }, nullptr);
    m->UpdateExp(1);
    EXPECT_EQ(calls, 4);
    EXPECT_EQ(second, 1);
    m->Remove();
    m->UpdateExp(1);
    EXPECT_EQ(second, 1);
}

TEST(PlayerLevel, OneCallCrossesSeveralLevelsAndTheLevelNeverFalls) {
    auto rows = FourRows();
    EXPECT_EQ(PlayerLevelManager::LevelFor(rows, 1, 600), 4);
    EXPECT_EQ(PlayerLevelManager::LevelFor(rows, 3, 50), 3);
    EXPECT_EQ(PlayerLevelManager::LevelFor(rows, 1, 99), 1);
    EXPECT_EQ(PlayerLevelManager::LevelFor(rows, 1, 100), 2);
}

TEST(PlayerLevel, FlatShortOrOverrunTablesNeitherDivideByZeroNorReadPastTheEnd) {
    testkit::GameHarness h;
    // Two rows with the same total.
    auto flat = PlayerLevelManager::ReadTable("1\t0\n2\t100\n3\t0\n4\t100\n", "flat");
    EXPECT_EQ(PlayerLevelManager::LevelFor(flat, 1, 100), 3);
    for (int exp : {0, 99, 100, 150}) {
        float p = PlayerLevelManager::Progress(flat, 2, exp);
        EXPECT_TRUE(p >= 0 && p <= 1) << exp;
    }
    // A saved level above the table and an empty table.
    auto* m = Manager(FourRows());
    m->currentLevel = 40;
    m->UpdateExp(10);
    EXPECT_EQ(m->currentLevel, 40);
    EXPECT_FLOAT_EQ(GameData::ProcessingLevel(), 1.f);
    EXPECT_EQ(m->GetInforExp(), "10/600");
    m->listLevelExp.clear();
    m->UpdateExp(5);
    EXPECT_EQ(m->GetInforExp(), "15/15");
}

TEST(PlayerLevel, TheDesignersTableHasAHundredRisingRowsAndTheManagerIsOne) {
    testkit::GameHarness h;
    auto* m = PlayerLevelManager::Create();
    EXPECT_EQ(PlayerLevelManager::Create(), m);
    ASSERT_GE(m->listLevelExp.size(), 100u);
    for (size_t k = 1; k < m->listLevelExp.size(); ++k) EXPECT_GT(m->listLevelExp[k].Exp, m->listLevelExp[k - 1].Exp) << k;
    EXPECT_EQ(m->listLevelExp[0].Exp, 0);
}
