// The program stopped by SIGTERM or SIGINT (a real child process): it saves, logs one line and exits.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "support/BuildPaths.h"
#include "support/Harness.h"
#include "tests/engine/store/StoreTestSupport.h"

// Runs the real game as a child process, once for each signal and each time on its own temporary
// data directory, and judges it only from outside: by its log, its exit status and the database it
// leaves. A round spawns the child, polls the log for a menu scene, sends the signal, reaps the
// child and then inspects the files. Inspection comes last because the child can still write until
// it has ended.
extern char** environ;

namespace {
// A log that does not exist yet reads as an empty string, so polling can begin right after the
// spawn.
std::string ReadLog(const std::string& dir) {
    std::ifstream in(dir + "/log.txt");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}
}  // namespace

TEST(TerminationSignal, TheGameSavesLogsOneLineAndExitsAsWhenTheWindowCloses) {
    struct Case {
        int signal;
        const char* name;
    } cases[] = {{SIGTERM, "SIGTERM"}, {SIGINT, "SIGINT"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testkit::TempDir dir;
        std::string program = testkit::GameBinary();
        std::vector<std::string> args{program, "--headless", "--frames", "2000000000", "--data-dir", dir.path};
        // These pointers lead into the strings of args, which must stay unchanged until the spawn.
        // The list has to end with a null.
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        pid_t child = -1;
        ASSERT_EQ(posix_spawn(&child, program.c_str(), nullptr, nullptr, argv.data(), environ), 0);
        // Wait until the game is on its menu (it has saved its first launch by then).
        const auto start = std::chrono::steady_clock::now();
        bool onMenu = false;
        while (!onMenu && std::chrono::steady_clock::now() - start < std::chrono::seconds(60)) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            onMenu = ReadLog(dir.path).find("scene Main") != std::string::npos ||
                     ReadLog(dir.path).find("scene Menu") != std::string::npos;
        }
        ASSERT_TRUE(onMenu) << ReadLog(dir.path);
        ASSERT_EQ(kill(child, c.signal), 0);
        const auto signalled = std::chrono::steady_clock::now();
        int status = 0;
        pid_t done = 0;
        // With WNOHANG, waitpid gives 0 while the child runs and its pid once it has ended, so
        // done is still 0 only after a timeout.
        while ((done = waitpid(child, &status, WNOHANG)) == 0 &&
               std::chrono::steady_clock::now() - signalled < std::chrono::seconds(20))
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        // SIGKILL cannot be caught, so the blocking wait returns and no child outlives the failed
        // test.
        if (done == 0) {
            kill(child, SIGKILL);
            waitpid(child, &status, 0);
            FAIL() << "still running 20 s after " << c.name;
        }
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - signalled).count();
        RecordProperty(std::string("exit_seconds_") + c.name, std::to_string(seconds));
        ASSERT_TRUE(WIFEXITED(status)) << "killed by the signal instead of stopping";
        EXPECT_EQ(WEXITSTATUS(status), 0);
        const std::string log = ReadLog(dir.path);
        EXPECT_EQ(testkit::LogCapture::CountIn(log, std::string(c.name) + " received: progress saved"), 1) << log;
        // The store was closed cleanly: its journal was folded into the database, which holds the first launch.
        EXPECT_FALSE(std::filesystem::exists(dir.path + "/profile.db-wal"));
        // Opened after the check for the -wal file, because connecting to a SQLite database in WAL
        // mode can create that file.
        storetest::RawDb raw(dir.path);
        EXPECT_NE(raw.Scalar("SELECT count(*) FROM prefs"), "0");
        EXPECT_EQ(raw.Scalar("PRAGMA integrity_check"), "ok");
    }
}
