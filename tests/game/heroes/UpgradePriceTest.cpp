// Upgrade prices: the text import of one price class and the look-up by star rating and level.
#include <gtest/gtest.h>

#include "game/heroes/GoldGemUpgradeData.h"

using namespace game;

TEST(UpgradePrice, ImportReadsTheFirstFifteenRows) {
    // Columns are level, gold and gem. Spaces around the tabs and a carriage return before the
    // line break are tolerated.
    auto two = GoldGemUpgradeContainer::Import(" 0 \t 150\t2\r\n1\t190 \t 3 \r\n", "two");
    ASSERT_EQ(two.listGoldGem.size(), 2u);
    EXPECT_EQ(two.listGoldGem[0].gold, 150);
    EXPECT_EQ(two.listGoldGem[1].level, 1);
    EXPECT_EQ(two.listGoldGem[1].gem, 3);

    std::string long_;
    // Seventeen valid rows go in and the last two are dropped, so the final row kept is level 14
    // with gold 114.
    for (int i = 0; i < 17; ++i) long_ += std::to_string(i) + "\t" + std::to_string(100 + i) + "\t" + std::to_string(i) + "\n";
    auto full = GoldGemUpgradeContainer::Import(long_, "long");
    ASSERT_EQ(full.listGoldGem.size(), 15u);
    EXPECT_EQ(full.listGoldGem[14].gold, 114);

    // Reading ends at the first bad row instead of skipping it: a missing column, a decimal or a
    // blank line leaves 1 row, although a good one may follow.
    struct {
        const char* text;
        size_t rows;
    } cases[] = {{"0\t1\t1\n1\t2\n2\t3\t3", 1}, {"0\t1\t1\n1\t2.5\t2", 1}, {"0\t1\t1\n\n2\t3\t3", 1}, {"", 0}, {"a\tb\tc", 0}};
    for (auto& c : cases) EXPECT_EQ(GoldGemUpgradeContainer::Import(c.text, "case").listGoldGem.size(), c.rows) << c.text;
}

TEST(UpgradePrice, ClassFromTheIntegerPartOfTheStar) {
    GoldGemUpgradeData d;
    for (int k = 1; k <= 5; ++k) {
        GoldGemUpgradeContainer c;
        // Each price spells out its own class and level, so a wrong look-up shows in the number:
        // 2014 is class 2, level 14.
        for (int L = 0; L < 15; ++L) c.listGoldGem.push_back({L, 1000 * k + L, 10 * k + L});
        d.container.push_back(c);
    }
    // Stars are cut to their whole part and held within 1 to 5, so 0.5 uses class 1 and 7 uses
    // class 5; NAN also falls to class 1. Levels are not clamped: 15 and -1 have no price.
    struct {
        float star;
        int level;
        int gold;  // 0: no price
    } cases[] = {{1.f, 0, 1000},  {1.5f, 3, 1003}, {2.5f, 0, 2000}, {2.f, 14, 2014}, {5.9f, 7, 5007},
                 {0.5f, 2, 1002}, {7.f, 1, 5001},  {NAN, 0, 1000},  {3.f, 15, 0},    {3.f, -1, 0}};
    for (auto& c : cases) {
        auto p = d.Price(c.star, c.level);
        EXPECT_EQ(p ? p->gold : 0, c.gold) << c.star << " " << c.level;
    }
    EXPECT_EQ(d.Price(2.5f, 4)->gem, 24);
    GoldGemUpgradeData shortTable;
    // Both classes exist but hold no rows, so even level 0 must yield no price.
    shortTable.container.resize(2);
    EXPECT_FALSE(shortTable.Price(4.f, 0));
    EXPECT_FALSE(shortTable.Price(1.f, 0));
}
