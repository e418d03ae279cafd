// The server's database thread: a session job is committed without waiting for the logs queued before it,
// and logs still get their turns while sessions keep coming.
#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "server/AccountStore.h"
#include "server/DbWorker.h"
#include "support/Harness.h"

namespace {

struct Worker {
    testkit::TempDir dir;
    server::AccountStore store;
    std::unique_ptr<server::DbWorker> worker;
    std::mutex mutex;
    std::vector<std::string> done;  // the jobs in the order they were reported
    std::promise<void> holdGo_;

    Worker() {
        EXPECT_TRUE(store.Open(dir.path + "/server.sqlite"));
        worker = std::make_unique<server::DbWorker>(store, 100000, 512);
    }
    void Post(const std::string& name, bool urgent, std::function<void()> during = {}, std::function<void()> after = {}) {
        server::DbWorker::Job job;
        job.work = [during, name](server::AccountStore& s) {
            if (during) during();
            return s.AddLog(1, name, "{}");
        };
        job.done = [this, name, after](bool stored) {
            EXPECT_TRUE(stored) << name;
            {
                std::lock_guard lock(mutex);
                done.push_back(name);
            }
            if (after) after();
        };
        ASSERT_TRUE(worker->Post(std::move(job), urgent));
    }
    size_t Count() {
        std::lock_guard lock(mutex);
        return done.size();
    }
    long Position(const std::string& name) {
        std::lock_guard lock(mutex);
        for (size_t i = 0; i < done.size(); ++i)
            if (done[i] == name) return long(i);
        return -1;
    }
    /// Holds the thread on a first log ("hold") until Release, so what is posted meanwhile queues up.
    void Hold() {
        std::promise<void> started;
        auto go = holdGo_.get_future().share();
        Post("hold", false, [&started, go] {
            started.set_value();
            go.wait();
        });
        started.get_future().wait();
    }
    void Release() { holdGo_.set_value(); }
    bool WaitCount(size_t n) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (Count() < n)
            if (std::chrono::steady_clock::now() > until) return false;
            else std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return true;
    }
};

}  // namespace

TEST(DbWorkerTest, ASessionCutsTheRunningGroupOfLogsShortAndIsCommittedOnItsOwn) {
    Worker w;
    // A first log holds the thread while the others queue up, so that they make one group.
    w.Hold();
    std::promise<void> firstStarted, firstGo;
    auto firstGoFuture = firstGo.get_future().share();
    constexpr int kLogs = 300;
    for (int i = 0; i < kLogs; ++i) {
        if (i == 0) {
            w.Post("log0", false, [&] {
                firstStarted.set_value();
                firstGoFuture.wait();
            });
        } else {
            w.Post("log" + std::to_string(i), false);
        }
    }
    w.Release();
    // The group of logs is running: now a session comes.
    firstStarted.get_future().wait();
    w.Post("session", true);
    firstGo.set_value();
    ASSERT_TRUE(w.WaitCount(kLogs + 2));
    const long session = w.Position("session");
    EXPECT_GT(session, 1);
    EXPECT_LE(session, long(1 + server::DbWorker::kLeastBeforeCut)) << "the session waited for the group of logs";
    for (int i = 1; i < kLogs; ++i) EXPECT_LT(w.Position("log" + std::to_string(i - 1)), w.Position("log" + std::to_string(i)));
    EXPECT_EQ(w.store.CountLogs("session"), 1);
    EXPECT_EQ(w.store.CountLogs("log299"), 1);
}

TEST(DbWorkerTest, LogsStillGoWhileSessionsKeepComing) {
    Worker w;
    w.Hold();
    constexpr int kLogs = 200, kSessions = 200;
    for (int i = 0; i < kLogs; ++i) w.Post("log" + std::to_string(i), false);
    // Each session's answer brings the next session, so one is always waiting.
    std::function<void(int)> session = [&](int n) {
        w.Post("session" + std::to_string(n), true, {}, [&, n] {
            if (n + 1 < kSessions) session(n + 1);
        });
    };
    session(0);
    w.Release();
    ASSERT_TRUE(w.WaitCount(1 + kLogs + kSessions));
    EXPECT_LT(w.Position("log" + std::to_string(kLogs - 1)), w.Position("session" + std::to_string(kSessions - 1)))
        << "the logs waited until the sessions stopped coming";
    EXPECT_LT(w.Position("session0"), w.Position("log" + std::to_string(server::DbWorker::kLeastBeforeCut + 1)));
}
