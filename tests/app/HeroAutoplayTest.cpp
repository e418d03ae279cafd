// The whole game, headless, with the bot on a fresh profile: it wins levels until the coins cover a coin hero,
// goes to the menu, opens the hero screen, buys the hero, raises its attack on the upgrade screen, and the next
// fight's hero is that hero with that attack level; it looks through the hero cards on the way. On the same visits it claims the achievements it has earned
// and buys an item in the shop, and the profile keeps both.
#include <gtest/gtest.h>

#include <regex>

#include "engine/store/PlayerPrefs.h"
#include "game/shell/core/TaskUtil.h"
#include "game/shell/saved/CharacterData.h"
#include "game/shell/saved/GameData.h"
#include "support/GameHarness.h"
#include "support/WholeGame.h"

TEST(HeroAutoplay, AFreshProfileBuysACoinHeroUpgradesItAndFightsWithIt) {
    testkit::TempDir dir;
    EXPECT_EQ(testkit::PlayWholeGame(dir.path, 90000), 0);
    const std::string log = testkit::ReadWholeFile(dir.path + "/log.txt");
    ASSERT_FALSE(log.empty()) << "no log in " << dir.path;
    auto tail = [&] { return testkit::Tail(log); };
    const auto bought = log.find("hero C2 bought for 1500 coins");
    ASSERT_NE(bought, std::string::npos) << tail();
    const auto upgraded = log.find("upgrade: C2 ATK to level 1", bought);
    ASSERT_NE(upgraded, std::string::npos) << tail();
    // It looked along the hero cards and left them on the hero it bought.
    const auto cards = log.find("bot: hero cards", upgraded);
    ASSERT_NE(cards, std::string::npos) << tail();
    EXPECT_NE(log.find("HeroCardsSame", cards), std::string::npos) << tail();
    const auto fought = log.find("player hero C2: ATK", upgraded);
    ASSERT_NE(fought, std::string::npos) << tail();
    const std::string line = log.substr(fought, log.find('\n', fought) - fought);
    EXPECT_NE(line.find("ATK 25 (lv 1)"), std::string::npos) << line;  // the attack level bought
    EXPECT_NE(line.find("DEF 4 (lv 0)"), std::string::npos) << line;

    // The achievements the first levels earned were claimed, and a health item was bought in the shop.
    const auto claimed = log.find("achievement Collector level 1 claimed: +10 gems");
    EXPECT_NE(claimed, std::string::npos) << tail();
    const auto shopped = log.find("shop: bought one Health item, 2 now");
    EXPECT_NE(shopped, std::string::npos) << tail();
    // On the map screen the bot followed the level tutorial of its first visit, looked at the next map on a later
    // one, took the first chest of map 1 and bought a boost for a fight, which it started from the pre-fight popup.
    EXPECT_NE(log.find("bot: ends the level tutorial"), std::string::npos) << tail();
    EXPECT_NE(log.find("map: the fight of level 1-"), std::string::npos) << tail();
    EXPECT_NE(log.find("map: pages to map2"), std::string::npos) << tail();
    EXPECT_NE(log.find("chest: 1-4 at Normal pays"), std::string::npos) << tail();
    EXPECT_NE(log.find("boost: ATK +15% bought"), std::string::npos) << tail();
    EXPECT_NE(log.find("bot: closes the level-up popup"), std::string::npos) << tail();
    // The hero screen's visits wait for the level-up popup rather than press into it.
    EXPECT_EQ(log.find("could not be bought"), std::string::npos) << tail();
    // The campaign's kills earn the Warrior's first level, claimed on a later visit.
    EXPECT_NE(log.find("achievement Warrior level 1 claimed: +5 gems"), std::string::npos) << tail();
    engine::WorldConfig cfg;
    cfg.dataDir = dir.path;
    testkit::GameHarness saved(cfg);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("AchievementData_GetClaimAchievementUnlockHero_0", 0), 1);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("AchievementData_GetClaimAchievementWarrior_0", 0), 1);
    EXPECT_GE(engine::PlayerPrefs::GetInt("AchievementData_GetCurrentTarget_Warrior", 0), 10);
    EXPECT_GE(engine::PlayerPrefs::GetInt("AchievementData_CurrnetLevel_UnlockHero", 0), 1);
    EXPECT_GE(game::GameData::GetItemCount(game::ItemType::Health), 2);
    EXPECT_GE(game::GameData::LevelUpShown(), 2);  // a risen level was announced and saved
    // Every coin and gem in the profile is one the log reported: the wallet's changes add up to its balance.
    long long coins = 0, gems = 0;
    static const std::regex change(R"(wallet: ([+-]\d+) (coins|gems), \d+ saved)");
    for (std::sregex_iterator it(log.begin(), log.end(), change), end; it != end; ++it)
        ((*it)[2] == "coins" ? coins : gems) += std::stoll((*it)[1]);
    EXPECT_EQ(game::TaskUtil::GetInt("COIN", 0), coins);
    EXPECT_EQ(game::TaskUtil::GetInt("GEM", 0), gems);
    EXPECT_TRUE(game::CharacterData::GetCharacterUnlock(std::string("C2")));
}
