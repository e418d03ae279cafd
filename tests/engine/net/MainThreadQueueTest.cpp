// The hand-over queue: drained by the frame loop once a network object exists, in order, from any thread.
#include <gtest/gtest.h>

#include <functional>
#include <thread>
#include <vector>

#include "engine/core/World.h"
#include "engine/net/MainThreadQueue.h"

using namespace engine::net;

TEST(MainThreadQueueTest, TheFrameLoopDrainsTasksFromOtherThreadsInOrder) {
    MainThreadQueue::Drain();
    engine::World world;
    MainThreadQueue::AttachToWorld();
    MainThreadQueue::AttachToWorld();  // a second network object adds no second drain
    std::vector<int> ran;
    std::thread worker([&] {
        for (int i = 0; i < 3; ++i) MainThreadQueue::Post([&ran, i] { ran.push_back(i); });
    });
    worker.join();
    // A task posted while draining waits for the next frame.
    MainThreadQueue::Post([&] { MainThreadQueue::Post([&] { ran.push_back(99); }); });
    world.Frame(0.016);
    EXPECT_EQ(ran, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(MainThreadQueue::Pending(), 1u);
    world.Frame(0);  // also at a zero-length frame
    EXPECT_EQ(ran, (std::vector<int>{0, 1, 2, 99}));
    EXPECT_EQ(MainThreadQueue::Pending(), 0u);
    MainThreadQueue::Drain();  // nothing left behind that points at this test's locals
}

// The frame loop's drain skips the queue while nothing was posted: a post after quiet frames, from this
// thread, from another one, or from inside a drained task, is still run at the next frame.
TEST(MainThreadQueueTest, APostAfterQuietFramesRunsAtTheNextFrame) {
    MainThreadQueue::Drain();
    engine::World world;
    MainThreadQueue::AttachToWorld();
    std::vector<int> ran;
    const struct {
        const char* from;
        std::function<void()> post;
        std::vector<int> afterFrame;
    } cases[] = {
        {"this thread", [&] { MainThreadQueue::Post([&] { ran.push_back(1); }); }, {1}},
        {"another thread", [&] { std::thread([&] { MainThreadQueue::Post([&] { ran.push_back(2); }); }).join(); }, {1, 2}},
        {"a drained task", [&] { MainThreadQueue::Post([&] { MainThreadQueue::Post([&] { ran.push_back(3); }); }); }, {1, 2}},
        {"no new post (the one a drained task made)", [] {}, {1, 2, 3}},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.from);
        for (int i = 0; i < 3; ++i) world.Frame(0.016);  // quiet frames before the post
        EXPECT_EQ(MainThreadQueue::Drain(), 0u);
        c.post();
        world.Frame(0.016);
        EXPECT_EQ(ran, c.afterFrame);
    }
    EXPECT_EQ(MainThreadQueue::Pending(), 0u);
    MainThreadQueue::Drain();  // nothing left behind that points at this test's locals
}
