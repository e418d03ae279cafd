// Threads running one Asio context.
#include "engine/net/IoThreads.h"

#include <algorithm>

namespace engine::net {

// Runs one io_context on its own threads until Stop. The work guard keeps the threads from ending
// while nothing is queued. A single thread with a lookForMore time polls before it sleeps;
// otherwise each thread simply calls run().
IoThreads::IoThreads(int count, std::chrono::microseconds lookForMore) : context_(std::max(1, count)) {
    work_.emplace(context_.get_executor());
    if (count <= 1 && lookForMore.count() > 0) {
        threads_.emplace_back([this, lookForMore] {
            auto last = std::chrono::steady_clock::now();
            while (!context_.stopped()) {
                // With lookForMore at 50 microseconds, the thread polls for 50 after its last
                // handler, then blocks in run_one; each handler run restarts the time.
                if (context_.poll_one() > 0) {
                    last = std::chrono::steady_clock::now();
                } else if (std::chrono::steady_clock::now() - last < lookForMore) {
                    std::this_thread::yield();
                } else if (context_.run_one() > 0) {  // sleeps until there is work
                    last = std::chrono::steady_clock::now();
                }
            }
        });
        return;
    }
    for (int i = 0; i < std::max(1, count); ++i) threads_.emplace_back([this] { context_.run(); });
}

IoThreads::~IoThreads() { Stop(); }

void IoThreads::Stop() {
    // An empty list means Stop has already finished, so the destructor may call it again.
    if (threads_.empty()) return;
    work_.reset();
    context_.stop();
    for (auto& t : threads_) t.join();
    threads_.clear();
}

bool IoThreads::InThisThread() const {
    auto me = std::this_thread::get_id();
    return std::any_of(threads_.begin(), threads_.end(), [me](const std::thread& t) { return t.get_id() == me; });
}

}  // namespace engine::net
