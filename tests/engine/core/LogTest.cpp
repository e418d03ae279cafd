// The log file: one line per message, whatever the message carries (line breaks, colour tags, terminal controls).
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "engine/core/Log.h"
#include "support/Harness.h"

TEST(Log, EachMessageIsOneLineWithoutColourTagsOrControlCharacters) {
    struct Case {
        const char* message;
        const char* written;
    } cases[] = {
        {"<color=#0092cc>session: sent CSInitSession</color>", "session: sent CSInitSession"},
        {"name \"Neo\n[12:00:00.000] [error] faked\"", "name \"Neo\\n[12:00:00.000] [error] faked\""},
        {"a\r\nb\x1b[31mred\x7f", "a\\r\\nb\\x1b[31mred\\x7f"},
        {"<COLOR=red>loud</Color> and\ttabbed", "loud and\ttabbed"},
        {"1 <color 2 < 3 <color=x and <b>", "1 <color 2 < 3 <color=x and <b>"},  // no tag: kept as written
        {"", ""},
    };
    testkit::TempDir dir;
    auto previous = spdlog::default_logger();
    // The logger that was the default is saved above because the messages below go through
    // spdlog's default logger, which has to be the one writing to the temporary directory.
    engine::Log::Init(dir.path, true);
    for (const Case& c : cases) spdlog::info("{}", c.message);
    // Put back before the file is read, so that an assertion that returns early cannot leave later
    // tests logging into this directory.
    spdlog::set_default_logger(previous);

    std::ifstream in(dir.path + "/log.txt");
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    // Fatal on a mismatch, because the loop pairs line i with case i: one unescaped line break
    // would shift all later pairs.
    ASSERT_EQ(lines.size(), std::size(cases)) << "one line per message";
    for (size_t i = 0; i < lines.size(); ++i) {
        SCOPED_TRACE(cases[i].message);
        // The marker "] [info] " is 9 characters long, so adding 9 lands on the first character of
        // the message. The first match is the logger's own prefix, which stands ahead of anything
        // the message imitates.
        const std::string tail = lines[i].substr(lines[i].find("] [info] ") + 9);
        EXPECT_EQ(tail, cases[i].written);
    }
}
