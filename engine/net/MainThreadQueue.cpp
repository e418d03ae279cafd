// The main-thread queue and the engine system that drains it once per frame.
#include "engine/net/MainThreadQueue.h"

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
    }
    Posted().notify_all();
}

size_t MainThreadQueue::Drain() {
    std::deque<std::function<void()>> batch;
    {
        std::lock_guard lock(QueueMutex());
        batch.swap(Tasks());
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
    auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(timeoutSeconds);
    while (true) {
        MainThreadQueue::Drain();
        if (done()) return true;
        if (std::chrono::steady_clock::now() >= deadline) return false;
        // Woken by the next post at once (a network answer waits for no timer); `done` may also turn true
        // without a post, so look again after a short while regardless.
        std::unique_lock lock(QueueMutex());
        Posted().wait_for(lock, std::chrono::milliseconds(2), [] { return !Tasks().empty(); });
    }
}

}  // namespace engine::net
