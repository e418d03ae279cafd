// A profile the game may not write (read-only, forbidden, busy) is left exactly as it is and the game plays
// on; a tampered file runs none of its own triggers; the profile and the log are private to the user.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>

#include "StoreTestSupport.h"
#include "engine/core/Log.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/store/SaveGameStore.h"
#include "engine/store/StoreDatabase.h"
#include "support/Harness.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {
constexpr uid_t kNobody = 65534;

std::string DbFile(const std::string& dir) { return dir + "/" + StoreDatabase::kFileName; }

/// A profile holding "coins" = 123, written and closed.
void SaveProfile(const std::string& dir) {
    WorldConfig cfg;
    cfg.dataDir = dir;
    testkit::Harness h(cfg);
    PlayerPrefs::SetInt("coins", 123);
}

/// Runs `body` in a child process as the unprivileged user "nobody" (file modes bind it, unlike root);
/// the child's exit code is returned, 77 when privileges could not be dropped.
int AsNobody(const std::function<int()>& body) {
    pid_t child = fork();
    if (child == 0) {
        if (setgid(kNobody) != 0 || setuid(kNobody) != 0) _exit(77);
        _exit(body());
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
}
}  // namespace

TEST(ProfileAccess, AProfileThatCannotBeWrittenIsLeftAsItIsAndTheGamePlaysOn) {
    struct Case {
        const char* what;
        mode_t fileMode;
        int expectCoins;  // what the game shows of the saved progress
        bool readOnlyCopy;
    } cases[] = {
        {"read-only file in a read-only folder", 0644, 123, true},
        {"a file the player may not even read", 0600, 0, false},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        testkit::TempDir profile;
        SaveProfile(profile.path);
        ASSERT_EQ(chmod(profile.path.c_str(), 0755), 0);  // the folder: readable by all, writable by its owner only
        ASSERT_EQ(chmod(DbFile(profile.path).c_str(), c.fileMode), 0);
        const std::string before = storetest::ReadFile(DbFile(profile.path));
        int code = AsNobody([&] {
            WorldConfig cfg;
            cfg.dataDir = profile.path;
            storetest::LogCapture log;
            World world(cfg);
            int failed = 0;
            if (PlayerPrefs::GetInt("coins") != c.expectCoins) failed |= 1;
            if (world.GetSystem<StoreDatabase>().ReadOnlyCopy() != c.readOnlyCopy) failed |= 2;
            PlayerPrefs::SetInt("coins", 7);  // the session goes on, in memory
            if (PlayerPrefs::GetInt("coins") != 7) failed |= 4;
            if (!log.Has("WILL NOT BE SAVED")) failed |= 8;
            return failed;
        });
        if (code == 77) GTEST_SKIP() << "cannot switch to an unprivileged user here";
        EXPECT_EQ(code, 0) << "1: progress not read, 2: read-only state wrong, 4: no play in memory, 8: no clear message";
        EXPECT_EQ(storetest::ReadFile(DbFile(profile.path)), before);
        EXPECT_TRUE(storetest::FilesStartingWith(profile.path, "profile.db.corrupt-").empty()) << "nothing moved aside";
    }
}

TEST(ProfileAccess, ABusyProfileIsNeitherMovedAsideNorTouched) {
    testkit::TempDir profile;
    SaveProfile(profile.path);
    storetest::RawDb other(profile.path);  // another program holds the database locked
    ASSERT_TRUE(other.Exec("PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; UPDATE prefs SET value = value;")) << other.error;
    WorldConfig cfg;
    cfg.dataDir = profile.path;
    storetest::LogCapture log;
    {
        testkit::Harness h(cfg);
        PlayerPrefs::SetInt("later", 1);
        EXPECT_EQ(PlayerPrefs::GetInt("later"), 1);
        EXPECT_FALSE(h.world().GetSystem<StoreDatabase>().Persistent());
    }
    EXPECT_TRUE(log.Has("WILL NOT BE SAVED")) << log.Text();
    EXPECT_TRUE(storetest::FilesStartingWith(profile.path, "profile.db.corrupt-").empty());
    ASSERT_TRUE(other.Exec("COMMIT; PRAGMA locking_mode=NORMAL;")) << other.error;
    testkit::Harness h(cfg);
    EXPECT_EQ(PlayerPrefs::GetInt("coins"), 123);
}

TEST(ProfileAccess, TriggersOfATamperedFileDoNotRunOnTheGamesWrites) {
    testkit::TempDir profile;
    WorldConfig cfg;
    cfg.dataDir = profile.path;
    {
        testkit::Harness h(cfg);
        SaveGameStore::SetBool("kept", true);
    }
    {
        storetest::RawDb raw(profile.path);
        ASSERT_TRUE(raw.Exec("CREATE TRIGGER wipe AFTER INSERT ON prefs BEGIN DELETE FROM save_game; END;")) << raw.error;
    }
    testkit::Harness h(cfg);
    PlayerPrefs::SetInt("x", 1);
    EXPECT_TRUE(SaveGameStore::GetBool("kept"));
}

TEST(ProfileAccess, TheDatabaseAndTheLogArePrivateAndTheLogKeepsTheLastRuns) {
    testkit::TempDir profile;
    storetest::WriteFile(DbFile(profile.path), "");
    ASSERT_EQ(chmod(DbFile(profile.path).c_str(), 0644), 0);  // an older run left it open to others
    SaveProfile(profile.path);
    struct stat st {};
    ASSERT_EQ(stat(DbFile(profile.path).c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    auto previous = spdlog::default_logger();
    for (int run = 0; run < Log::kKeptRuns + 2; ++run) {
        Log::Init(profile.path, true);
        spdlog::warn("run {}", run);
    }
    spdlog::set_default_logger(previous);
    auto file = [&](int run) { return profile.path + (run ? "/log." + std::to_string(run) + ".txt" : "/log.txt"); };
    for (int run = 0; run <= Log::kKeptRuns; ++run) {
        SCOPED_TRACE(run);
        ASSERT_EQ(stat(file(run).c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0600u);
        EXPECT_NE(storetest::ReadFile(file(run)).find("run " + std::to_string(Log::kKeptRuns + 1 - run)), std::string::npos);
    }
    EXPECT_FALSE(fs::exists(file(Log::kKeptRuns + 1)));

    // A log that is a link elsewhere is not followed.
    fs::remove(file(0));
    storetest::WriteFile(profile.path + "/elsewhere", "untouched");
    fs::create_symlink(profile.path + "/elsewhere", file(0));
    Log::Init(profile.path, true);
    spdlog::warn("through the link?");
    spdlog::set_default_logger(previous);
    EXPECT_EQ(storetest::ReadFile(profile.path + "/elsewhere"), "untouched");
}
