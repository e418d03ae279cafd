// A Boost.Asio context and the threads that run it, for the WebSocket client and server.
#pragma once
#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>
#include <optional>
#include <thread>
#include <vector>

namespace engine::net {

class IoThreads {
public:
    /// Starts `count` threads (at least one) that run the context until Stop.
    explicit IoThreads(int count);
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
