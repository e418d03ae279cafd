// The server's network thread: new connections' work goes before work that was ready earlier, and settled
// connections still get their turns while new work keeps coming.
#include <gtest/gtest.h>

#include <atomic>
#include <boost/asio/post.hpp>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>

#include "engine/net/ServeOrder.h"

using namespace engine::net;

namespace {

bool WaitFor(const std::function<bool()>& done, double seconds = 10) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!done()) {
        if (std::chrono::steady_clock::now() > until) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

struct Lanes {
    OrderedIoThread thread;
    std::shared_ptr<std::atomic<bool>> settled = std::make_shared<std::atomic<bool>>(false);
    std::shared_ptr<std::atomic<bool>> fresh = std::make_shared<std::atomic<bool>>(true);
    std::mutex mutex;
    std::string order;  // 'o' settled, 'n' new
    void Note(char c) {
        std::lock_guard lock(mutex);
        order += c;
    }
    std::string Order() {
        std::lock_guard lock(mutex);
        return order;
    }
};

}  // namespace

TEST(ServeOrderTest, NewConnectionsWorkGoesFirstAndASettledOneWaitsItsTurn) {
    Lanes lanes;
    // Everything becomes ready at once, settled work first: the new work still runs before it.
    boost::asio::post(lanes.thread.Context(), [&] {
        for (int i = 0; i < 100; ++i) OrderedExecutor(lanes.thread, lanes.settled).execute([&] { lanes.Note('o'); });
        for (int i = 0; i < 3; ++i) OrderedExecutor(lanes.thread, lanes.fresh).execute([&] { lanes.Note('n'); });
    });
    ASSERT_TRUE(WaitFor([&] { return lanes.Order().size() == 103; }));
    EXPECT_EQ(lanes.Order().substr(0, 3), "nnn");
    EXPECT_EQ(lanes.Order().find('n', 3), std::string::npos);

    // Work sent from another thread is sorted when the thread takes it: once settled, a connection's work
    // waits behind the work that was ready before it.
    lanes.fresh->store(false);
    lanes.order.clear();
    boost::asio::post(lanes.thread.Context(), [&] {
        for (int i = 0; i < 20; ++i) OrderedExecutor(lanes.thread, lanes.settled).execute([&] { lanes.Note('o'); });
        OrderedExecutor(lanes.thread, lanes.fresh).execute([&] { lanes.Note('n'); });
    });
    ASSERT_TRUE(WaitFor([&] { return lanes.Order().size() == 21; }));
    EXPECT_EQ(lanes.Order().back(), 'n');
    std::atomic<bool> fromOutside{false};
    OrderedExecutor(lanes.thread, lanes.fresh).execute([&] { fromOutside = true; });
    EXPECT_TRUE(WaitFor([&] { return fromOutside.load(); }));
}

TEST(ServeOrderTest, SettledConnectionsKeepTheirTurnsWhileNewWorkKeepsComing) {
    Lanes lanes;
    constexpr int kNewChain = 20000;
    constexpr int kSettled = 50;
    std::atomic<int> newRuns{0}, settledRuns{0}, newRunsWhenSettledDone{-1};
    std::function<void()> step = [&] {
        if (++newRuns < kNewChain) OrderedExecutor(lanes.thread, lanes.fresh).execute(step);
    };
    boost::asio::post(lanes.thread.Context(), [&] {
        for (int i = 0; i < kSettled; ++i)
            OrderedExecutor(lanes.thread, lanes.settled).execute([&] {
                if (++settledRuns == kSettled) newRunsWhenSettledDone = newRuns.load();
            });
        OrderedExecutor(lanes.thread, lanes.fresh).execute(step);
    });
    ASSERT_TRUE(WaitFor([&] { return newRuns == kNewChain && settledRuns == kSettled; }));
    EXPECT_GE(newRunsWhenSettledDone.load(), 0);
    EXPECT_LT(newRunsWhenSettledDone.load(), kNewChain) << "settled work waited for the whole flood of new work";
}

TEST(ServeOrderTest, WorkStillWaitingWhenTheThreadStopsIsReleased) {
    auto held = std::make_shared<int>(0);
    {
        OrderedIoThread thread;
        auto fresh = std::make_shared<std::atomic<bool>>(true);
        std::atomic<bool> stopHere{false};
        boost::asio::post(thread.Context(), [&] {
            // Keeps the thread busy in one piece of work while more is queued behind it.
            while (!stopHere) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        });
        for (int i = 0; i < 10; ++i) OrderedExecutor(thread, fresh).execute([held] { ++*held; });
        std::thread stopper([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            thread.Context().stop();
            stopHere = true;
        });
        stopper.join();
        thread.Stop();
    }
    EXPECT_EQ(held.use_count(), 1) << "the waiting work was let go";
}
