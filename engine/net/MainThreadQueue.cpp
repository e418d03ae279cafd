// The main-thread queue and the engine system that drains it once per frame.
#include "engine/net/MainThreadQueue.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <utility>

#include "engine/core/World.h"

namespace engine::net {
namespace {

std::mutex& QueueMutex() {
    static std::mutex m;
    return m;
}
// Counts every post, so that a waiting drain sees one without taking the lock.
std::atomic<uint64_t>& PostCount() {
    static std::atomic<uint64_t> n{0};
    return n;
}
// The post count the last drain took its batch at: while no post came since, a drain has nothing to do and
// costs a load and a compare (the frame loop drains every frame, and the queue is empty in most).
std::atomic<uint64_t>& DrainedCount() {
    static std::atomic<uint64_t> n{0};
    return n;
}
// Wakes a DrainUntil as soon as something is posted.
std::condition_variable& Posted() {
    static std::condition_variable c;
    return c;
}
std::deque<std::function<void()>>& Tasks() {
    static std::deque<std::function<void()>> tasks;
    return tasks;
}

// Early in the frame, before FixedUpdate and Update, so game code sees network results that frame.
class NetSystem : public System {
public:
    int Order() const override { return -50; }
    void BeginFrame() override { MainThreadQueue::Drain(); }
};

}  // namespace

void MainThreadQueue::Post(std::function<void()> task) {
    if (!task) return;
    {
        std::lock_guard lock(QueueMutex());
        Tasks().push_back(std::move(task));
        PostCount().fetch_add(1, std::memory_order_release);
    }
    Posted().notify_all();
}

size_t MainThreadQueue::Drain() {
    // A post counts itself under the lock after queuing its task, so an unchanged count means an empty queue
    // (a post still on its way is taken by the next drain, as if it had come a moment later).
    if (PostCount().load(std::memory_order_acquire) == DrainedCount().load(std::memory_order_relaxed)) return 0;
    std::deque<std::function<void()>> batch;
    {
        std::lock_guard lock(QueueMutex());
        batch.swap(Tasks());
        // Under the lock: tasks posted from here on (also by the batch's own tasks) wait for the next drain.
        DrainedCount().store(PostCount().load(std::memory_order_relaxed), std::memory_order_relaxed);
    }
    for (auto& task : batch) task();
    return batch.size();
}

size_t MainThreadQueue::Pending() {
    std::lock_guard lock(QueueMutex());
    return Tasks().size();
}

void MainThreadQueue::AttachToWorld() {
    if (World* world = World::Current()) world->GetSystem<NetSystem>();
}

bool DrainUntil(const std::function<bool()>& done, double timeoutSeconds) {
    const auto deadline = std::chrono::steady_clock::now() +
                          std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(timeoutSeconds));
    // While answers keep coming, the next one usually follows within a fraction of a millisecond: look for
    // it for a while before sleeping, as a thread put to sleep takes longer to wake than the answer takes to
    // come. After a sleep with nothing posted, sleep at once until the next post.
    constexpr auto kLookFor = std::chrono::microseconds(1000);
    bool quiet = false;
    while (true) {
        const uint64_t seen = PostCount().load(std::memory_order_acquire);
        MainThreadQueue::Drain();
        if (done()) return true;
        if (std::chrono::steady_clock::now() >= deadline) return false;
        if (!quiet) {
            const auto lookUntil = std::min(deadline, std::chrono::steady_clock::now() + kLookFor);
            while (PostCount().load(std::memory_order_acquire) == seen && std::chrono::steady_clock::now() < lookUntil)
                std::this_thread::yield();
            if (PostCount().load(std::memory_order_acquire) != seen) continue;
        }
        // Then woken by the next post at once; `done` may also turn true without a post, so look again
        // after a short while regardless.
        std::unique_lock lock(QueueMutex());
        quiet = !Posted().wait_for(lock, std::chrono::milliseconds(2), [&] { return PostCount().load() != seen; });
    }
}

}  // namespace engine::net
