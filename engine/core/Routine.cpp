// Wait conditions of routines and the nesting of one routine inside another.
#include "engine/core/Routine.h"

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace engine {

namespace detail {
namespace {
/// Starts a new wait of `kind` from this frame; what the last one held goes (a predicate, a nested routine).
void Begin(WaitSpec& w, WaitKind kind) {
    w.kind = kind;
    w.until = 0;
    w.frame = Time::frameCount;
    if (w.predicate) w.predicate = nullptr;
    if (w.child) w.child.reset();
}
}  // namespace

void SetWait(WaitSpec& w, const WaitForSeconds& x) {
    Begin(w, WaitKind::GameTime);
    // An absolute deadline on the game clock: 1.5 seconds asked for at time 12 gives 13.5.
    w.until = Time::time + double(x.seconds);
}
void SetWait(WaitSpec& w, const WaitForSecondsRealtime& x) {
    Begin(w, WaitKind::RealTime);
    w.until = Time::realtimeSinceStartup + double(x.seconds);
}
void SetWait(WaitSpec& w, const NextFrame&) { Begin(w, WaitKind::Frame); }
void SetWait(WaitSpec& w, WaitUntil x) {
    Begin(w, WaitKind::Until);
    w.predicate = std::move(x.predicate);
}
void SetWait(WaitSpec& w, WaitWhile x) {
    Begin(w, WaitKind::While);
    w.predicate = std::move(x.predicate);
}
}  // namespace detail

void Routine::promise_type::unhandled_exception() {
    try {
        // Rethrows the current exception to learn its type. It goes no further: on return the
        // coroutine moves to its final suspend point, so the routine ends.
        throw;
    } catch (const std::exception& e) {
        spdlog::error("routine raised: {}", e.what());
    } catch (...) {
        spdlog::error("routine raised an unknown exception");
    }
}

void Routine::promise_type::ChildAwaiter::await_suspend(std::coroutine_handle<promise_type> h) {
    auto& p = h.promise();
    p.wait = {};
    p.wait.kind = detail::WaitKind::Child;
    auto* w = World::Current();
    Behaviour* owner = p.state ? p.state->owner.get() : nullptr;
    // With nobody to run the child, its frame is destroyed here, because Release has already taken
    // it from its Routine. The wait stays a Child wait with a null child.
    if (!w || !owner) {
        if (child) child.destroy();
        return;
    }
    p.wait.child = w->StartRoutine(owner, Routine(child));
}

void RoutineState::Stop() {
    if (auto* w = World::Current()) w->NoteRoutineStopped();
    // Walks down the nested waits: if A waits for B and B for C, all three are flagged. Frames are
    // destroyed in the destructor, not here, so a routine can stop itself while it runs.
    for (RoutineState* s = this; s;) {
        s->stopped = true;
        if (!s->handle) break;
        const detail::WaitSpec& w = s->handle.promise().wait;
        s = w.kind == detail::WaitKind::Child ? w.child.get() : nullptr;
    }
}

RoutineState::~RoutineState() {
    // Destroying the frame also destroys its locals and drops its hold on a nested routine.
    if (handle) handle.destroy();
}

}  // namespace engine
