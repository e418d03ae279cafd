// A server's network thread that serves new connections first. Asio runs ready work in the order it became
// ready: under load, a new connection's every step (its upgrade, its join, the answer to its first message)
// waits behind one turn of every busy connection. Here the thread first takes everything that is ready out
// of the context, then runs the work of new connections before the rest. A connection is new until the
// layer above settles it (or it has read its share of messages); settled connections take turns in order,
// and they always get some turns, however many new connections arrive.
#pragma once
#include <boost/asio/execution.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/post.hpp>
#include <atomic>
#include <cstddef>
#include <deque>
#include <memory>
#include <optional>
#include <thread>
#include <type_traits>
#include <utility>

namespace engine::net {

/// One thread, one context, two lanes of work: new connections' and the others'.
class OrderedIoThread {
public:
    OrderedIoThread();
    ~OrderedIoThread();
    OrderedIoThread(const OrderedIoThread&) = delete;
    OrderedIoThread& operator=(const OrderedIoThread&) = delete;

    boost::asio::io_context& Context() { return context_; }
    /// Stops the context and joins the thread; work still waiting never runs. Idempotent; not from the thread.
    void Stop();

    /// Work of one kind, moved once into its lane.
    class Task {
    public:
        template <class F>
        explicit Task(F&& f) : p_(new Impl<std::decay_t<F>>(std::forward<F>(f))) {}
        void operator()() { p_->Run(); }

    private:
        struct Base {
            virtual ~Base() = default;
            virtual void Run() = 0;
        };
        template <class F>
        struct Impl : Base {
            F f;
            explicit Impl(F&& x) : f(std::move(x)) {}
            explicit Impl(const F& x) : f(x) {}
            void Run() override { f(); }
        };
        std::unique_ptr<Base> p_;
    };

    /// Queues `task` on the lane `isNew` names; on this thread only.
    void Queue(Task task, bool isNew);
    /// True on this object's thread.
    bool InThisThread() const;

    /// Runs of work between two looks at what became ready, at most: new connections' first, then at
    /// least one of the others', so neither kind waits on the other for long.
    static constexpr int kNewPerRound = 64;
    static constexpr int kOthersPerRound = 64;
    static constexpr int kMostTakenAtOnce = 1 << 16;

private:
    void Loop();

    boost::asio::io_context context_;
    std::optional<boost::asio::executor_work_guard<boost::asio::io_context::executor_type>> work_;
    std::deque<Task> new_, others_;  // touched only on the thread
    std::thread thread_;
};

/// The executor of one connection on an OrderedIoThread: its work goes to the lane its `isNew` flag names
/// when the work becomes ready. Wrap it in a strand (the connection's work then runs in order).
class OrderedExecutor {
public:
    OrderedExecutor(OrderedIoThread& thread, std::shared_ptr<std::atomic<bool>> isNew)
        : thread_(&thread), isNew_(std::move(isNew)) {}

    // Work is never run inside execute: it always waits in its lane. The strand above may still run work
    // of its own connection at once (possibly blocking), unless asked not to (never).

    template <class F>
    void execute(F&& f) const {
        if (thread_->InThisThread()) {
            thread_->Queue(OrderedIoThread::Task(std::forward<F>(f)), isNew_ && isNew_->load(std::memory_order_relaxed));
            return;
        }
        // From another thread: into the context first, sorted into a lane when the thread takes it.
        boost::asio::post(thread_->Context(), [thread = thread_, isNew = isNew_, f = std::forward<F>(f)]() mutable {
            thread->Queue(OrderedIoThread::Task(std::move(f)), isNew && isNew->load(std::memory_order_relaxed));
        });
    }

    boost::asio::io_context& query(boost::asio::execution::context_t) const noexcept { return thread_->Context(); }
    boost::asio::execution::blocking_t query(boost::asio::execution::blocking_t) const noexcept {
        return never_ ? boost::asio::execution::blocking_t(boost::asio::execution::blocking.never)
                      : boost::asio::execution::blocking_t(boost::asio::execution::blocking.possibly);
    }
    OrderedExecutor require(boost::asio::execution::blocking_t::never_t) const {
        OrderedExecutor e = *this;
        e.never_ = true;
        return e;
    }
    OrderedExecutor require(boost::asio::execution::blocking_t::possibly_t) const {
        OrderedExecutor e = *this;
        e.never_ = false;
        return e;
    }

    bool operator==(const OrderedExecutor& o) const noexcept {
        return thread_ == o.thread_ && isNew_ == o.isNew_ && never_ == o.never_;
    }
    bool operator!=(const OrderedExecutor& o) const noexcept { return !(*this == o); }

private:
    OrderedIoThread* thread_;
    std::shared_ptr<std::atomic<bool>> isNew_;
    bool never_ = false;
};

}  // namespace engine::net
