// The whole game, headless, with the bot on a fresh profile: it wins levels until the coins cover a coin hero,
// goes to the menu, opens the hero screen, buys the hero, raises its attack on the upgrade screen, and the next
// fight's hero is that hero with that attack level.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "app/GameSetup.h"
#include "engine/platform/App.h"
#include "game/fighters/control/AutoPlay.h"
#include "support/Harness.h"

TEST(HeroAutoplay, AFreshProfileBuysACoinHeroUpgradesItAndFightsWithIt) {
    testkit::TempDir dir;
    engine::AppOptions o;
    o.headless = true;
    o.autoplay = true;
    o.frames = 60000;
    o.seed = 1;
    o.dataDir = dir.path;
    game::AutoPlay::bEnabled = true;
    const int code = engine::App::Run(o, game::SetupGame, game::FirstSceneName());
    game::AutoPlay::bEnabled = false;
    EXPECT_EQ(code, 0);
    std::ifstream in(dir.path + "/log.txt");
    ASSERT_TRUE(in) << "no log in " << dir.path;
    std::stringstream text;
    text << in.rdbuf();
    const std::string log = text.str();
    auto tail = [&] { return log.substr(log.size() > 6000 ? log.size() - 6000 : 0); };
    const auto bought = log.find("hero C2 bought for 1500 coins");
    ASSERT_NE(bought, std::string::npos) << tail();
    const auto upgraded = log.find("upgrade: C2 ATK to level 1", bought);
    ASSERT_NE(upgraded, std::string::npos) << tail();
    const auto fought = log.find("player hero C2: ATK", upgraded);
    ASSERT_NE(fought, std::string::npos) << tail();
    const std::string line = log.substr(fought, log.find('\n', fought) - fought);
    EXPECT_NE(line.find("ATK 25 (lv 1)"), std::string::npos) << line;  // the attack level bought
    EXPECT_NE(line.find("DEF 4 (lv 0)"), std::string::npos) << line;
}
