// The rules the hero screens share: upgrade gates and their report texts, the VIP gem discount, the whole-hero
// upgrade, the buy check, the campaign check, the hero order, stars, the shade fade and the trial clock.
#include <gtest/gtest.h>

#include "game/heroes/HeroRules.h"
#include "game/heroes/TrialClock.h"

using namespace game;

// The rows fit a coin gate at twice the stat level and a gem gate at the stat level itself. Stat 4
// asks for player level 8 with coins and 4 with gems, so player 7 may pay only in gems and player
// 3 in neither.
TEST(HeroRules, UpgradeGatesAndTheirTextsCarryTheExactCharacters) {
    struct Case {
        int player, stat;
        bool coins, gems;
    } cases[] = {{7, 3, true, true}, {7, 4, false, true}, {1, 0, true, true}, {0, 0, true, true}, {3, 4, false, false}, {8, 4, true, true}};
    for (auto c : cases) {
        EXPECT_EQ(HeroRules::CoinLevelReached(c.player, c.stat), c.coins) << c.player << " " << c.stat;
        EXPECT_EQ(HeroRules::GemLevelReached(c.player, c.stat), c.gems) << c.player << " " << c.stat;
    }
    // Here \b is one backspace character and the digit after it is ordinary text. The whole string
    // is compared, so the space before the line break counts too.
    EXPECT_EQ(HeroRules::CoinLevelText(4), std::string("Not enough level! \nNeed to level \b8 or You can use gem to upgrade"));
    EXPECT_EQ(HeroRules::GemLevelText(4), std::string("Not enough level! \nNeed to level \b4"));
}

// The rate is a percentage and fractions round up: 7 gems at 20 percent off is 5.6, charged as 6,
// and 99 at 15 percent off is 84.15, charged as 85. A full discount still costs 1.
TEST(HeroRules, GemDiscountKeepsAtLeastOneGem) {
    struct Case {
        int gem;
        float rate;
        int price;
    } cases[] = {{7, 20, 6}, {7, 100, 1}, {10, 0, 10}, {1, 50, 1}, {99, 15, 85}, {40, 10, 36}};
    for (auto c : cases) EXPECT_EQ(HeroRules::GemPriceAfterDiscount(c.gem, c.rate), c.price) << c.gem << " at " << c.rate;
}

TEST(HeroRules, GainTextsAndLabels) {
    EXPECT_EQ(HeroRules::GainText(10.f, 11.5f), "1.5");
    // Binary floats hold neither 1.47 nor 1.51 exactly, so their difference is only close to 0.04
    // and the text has to come out rounded.
    EXPECT_EQ(HeroRules::GainText(1.47f, 1.51f), "0.04");
    EXPECT_EQ(HeroRules::StatLabel(UPGRADE_TYPE::SPEED), "SPD");
    EXPECT_EQ(HeroRules::StatLabel(UPGRADE_TYPE::None), "");
}

TEST(HeroRules, WholeHeroUpgradeTitlesAndLevelsThatAreNeverLowered) {
    struct Case {
        int level;
        bool available;
        const char* title;
    } cases[] = {{0, true, "Upgrade Lv.1"}, {1, true, "Upgrade Lv.2"}, {2, false, "Level 3"}};
    for (auto c : cases) {
        // Levels count from 0 and the second argument is how many there are, so with 3 levels the
        // last is 2. Before that the title names the level being bought; at the last it names the
        // level held.
        auto v = HeroRules::WholeUpgrade(c.level, 3);
        EXPECT_EQ(v.available, c.available) << c.level;
        EXPECT_EQ(v.title, c.title);
    }
    EXPECT_EQ(HeroRules::StatLevelAfterWholeUpgrade(0, 1), 1);
    EXPECT_EQ(HeroRules::StatLevelAfterWholeUpgrade(5, 2), 5);  // paid for on the upgrade screen: kept
    // The larger of the two levels wins, but 15 is the ceiling, so a hero level of 16 does not
    // lift the stat further.
    EXPECT_EQ(HeroRules::StatLevelAfterWholeUpgrade(15, 16), 15);
}

TEST(HeroRules, BuyAndFightChecks) {
    struct Case {
        bool owned;
        TYPE_UNLOCK type;
        int price, coins, gems;
        // A balance equal to the price is enough, and the other currency never fills a gap: 1499
        // coins with 9999 gems cannot buy a 1500 coin hero.
        bool available;
    } cases[] = {{false, TYPE_UNLOCK::Gold, 1500, 1500, 0, true},  {false, TYPE_UNLOCK::Gold, 1500, 1499, 9999, false},
                 {false, TYPE_UNLOCK::Gem, 40, 0, 40, true},        {false, TYPE_UNLOCK::Gem, 40, 9999, 39, false},
                 {true, TYPE_UNLOCK::Gold, 0, 100, 100, false},     {false, TYPE_UNLOCK::VideoCount, 0, 100, 100, false},
                 {false, TYPE_UNLOCK::ShareFacebook, 0, 100, 100, false}};
    for (auto c : cases)
        EXPECT_EQ(HeroRules::AvailableUnlock(c.owned, c.type, c.price, c.coins, c.gems), c.available)
            << Name(c.type) << " " << c.price << " " << c.coins << " " << c.gems;
    EXPECT_TRUE(HeroRules::MayFight(true, false));
    EXPECT_TRUE(HeroRules::MayFight(false, true));
    EXPECT_FALSE(HeroRules::MayFight(false, false));
}

TEST(HeroRules, HeroOrderNamesStarsAndShade) {
    std::vector<bool> owned(10, false);
    owned[0] = owned[3] = owned[6] = true;
    // Input positions count from 0 and the result holds hero numbers from 1, so positions 0, 3 and
    // 6 become 1, 4 and 7. Both groups keep ascending order.
    EXPECT_EQ(HeroRules::OwnedFirst(owned), (std::vector<int>{1, 4, 7, 2, 3, 5, 6, 8, 9, 10}));
    EXPECT_EQ(HeroRules::HeroNumber("C12"), 12);
    for (const char* bad : {"None", "C99", "", "C0", "c3"}) EXPECT_EQ(HeroRules::HeroNumber(bad), 0) << bad;
    EXPECT_EQ(HeroRules::HeroName(16), "");
    auto s = HeroRules::Stars(3.5f);
    EXPECT_EQ(s.full, 3);
    EXPECT_TRUE(s.half);
    s = HeroRules::Stars(3.f);
    EXPECT_EQ(s.full, 3);
    EXPECT_FALSE(s.half);
    // Nine steps of 10 take 95 down to 5, and the tenth stops at 0 instead of going negative.
    int alpha = 95, frames = 0;
    while (alpha > 0) alpha = HeroRules::FadeStep(alpha), ++frames;
    EXPECT_EQ(frames, 10);
}

TEST(TrialClock, CountdownFromTheSavedStartWithAnInjectedClock) {
    // Remaining gives seconds while RemainingText takes milliseconds, hence the factor of 1000. At
    // the moment of the start 86399 seconds are left, which reads 23:59:59.
    EXPECT_EQ(TrialClock::RemainingText(1000.0 * TrialClock::Remaining("10:0:0", "10:0:0")), "23:59:59");
    EXPECT_EQ(TrialClock::RemainingText(1000.0 * TrialClock::Remaining("10:0:0", "11:0:0")), "22:59:59");
    EXPECT_EQ(TrialClock::Remaining("10:0:0", "9:59:59"), 86400);  // past midnight without a day rollover
    EXPECT_EQ(TrialClock::Remaining("", "11:0:0"), 0);              // never started: expired
    EXPECT_EQ(TrialClock::Remaining("25:0:0", "11:0:0"), 0);
    EXPECT_EQ(TrialClock::RemainingText(-5), "00:00:00");
    EXPECT_TRUE(TrialClock::VideosReached(3, 3));
    EXPECT_TRUE(TrialClock::VideosReached(4, 3));  // a count saved past the goal still unlocks
    EXPECT_FALSE(TrialClock::VideosReached(2, 3));
}
