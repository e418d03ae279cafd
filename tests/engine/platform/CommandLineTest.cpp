// Folders and files named on the command line: unusable ones stop the program at once with a clear reason.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "engine/platform/App.h"
#include "support/Harness.h"
#include "support/BuildPaths.h"

using engine::App;

TEST(CommandLine, UnusableAssetFoldersAndScreenshotNamesExitWithTwoAndSayWhy) {
    testkit::TempDir tmp;
    std::filesystem::create_directory(tmp.path + "/empty");
    std::ofstream(tmp.path + "/plain-file") << "x";
    struct Case {
        std::vector<std::string> args;
        const char* said;  // "" when the options are fine
    } cases[] = {
        {{"--assets", tmp.path + "/missing"}, "no such folder"},
        {{"--assets", tmp.path + "/plain-file"}, "no such folder"},
        {{"--assets", tmp.path + "/empty"}, "holds no game assets"},
        {{"--assets", testkit::FixturesDir() + "/../../assets"}, ""},
        {{"--screenshot", tmp.path + "/shot.jpg"}, "name it *.png"},
        {{"--screenshot", tmp.path + "/shot"}, "name it *.png"},
        {{"--screenshot", tmp.path + "/a/b/shot.png"}, "does not exist"},  // no folders above its own are made
        {{"--screenshot", tmp.path + "/empty"}, "name it *.png"},
        {{"--screenshot", tmp.path + "/new/shot.PNG"}, ""},  // its own folder may be made
        {{"--screenshot", "shot.png"}, ""},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.args[0] + " " + c.args[1]);
        std::vector<char*> argv{const_cast<char*>("ragdoll-arena")};
        // argv points into the strings of this case, which is why the loop takes it by non-const
        // reference; the strings must stay unchanged until ParseArgs returns.
        for (auto& a : c.args) argv.push_back(a.data());
        std::string message;
        // Starts at a value that no check expects, so a 2 below shows that ParseArgs set it.
        int code = -1;
        auto options = App::ParseArgs(int(argv.size()), argv.data(), message, code);
        if (*c.said) {
            EXPECT_FALSE(options);
            EXPECT_EQ(code, 2);
            EXPECT_NE(message.find(c.said), std::string::npos) << message;
        } else {
            EXPECT_TRUE(options) << message;
        }
    }
    // The refused "/a/b/shot.png" must leave nothing behind: checking a path may not create its
    // upper folders on the way.
    EXPECT_FALSE(std::filesystem::exists(tmp.path + "/a"));
}

TEST(CommandLine, FrameCountsBeyondTheRangeOfAFrameCounterAreRefused) {
    // 2147483647 is the largest 32-bit int and is accepted, while 2147483648, one more, is refused
    // instead of wrapping to a negative count. Spaces around a number are allowed, a letter after
    // it is not.
    struct Case {
        const char* value;
        int frames;  // -2: refused with exit 2
    } cases[] = {
        {"9999999999", -2}, {"2147483648", -2}, {"-1", -2}, {"+-5", -2}, {"12x", -2},
        {"2147483647", 2147483647}, {"0", 0}, {" 60 ", 60},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.value);
        // Copies, because argv needs writable characters and the case holds literals.
        std::string flag = "--frames", value = c.value;
        std::vector<char*> argv{const_cast<char*>("ragdoll-arena"), flag.data(), value.data()};
        std::string message;
        int code = -1;
        auto options = App::ParseArgs(int(argv.size()), argv.data(), message, code);
        if (c.frames == -2) {
            EXPECT_FALSE(options);
            EXPECT_EQ(code, 2);
            // The message has to name the flag, so the user can tell which argument was refused.
            EXPECT_NE(message.find("--frames"), std::string::npos) << message;
        } else {
            // An ASSERT, since the next line reads through options.
            ASSERT_TRUE(options) << message;
            EXPECT_EQ(options->frames, c.frames);
        }
    }
}
