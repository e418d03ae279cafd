// The hand-over queue: drained by the frame loop once a network object exists, in order, from any thread.
#include <gtest/gtest.h>

#include <thread>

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
}
