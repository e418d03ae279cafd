// Routines: C++20 coroutines owned by a Behaviour and resumed once per frame after Update.
#pragma once
#include <coroutine>
#include <functional>
#include <memory>

#include "engine/core/Object.h"

namespace engine {

class Behaviour;
struct RoutineState;

/// Suspends for `seconds` of game time (frozen while the time scale is 0).
struct WaitForSeconds {
    float seconds;
};
/// Suspends for `seconds` of real time (runs on while the game is paused).
struct WaitForSecondsRealtime {
    float seconds;
};
/// Suspends until the next frame.
struct NextFrame {};
/// Suspends until the predicate is true (checked once per frame).
struct WaitUntil {
    std::function<bool()> predicate;
};
/// Suspends while the predicate is true.
struct WaitWhile {
    std::function<bool()> predicate;
};

class Routine;

namespace detail {
enum class WaitKind { None, GameTime, RealTime, Frame, Until, While, Child };
struct WaitSpec {
    WaitKind kind = WaitKind::None;
    double until = 0;
    int64_t frame = 0;
    std::function<bool()> predicate;
    std::shared_ptr<RoutineState> child;
};
void SetWait(WaitSpec& w, const WaitForSeconds& x);
void SetWait(WaitSpec& w, const WaitForSecondsRealtime& x);
void SetWait(WaitSpec& w, const NextFrame& x);
void SetWait(WaitSpec& w, WaitUntil x);
void SetWait(WaitSpec& w, WaitWhile x);
}  // namespace detail

class Routine {
public:
    struct promise_type {
        detail::WaitSpec wait;
        RoutineState* state = nullptr;
        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();

        template <class W>
        struct Awaiter {
            W w;
            bool await_ready() const noexcept { return false; }
            void await_suspend(std::coroutine_handle<promise_type> h) { detail::SetWait(h.promise().wait, std::move(w)); }
            void await_resume() const noexcept {}
        };
        Awaiter<WaitForSeconds> await_transform(WaitForSeconds w) { return {w}; }
        Awaiter<WaitForSecondsRealtime> await_transform(WaitForSecondsRealtime w) { return {w}; }
        Awaiter<NextFrame> await_transform(NextFrame w) { return {w}; }
        Awaiter<WaitUntil> await_transform(WaitUntil w) { return {std::move(w)}; }
        Awaiter<WaitWhile> await_transform(WaitWhile w) { return {std::move(w)}; }
        struct ChildAwaiter {
            std::coroutine_handle<promise_type> child;
            bool await_ready() const noexcept { return false; }
            void await_suspend(std::coroutine_handle<promise_type> h);
            void await_resume() const noexcept {}
        };
        /// `co_await OtherRoutine()` runs it as a routine of the same owner and waits for its end.
        ChildAwaiter await_transform(Routine child);
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : h_(h) {}
    Routine(Routine&& o) noexcept : h_(o.h_) { o.h_ = {}; }
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (h_) h_.destroy();
            h_ = o.h_;
            o.h_ = {};
        }
        return *this;
    }
    ~Routine() {
        if (h_) h_.destroy();
    }
    Handle Release() {
        auto h = h_;
        h_ = {};
        return h;
    }
    bool Valid() const { return bool(h_); }

private:
    Handle h_{};
};

inline Routine::promise_type::ChildAwaiter Routine::promise_type::await_transform(Routine child) { return {child.Release()}; }

struct RoutineState {
    Routine::Handle handle{};
    Ref<Behaviour> owner;
    bool stopped = false;
    bool running = false;
    bool done = false;
    /// Stops this routine and the nested routine it waits for (and so on down).
    void Stop();
    ~RoutineState();
};

/// Names a running routine so that it can be stopped.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::shared_ptr<RoutineState> s) : state_(std::move(s)) {}
    bool IsRunning() const { return state_ && !state_->stopped && !state_->done; }
    /// Stops the routine together with the nested routines it is waiting for.
    void Stop() {
        if (state_) state_->Stop();
    }
    const std::shared_ptr<RoutineState>& State() const { return state_; }
    explicit operator bool() const { return bool(state_); }

private:
    std::shared_ptr<RoutineState> state_;
};

}  // namespace engine
