// Starting the game on an overlay screen: the screen that closes itself goes on to the menu.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "app/GameSetup.h"
#include "engine/platform/App.h"
#include "support/Harness.h"

TEST(StartScene, AnOverlayThatClosesItselfGoesOnToTheMenu) {
    testkit::TempDir dir;
    engine::AppOptions o;
    o.headless = true;
    o.frames = 600;
    o.dataDir = dir.path;
    o.scene = "StartGame";  // opened with no overlay type: it closes itself
    EXPECT_EQ(engine::App::Run(o, game::SetupGame, game::FirstSceneName()), 0);
    std::ifstream in(dir.path + "/log.txt");
    std::stringstream text;
    text << in.rdbuf();
    const std::string log = text.str();
    const auto closed = log.find("going on to the menu");
    ASSERT_NE(closed, std::string::npos) << log;
    EXPECT_NE(log.find("scene Menu", closed), std::string::npos) << log;
}
