// The announced version against the running one: compared number by number, never as one joined number.
#include <gtest/gtest.h>

#include "game/services/MrkRemote.h"

using game::MrkRemote;

TEST(MrkRemote, VersionsCompareNumberByNumber) {
    struct Case {
        const char *a, *b;
        std::optional<int> order;
    } cases[] = {
        {"2.0", "1.9.1", 1},  {"1.10", "1.9", 1},           {"1.0", "1.0.0", 0},           {"1.2.3", "1.2.4", -1},
        {"0.9", "1.0.0", -1}, {"abc", "1.0", std::nullopt}, {"1..2", "1.0", std::nullopt}, {"1.-2", "1.0", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(MrkRemote::CompareVersions(c.a, c.b), c.order) << c.a << " vs " << c.b;
}
