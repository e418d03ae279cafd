// The profile database's safety: damaged files are set aside, and a killed process loses no committed write.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "StoreTestSupport.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/store/SaveGameStore.h"
#include "engine/store/SecurePrefs.h"
#include "support/Harness.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {
/// How damaged databases are renamed.
const std::string kAsidePrefix = "profile.db.corrupt-";

/// A real SQLite database of a few 4 KiB pages with four bytes at `offset` overwritten.
void MakeDatabaseDamagedAt(const std::string& file, size_t offset) {
    sqlite3* db = nullptr;
    sqlite3_open(file.c_str(), &db);
    sqlite3_exec(db,
                 "PRAGMA page_size=4096; CREATE TABLE t(x); WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n "
                 "WHERE i < 2000) INSERT INTO t SELECT randomblob(100) FROM n;",
                 nullptr, nullptr, nullptr);
    // Closed before the bytes are edited, so no connection holds the file while it is rewritten.
    sqlite3_close(db);
    std::string bytes = storetest::ReadFile(file);
    // Keeps the four-byte fill inside the buffer.
    ASSERT_GT(bytes.size(), offset + 4);
    // At offset 4096 this hits the first byte of page 2, the page type, for which 0x7f is not a
    // valid value. At 8200 it lands 8 bytes into page 3, just past the leaf header, so the first
    // two cell pointers become 0x7f7f = 32639, far outside a 4096-byte page.
    std::fill(bytes.begin() + long(offset), bytes.begin() + long(offset) + 4, '\x7f');
    storetest::WriteFile(file, bytes);
}
}  // namespace

TEST(StoreDatabase, DamagedFileIsMovedAsideAndANewDatabaseStarted) {
    struct Case {
        const char* what;
        std::function<void(const std::string&)> damage;
    } cases[] = {
        {"garbage bytes", [](const std::string& f) { storetest::WriteFile(f, std::string(8192, 'G')); }},
        {"garbage with a wal file",
         [](const std::string& f) {
             storetest::WriteFile(f, "this is not a database at all");
             storetest::WriteFile(f + "-wal", "nor is this");
         }},
        {"broken b-tree page header", [](const std::string& f) { MakeDatabaseDamagedAt(f, 4096); }},
        {"cell pointer out of range (the check reports it)", [](const std::string& f) { MakeDatabaseDamagedAt(f, 8200); }},
        {"a folder in its place", [](const std::string& f) { fs::create_directory(f); }},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        testkit::TempDir profile;
        std::string file = profile.path + "/" + StoreDatabase::kFileName;
        // The damage is done at the path the store will open, before any World exists for this
        // profile.
        c.damage(file);
        bool hadWal = fs::exists(file + "-wal");  // kept as found, not checkpointed or deleted
        // Stays empty when a folder stands in the file's place, which skips the byte comparison
        // further down.
        std::string before = fs::is_regular_file(file) ? storetest::ReadFile(file) : "";

        engine::WorldConfig cfg;
        cfg.dataDir = profile.path;
        storetest::LogCapture log;
        {
            // This Harness lives only inside the block, so its World is gone before the folder is
            // inspected and before a second one opens the same profile.
            testkit::Harness h(cfg);
            PlayerPrefs::SetInt("after", 1);
            SaveGameStore::SetBool("after", true);
            SecurePrefs::SetString("after", "ok");
            EXPECT_TRUE(h.world().GetSystem<StoreDatabase>().Persistent());
        }
        auto aside = storetest::FilesStartingWith(profile.path, kAsidePrefix);
        ASSERT_FALSE(aside.empty());
        const std::string& moved = aside[0];  // the database sorts before its companions
        for (auto& f : aside) EXPECT_EQ(f.rfind(moved, 0), 0u) << "one move, of the file and its companions: " << f;
        if (!before.empty()) {
            EXPECT_EQ(storetest::ReadFile(moved), before);
        }
        if (hadWal) {
            EXPECT_EQ(storetest::ReadFile(moved + "-wal"), "nor is this");
        }
        EXPECT_NE(log.Text().find(aside[0]), std::string::npos) << "the log tells where the old file went";

        testkit::Harness h(cfg);  // the new database is a normal one from now on
        EXPECT_EQ(PlayerPrefs::GetInt("after"), 1);
        EXPECT_TRUE(SaveGameStore::GetBool("after"));
        EXPECT_EQ(SecurePrefs::GetString("after"), "ok");
        // An unchanged count shows that the second start accepted the new database and set nothing
        // further aside.
        EXPECT_EQ(storetest::FilesStartingWith(profile.path, kAsidePrefix).size(), aside.size());
    }
}

TEST(StoreDatabase, ProcessKilledInTheMiddleOfABurstKeepsEveryCompletedWrite) {
    testkit::TempDir profile;
    engine::WorldConfig cfg;
    cfg.dataDir = profile.path;
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    // Forked before this process has opened the profile: an SQLite connection must not be carried
    // across a fork.
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The child writes as fast as it can and reports each write once it has returned.
        close(fds[0]);
        // Never destroyed: the child ends by SIGKILL or _exit, so no destructor gets a chance to
        // flush or close anything.
        engine::World world(cfg);
        for (int i = 0; i < 10'000'000; ++i) {
            switch (i % 3) {
                case 0:
                    PlayerPrefs::SetInt("burst." + std::to_string(i), i);
                    break;
                case 1:
                    SaveGameStore::SetString("burst." + std::to_string(i), std::string(200, char('a' + i % 26)));
                    break;
                case 2:
                    SecurePrefs::SetInt("burst." + std::to_string(i), i);
                    break;
            }
            // Sent only after the store call has returned, so a number that reaches the parent
            // stands for a completed write. An int is far below PIPE_BUF and therefore arrives
            // whole.
            if (write(fds[1], &i, sizeof i) != sizeof i) _exit(3);
        }
        // _exit skips the exit handlers and buffered output inherited from the test process.
        _exit(0);
    }
    // With the parent's copy of the write end still open, the read loop would never see end of
    // file after the child dies.
    close(fds[1]);
    int last = -1, got = 0, n = 0;
    while (read(fds[0], &got, sizeof got) == sizeof got) {
        last = got;
        // The kill is sent once, at the 3000th report. The loop then drains what is still in the
        // pipe, so `last` ends up as the final reported write.
        if (++n == 3000) kill(child, SIGKILL);
    }
    close(fds[0]);
    int status = 0;
    // Also makes sure the child is dead, and its file locks released, before this process opens
    // the database.
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the child ended before it was killed";
    // Reports count from 0, so 3000 of them end at 2999 or later.
    ASSERT_GE(last, 2999);

    testkit::Harness h(cfg);
    storetest::RawDb raw(profile.path);
    EXPECT_EQ(raw.Scalar("PRAGMA integrity_check"), "ok");
    // Stops at `last`: one more write may have been committed without being reported, and either
    // outcome is fine for it.
    for (int i = 0; i <= last; ++i) {
        std::string key = "burst." + std::to_string(i);
        switch (i % 3) {
            case 0:
                ASSERT_EQ(PlayerPrefs::GetInt(key, -1), i) << key;
                break;
            case 1:
                ASSERT_EQ(SaveGameStore::GetString(key), std::string(200, char('a' + i % 26))) << key;
                break;
            case 2:
                ASSERT_EQ(SecurePrefs::GetInt(key, -1), i) << key;
                break;
        }
    }
    // Recovering after a kill must not be mistaken for damage.
    EXPECT_TRUE(storetest::FilesStartingWith(profile.path, kAsidePrefix).empty());
}

TEST(StoreDatabase, WritesInATransactionAreCommittedTogetherWhenTheOutermostScopeCloses) {
    testkit::TempDir profile;
    engine::WorldConfig cfg;
    cfg.dataDir = profile.path;
    {
        testkit::Harness h(cfg);
        PlayerPrefs::SetInt("before", 1);  // opens the database
        // RawDb opens without SQLITE_OPEN_CREATE, so the write above has to come first and create
        // the file.
        storetest::RawDb raw(profile.path);
        // Asks through the second connection, which sees committed rows only. A failed query gives
        // "", which matches none of the expected counts.
        auto count = [&] { return raw.Scalar("SELECT count(*) FROM prefs WHERE key IN ('a', 'b', 'c')"); };
        {
            StoreDatabase::Transaction outer;
            PlayerPrefs::SetInt("a", 1);
            {
                StoreDatabase::Transaction inner;  // joins the outer one
                PlayerPrefs::SetString("b", "two");
            }
            EXPECT_EQ(count(), "0") << "an inner scope committed on its own";
            PlayerPrefs::SetFloat("c", 3.5f);
            // The scope's own writes read back at once; another connection sees none of them yet.
            EXPECT_EQ(PlayerPrefs::GetString("b"), "two");
            EXPECT_EQ(count(), "0");
        }
        EXPECT_EQ(count(), "3");
        // Two transactions in a row on the same database, the second one overwriting.
        {
            StoreDatabase::Transaction again;
            PlayerPrefs::SetInt("a", 10);
            PlayerPrefs::DeleteKey("b");
        }
        // Overwriting "a" keeps its row and deleting "b" removes one, so 3 becomes 2.
        EXPECT_EQ(count(), "2");
        // Outside a scope each write is committed alone, as before.
        PlayerPrefs::SetInt("b", 20);
        EXPECT_EQ(count(), "3");
    }
    testkit::Harness reopened(cfg);
    EXPECT_EQ(PlayerPrefs::GetInt("a"), 10);
    // "b" held a string before it was deleted; the later integer is what survives the restart.
    EXPECT_EQ(PlayerPrefs::GetInt("b"), 20);
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("c"), 3.5f);
}

TEST(StoreDatabase, TransactionWithoutAnEngineDoesNothing) {
    // No World is current, so both opening and closing the scope must cope without a database. The
    // write is dropped, and the read gives its fallback of -1.
    StoreDatabase::Transaction none;
    PlayerPrefs::SetInt("nowhere", 1);
    EXPECT_EQ(PlayerPrefs::GetInt("nowhere", -1), -1);
}
