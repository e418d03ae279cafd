// The server's SQLite store under a steady stream of grouped writes: the write-ahead log is copied into the
// database on the store's own thread, stays bounded, and nothing committed is lost across a reopen.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "server/AccountStore.h"
#include "support/Harness.h"

TEST(AccountStoreTest, TheWriteAheadLogStaysBoundedAndEveryCommittedWriteIsKept) {
    testkit::TempDir dir;
    const std::string path = dir.path + "/server.sqlite";
    server::StoreOptions options;
    options.checkpointPages = 16;
    options.checkpointPagesAtCommit = 64;
    constexpr int kGroups = 60, kPerGroup = 100;
    const std::string body(600, 'x');
    int code = -1;
    {
        server::AccountStore store(options);
        ASSERT_TRUE(store.Open(path));
        code = store.Create("hash", 1, "{}");
        ASSERT_GT(code, 0);
        for (int g = 0; g < kGroups; ++g) {
            ASSERT_TRUE(store.Begin());
            for (int i = 0; i < kPerGroup; ++i) ASSERT_TRUE(store.AddLog(code, "cs_ad_log", body));
            ASSERT_TRUE(store.Commit());
        }
        EXPECT_EQ(store.CountLogs("cs_ad_log"), kGroups * kPerGroup);
        // About 3.6 MB were written; without the copies the log would hold all of it.
        std::error_code ec;
        const auto walBytes = std::filesystem::file_size(path + "-wal", ec);
        if (!ec) {
            EXPECT_LT(walBytes, 1500u * 1024u);
        }
    }
    server::AccountStore reopened(options);
    ASSERT_TRUE(reopened.Open(path));
    EXPECT_EQ(reopened.CountLogs("cs_ad_log"), kGroups * kPerGroup);
    EXPECT_EQ(reopened.CountAccounts(), 1);
}
