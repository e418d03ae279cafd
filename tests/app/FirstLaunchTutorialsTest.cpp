// The first launch played through by the bot on a fresh profile: the tutorial fight, its win, the menu with its fight
// tutorial, a level and the star tutorial on its win, each once and in that order; the next launch has none.
#include <gtest/gtest.h>

#include "support/Harness.h"
#include "support/WholeGame.h"

using testkit::Count;

TEST(FirstLaunchTutorials, EachRunsOnceInOrderAndNeverOnTheNextLaunch) {
    testkit::TempDir dir;
    ASSERT_EQ(testkit::PlayWholeGame(dir.path, 30000), 0);
    const std::string log = testkit::ReadWholeFile(dir.path + "/log.txt");
    const std::vector<std::string> road{"first launch: the first fight opens", "first-fight tutorial done: the fight starts",
                                        "scene Menu (build position", "menu fight tutorial: the campaign hint shows",
                                        "level 1 win stars", "star tutorial: pages done"};
    size_t at = 0;
    for (const auto& step : road) {
        const size_t found = log.find(step, at);
        ASSERT_NE(found, std::string::npos) << "missing after the earlier steps: " << step << "\n" << testkit::Tail(log);
        at = found;
    }
    for (const char* once : {"first-fight tutorial done", "menu fight tutorial: the campaign hint shows", "star tutorial: pages done"})
        EXPECT_EQ(Count(log, once), 1) << once;

    // The next launch goes to the menu, and no tutorial shows again.
    const size_t before = log.size();
    ASSERT_EQ(testkit::PlayWholeGame(dir.path, 6000), 0);
    const std::string next = testkit::ReadWholeFile(dir.path + "/log.txt");
    const std::string second = next.size() > before ? next.substr(before) : next;
    EXPECT_NE(second.find("scene Menu (build position"), std::string::npos) << testkit::Tail(second);
    EXPECT_EQ(second.find("first launch: the first fight opens"), std::string::npos);
    EXPECT_EQ(second.find("menu fight tutorial"), std::string::npos);
    EXPECT_EQ(second.find("star tutorial"), std::string::npos);
}
