// A Boost.Asio context and the threads that run it, for the WebSocket client and server.
#pragma once
#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>
#include <chrono>
#include <optional>
#include <thread>
#include <vector>

namespace engine::net {

class IoThreads {
public:
    /// Starts `count` threads (at least one) that run the context until Stop. With `lookForMore` above 0
    /// (one thread only), the thread keeps looking for new work that long after each piece before it
    /// sleeps: a conversation of one message at a time then never waits for the thread to wake.
    explicit IoThreads(int count, std::chrono::microseconds lookForMore = std::chrono::microseconds(0));
    ~IoThreads();
    IoThreads(const IoThreads&) = delete;
    IoThreads& operator=(const IoThreads&) = delete;

    boost::asio::io_context& Context() { return context_; }
    /// Stops the context and joins its threads; handlers still queued never run. Idempotent.
    /// Must not be called from one of its own threads.
    void Stop();
    /// True on one of this context's threads.
    bool InThisThread() const;

private:
    boost::asio::io_context context_;
    std::optional<boost::asio::executor_work_guard<boost::asio::io_context::executor_type>> work_;
    std::vector<std::thread> threads_;
};

}  // namespace engine::net
