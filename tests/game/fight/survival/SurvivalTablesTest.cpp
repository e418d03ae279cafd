// The survival tables: turn growth, enemy counts, a skip start, the bag, a turn's stats, coins, the result's money,
// the time text, the ticket order and the saved keys of the survival store.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "engine/core/Random.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/store/SecurePrefs.h"
#include "game/fight/survival/SurvivalRules.h"
#include "game/fight/survival/SurvivalTurn.h"
#include "game/fight/survival/SurvivalSpawn.h"
#include "game/fighters/body/FighterTemplate.h"
#include "game/services/MrkRemote.h"
#include "support/LogCapture.h"
#include "game/shell/saved/SurvivalData.h"
#include "support/GameHarness.h"

using namespace game;

namespace {
// Checks the survival rules mostly as plain calls with fixed inputs and worked-out results; the
// tests that load the asset, use the saved stores or look up templates build a GameHarness first.
// The growth and stat tests start from the Turn made here, with attack base 10 and bonus 4 and
// health base 100 and bonus 20. It goes through Grow one turn at a time, through Build in one
// jump, or into StatOf for a single enemy. DEF and SPEED are left at their defaults, which growth
// must keep at base 0 and 1.
Turn Example() {
    Turn t;
    t.numberEnemy = 2;
    t.durationNextTurn = 30;
    t.durationNextEnemy = 2;
    t.ATK = {10, 4};
    t.HP = {100, 20};
    return t;
}
}  // namespace

TEST(SurvivalTurns, AttackGrowsTurnByTurnAndCountsCapAtNine) {
    // Each step adds (n - 2) * bonus / 2 to the base, where n is the enemy count of the new turn.
    // With bonus 4, one enemy takes 2 off (10 to 8 to 6), two leave it at 6, three add 2, four add
    // 4 and five add 6 (24 to 30).
    const float atk[] = {8, 6, 6, 6, 6, 8, 10, 12, 16, 20, 24, 30};
    const int counts[] = {1, 1, 2, 2, 2, 3, 3, 3, 4, 4, 4, 5};
    Turn t = Example();
    for (int i = 1; i <= 12; ++i) {
        // The result feeds the next call, so a wrong base in one turn carries into the turns after
        // it.
        t = SurvivalTurn::Grow(t, i);
        EXPECT_EQ(t.ID, i);
        EXPECT_FLOAT_EQ(t.ATK._base, atk[i - 1]) << "turn " << i;
        EXPECT_FLOAT_EQ(t.ATK._bonus, 4);
        EXPECT_EQ(t.numberEnemy, counts[i - 1]) << "turn " << i;
        EXPECT_FLOAT_EQ(t.durationNextEnemy, 2);
        EXPECT_FLOAT_EQ(t.durationNextTurn, 30);
        EXPECT_FLOAT_EQ(t.DEF._base, 0);
        EXPECT_FLOAT_EQ(t.SPEED._base, 1);
    }
    // The counts fit turn / 3 + 1 in whole numbers, held at 9: turn 23 gives 8, turn 24 gives 9,
    // and turn 27 would give 10 without the cap.
    for (auto [turn, n] : {std::pair{23, 8}, {24, 9}, {26, 9}, {27, 9}, {90, 9}}) EXPECT_EQ(SurvivalTurn::NumberEnemy(turn), n);
}

TEST(SurvivalTurns, SkipStartEqualsStepwiseGrowthAndBasesNeverGoNegative) {
    Turn stepwise = Example();
    for (int i = 1; i <= 12; ++i) stepwise = SurvivalTurn::Grow(stepwise, i);
    Turn skipped = SurvivalTurn::Build(Example(), 12);
    EXPECT_EQ(skipped.ID, 12);
    EXPECT_EQ(skipped.numberEnemy, 5);
    EXPECT_FLOAT_EQ(skipped.ATK._base, 30);
    EXPECT_FLOAT_EQ(skipped.ATK._base, stepwise.ATK._base);
    EXPECT_FLOAT_EQ(skipped.HP._base, stepwise.HP._base);
    // Turn 0 means no growth at all: the template's own count of 2 stays, where the count rule
    // would give 1.
    EXPECT_EQ(SurvivalTurn::Build(Example(), 0).numberEnemy, 2);

    // A one-enemy turn with a bonus larger than twice the base.
    EXPECT_FLOAT_EQ(SurvivalTurn::_Value(3, 20, 1), 0);
    Turn big = Example();
    big.ATK = {5, 50};
    // Turn 1 has one enemy, so the base would become 5 - 25 = -20; it stops at 0.
    EXPECT_FLOAT_EQ(SurvivalTurn::Grow(big, 1).ATK._base, 0);
    EXPECT_FLOAT_EQ(SurvivalTurn::_Value(10, 4, 2), 10);
    EXPECT_FLOAT_EQ(SurvivalTurn::_Value(7, 3, 1), 5);  // (7 - 3 + 7) / 2 = 5.5, cut
    // Stats arrive as text: spaces around a number are ignored, and text that is no number reads
    // as 0.
    _Param p = SurvivalTurn::_param(" 12.5 ", "3");
    EXPECT_FLOAT_EQ(p._base, 12.5f);
    EXPECT_FLOAT_EQ(p._bonus, 3);
    EXPECT_FLOAT_EQ(SurvivalTurn::_param("x", "")._base, 0);
}

TEST(SurvivalTurns, TheKthEnemyOfATurnGetsBasePlusKBonuses) {
    Turn t = Example();
    // k counts from 1, so even the first enemy carries one bonus: 100 + 1 * 20 = 120, and the
    // third has 100 + 3 * 20 = 160.
    EXPECT_FLOAT_EQ(SurvivalTurn::StatOf(t, 1).HP.Value, 120);
    EXPECT_FLOAT_EQ(SurvivalTurn::StatOf(t, 3).HP.Value, 160);
    EXPECT_FLOAT_EQ(SurvivalTurn::StatOf(t, 2).ATK.Value, 18);
}

TEST(SurvivalTurns, BagUsesEveryHeroOncePerFifteenDrawsAndRefills) {
    // A fixed seed makes the draws repeatable; the checks hold for any order, as they look only at
    // which heroes came up.
    engine::Random::InitState(7);
    EnemyBag bag;
    for (int round = 0; round < 3; ++round) {
        std::set<std::string> seen;
        for (int i = 0; i < 15; ++i) seen.insert(bag.Draw());
        EXPECT_EQ(seen.size(), 15u) << "round " << round;
        EXPECT_TRUE(seen.count("C1") && seen.count("C15"));
        EXPECT_EQ(bag.Left().size(), 15u);  // the last draw refilled it
    }
    bag.Draw();
    EXPECT_EQ(bag.Left().size(), 14u);
}

TEST(SurvivalTurns, TheDesignerAssetHasAPlayableFirstTurn) {
    testkit::GameHarness h;
    auto asset = SurvivalTurn::Load();
    // These two checks must stop the test, because the lines below read through the asset.
    ASSERT_TRUE(asset);
    ASSERT_FALSE(asset->listTurn.empty());
    Turn first = SurvivalTurn::First(asset.get());
    EXPECT_GE(first.numberEnemy, 1);
    EXPECT_GE(first.durationNextEnemy, 1);
    EXPECT_GT(first.HP._base, 0);
    EXPECT_GT(first.ATK._base, 0);
    // With no asset a stand-in turn plays.
    EXPECT_GE(SurvivalTurn::First(nullptr).numberEnemy, 1);
}

TEST(SurvivalMoney, KillCoinsResultPayAndTime) {
    // With 3 as the first argument the pay is the square of the second, 4 * 4 and 5 * 5; with 1 or
    // 0 it is nothing, even for a 9.
    EXPECT_EQ(SurvivalRules::CoinsForKill(3, 4), 16);
    EXPECT_EQ(SurvivalRules::CoinsForKill(3, 5), 25);
    EXPECT_EQ(SurvivalRules::CoinsForKill(1, 1), 0);
    EXPECT_EQ(SurvivalRules::CoinsForKill(0, 9), 0);

    struct Case {
        int run, late;
        bool pass;
        float rate;
        int coins, bonus, gemSkip, coinLate;
    };
    // Coins are run + late, and the bonus is coins * (rate - 1), cut to a whole number: 1001 * 0.8
    // = 800.8 pays 800. A record sets the skip price to (run + 2 * late) / 200, so 300 and 500
    // give 1300 / 200 = 6; -1 means no new price.
    const Case cases[] = {
        {300, 500, true, 1, 800, 0, 6, 800},     // started by the skip: earlier coins paid again and priced twice
        {300, 500, false, 1, 800, 0, -1, 800},   // no record: the price stays
        {150, 0, true, 1, 150, 0, 1, 150},       // 150 / 200 gives 0: at least 1
        {1001, 0, false, 1.8f, 1001, 800, -1, 1001},
        {1000, 0, false, 3, 1000, 2000, -1, 1000},
        {0, 0, true, 1.5f, 0, 0, 1, 0},
    };
    for (const Case& c : cases) {
        auto r = SurvivalRules::Pay(c.run, c.late, c.pass, c.rate);
        EXPECT_EQ(r.coins, c.coins) << c.run << "+" << c.late;
        EXPECT_EQ(r.bonus, c.bonus) << c.run << " at " << c.rate;
        EXPECT_EQ(r.gemSkip, c.gemSkip) << c.run << "+" << c.late;
        EXPECT_EQ(r.coinLateTurn, c.coinLate);
    }

    // Fractions of a second are cut, and a negative time shows as zero.
    EXPECT_EQ(SurvivalRules::ConvertTime(3725), "01:02:05");
    EXPECT_EQ(SurvivalRules::ConvertTime(205.4f), "00:03:25");
    EXPECT_EQ(SurvivalRules::ConvertTime(0), "00:00:00");
    EXPECT_EQ(SurvivalRules::ConvertTime(-4), "00:00:00");
    EXPECT_EQ(SurvivalRules::ConvertTime(86400 + 61), "00:01:01");  // days dropped
}

TEST(SurvivalStore, TicketOrderDailyResetAndProtectedCurrency) {
    testkit::GameHarness h;
    using T = SurvivalData::Ticket;
    // The arguments are the bought, ordinary and VIP counts, in the order in which they are spent.
    EXPECT_EQ(SurvivalData::NextTicket(1, 2, 1), T::Bought);
    EXPECT_EQ(SurvivalData::NextTicket(0, 2, 1), T::Ordinary);
    EXPECT_EQ(SurvivalData::NextTicket(0, 0, 1), T::Vip);
    EXPECT_EQ(SurvivalData::NextTicket(0, 0, 0), T::None);

    // A fresh profile has no tickets until the first daily reset; bought ones survive the reset.
    EXPECT_EQ(SurvivalData::CountPlay() + SurvivalData::CountPlayVip() + SurvivalData::CountStatic(), 0);
    SurvivalData::SetCountStatic(2);
    // The VIP count comes first here and the ordinary one second, the reverse of NextTicket;
    // swapping them would still compile.
    SurvivalData::SetDailyPlays(4, 3);
    EXPECT_EQ(SurvivalData::CountPlay(), 3);
    EXPECT_EQ(SurvivalData::CountPlayVip(), 4);
    EXPECT_EQ(SurvivalData::CountStatic(), 2);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("SurvivalDataCountPlay", -1), 3);

    // Currency lives in the protected store under its own key; a plain value of an older version moves over once.
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("SurvivalDataCountVolyCC"));
    // This 2 is the bought count set above, so bought tickets are kept as currency, unlike the
    // daily plays in the plain store.
    EXPECT_EQ(engine::SecurePrefs::GetInt("SurvivalDataCountVolyCC", -1), 2);
    engine::PlayerPrefs::SetInt("CoinLateTurn", 450);
    engine::PlayerPrefs::SetInt("SurvivalDataGemSkip", 7);
    // Reading is what moves the plain value over, so the check that the plain key is gone has to
    // follow this call.
    EXPECT_EQ(SurvivalData::CoinLateTurn(), 450);
    EXPECT_EQ(SurvivalData::GemSkip(), 7);
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("CoinLateTurn"));
    EXPECT_EQ(engine::SecurePrefs::GetInt("CoinLateTurn", -1), 450);
    // A plain value written outside the game afterwards is not taken over the protected one.
    engine::PlayerPrefs::SetInt("CoinLateTurn", 99999);
    EXPECT_EQ(SurvivalData::CoinLateTurn(), 450);
    // A stored 0 counts as a value: the plain 99999 must not come back once the protected coins
    // are spent.
    SurvivalData::SetCoinLateTurn(0);
    EXPECT_EQ(SurvivalData::CoinLateTurn(), 0);

    SurvivalData::SetTurnHigh(12);
    SurvivalData::SetTimeHigh(205.5f);
    // The records stay in the plain store, under keys that must not change or saved records would
    // be lost.
    EXPECT_EQ(engine::PlayerPrefs::GetInt("TurnHigh", 0), 12);
    EXPECT_FLOAT_EQ(engine::PlayerPrefs::GetFloat("TimeHigh", 0), 205.5f);
}

TEST(SurvivalTurns, ZombieEnemiesFallBackToThePlainOnesWhenMissing) {
    testkit::GameHarness h;
    // The capture has to exist before the first EnemyPath call, or the logged line would be
    // missed.
    testkit::LogCapture log;
    MrkRemote::ShowZombie = true;
    EXPECT_EQ(SurvivalSpawn::EnemyPath("C99"), "EnemiesPrefabs/C99_Enemy");  // a hero without a zombie template
    EXPECT_TRUE(log.Has("no template EnemiesPrefabs/C99_Enemy_Zombie"));
    // Registered only now, so that the zombie path for C3 is chosen because its template exists
    // and not by the flag alone.
    FighterTemplate::RegisterTemplates();
    EXPECT_EQ(SurvivalSpawn::EnemyPath("C3"), "EnemiesPrefabs/C3_Enemy_Zombie");
    MrkRemote::ShowZombie = false;
    // The zombie template is still registered here, so the flag alone brings back the plain path.
    EXPECT_EQ(SurvivalSpawn::EnemyPath("C3"), "EnemiesPrefabs/C3_Enemy");
    MrkRemote::ShowZombie = true;
}
