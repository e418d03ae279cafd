// Hands work from the network threads to the main thread: one queue, drained once per frame.
#pragma once
#include <cstddef>
#include <functional>
#include <memory>

namespace engine::net {

/// The queue every network result goes through. Worker threads post; the main thread drains.
class MainThreadQueue {
public:
    /// Queues `task` to run on the main thread at the next drain. Safe from any thread.
    static void Post(std::function<void()> task);
    /// Runs every task queued so far, in order, on the calling thread; returns how many ran.
    /// Tasks posted while draining wait for the next drain. The engine calls this once per frame;
    /// tests and programs without a frame loop call it themselves.
    static size_t Drain();
    /// Tasks waiting to run.
    static size_t Pending();
    /// Makes sure the running World drains the queue at the start of each frame (no-op without one).
    static void AttachToWorld();
};

/// Drains the queue until `done()` is true or `timeoutSeconds` of real time pass; true when done.
/// For tests and tools that have no frame loop.
bool DrainUntil(const std::function<bool()>& done, double timeoutSeconds);

}  // namespace engine::net
