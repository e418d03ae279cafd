// Animator state machine, curve application, clip events and the system that updates animators each frame.
#include "engine/render/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/render/Colorable.h"

namespace engine {
namespace {
/// Runs the enabled animators after routines, each on its own clock.
class AnimatorSystem final : public System {
public:
    void Add(Animator* a) {
        for (auto& r : list_)
            if (r.get() == a) return;
        list_.emplace_back(a);
    }
    // Entries whose animator no longer exists are dropped on the way.
    void Remove(Animator* a) {
        list_.erase(std::remove_if(list_.begin(), list_.end(), [a](const Ref<Animator>& r) { return !r || r.get() == a; }),
                    list_.end());
    }
    void AfterRoutines() override {
        auto snapshot = list_;  // events may add or remove animators
        for (auto& r : snapshot) {
            Animator* a = r.get();
            // Events run by an earlier animator in this pass may have destroyed or disabled this
            // one, and the snapshot still lists it.
            if (!a || !a->isActiveAndEnabled()) continue;
            a->Advance(a->updateMode == AnimatorUpdateMode::UnscaledTime ? Time::unscaledDeltaTime : Time::deltaTime);
        }
    }

private:
    std::vector<Ref<Animator>> list_;
};

/// Active flags step: the value of the last key at or before `t`.
float StepValue(const AnimationCurve& c, float t) {
    auto& keys = c.keys();
    if (keys.empty()) return 0;
    // A time before the first key gives the first key's value. The loop relies on the keys being
    // sorted by time: with keys (0, 1) and (2, 0), t = 1.9 gives 1 and t = 2 gives 0, with nothing
    // in between.
    float v = keys.front().value;
    for (auto& k : keys) {
        if (k.time > t) break;
        v = k.value;
    }
    return v;
}

const std::string kNoState;
// Far below a frame's length, so snapping to the end of a clip by this much cannot be seen.
constexpr double kEndSlack = 1e-6;  // seconds
}  // namespace

void Animator::OnEnable() {
    if (auto* w = World::Current()) w->GetSystem<AnimatorSystem>().Add(this);
}

void Animator::OnDisable() {
    if (auto* w = World::Current())
        if (auto* s = w->FindSystem<AnimatorSystem>()) s->Remove(this);
}

// Parameters belong to the old controller's transitions and go with it. controller_ must be set
// before Enter, which reads the clip length through it. With a null controller state_ stays -1 and
// Advance does nothing.
void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
    controller_ = std::move(controller);
    triggers_.clear();
    bools_.clear();
    state_ = -1;
    if (controller_) Enter(controller_->DefaultStateIndex(), 0);
}

bool Animator::LoadController(const std::string& path) {
    auto c = AnimatorController::Load(path);
    if (!c) return false;
    SetController(std::move(c));
    return true;
}

// An unknown name leaves the current state playing. Naming the current state restarts it, since
// Enter does not compare the two.
void Animator::Play(const std::string& stateName, float normalizedTime) {
    int i = controller_ ? controller_->StateIndex(stateName) : -1;
    if (i < 0) {
        Log::WarnOnce("anim-state:" + stateName, "animator of \"" + name() + "\" has no state \"" + stateName + "\"");
        return;
    }
    Enter(i, normalizedTime);
}

void Animator::SetTrigger(const std::string& n) { triggers_.insert(n); }
void Animator::ResetTrigger(const std::string& n) { triggers_.erase(n); }
void Animator::SetBool(const std::string& n, bool v) { bools_[n] = v; }
bool Animator::GetBool(const std::string& n) const {
    auto it = bools_.find(n);
    return it != bools_.end() && it->second;
}

const std::string& Animator::CurrentStateName() const {
    return controller_ && state_ >= 0 ? controller_->states[size_t(state_)].name : kNoState;
}

float Animator::ClipLength() const {
    if (!controller_ || state_ < 0) return 0;
    auto& clip = controller_->states[size_t(state_)].clip;
    return clip ? clip->length : 0.f;
}

bool Animator::ClipLoops() const {
    if (!controller_ || state_ < 0) return false;
    auto& clip = controller_->states[size_t(state_)].clip;
    return clip && clip->loop && clip->length > 0;
}

// A state with no clip or a clip of zero length reports 1, that is, finished. On a looping clip of
// 2 seconds, 3 seconds played gives 1.5.
float Animator::NormalizedTime() const {
    float len = ClipLength();
    return len > 0 ? float(stateTime_ / len) : 1.f;
}

// Handlers for the same name add up and run in the order of registration. The last field records
// whether an owner was given, because an empty Ref alone cannot tell "no owner" from "owner
// destroyed".
void Animator::RegisterEvent(const std::string& function, std::function<void()> handler, Object* owner) {
    if (!handler) return;
    handlers_[function].push_back({std::move(handler), Ref<Object>(owner), owner != nullptr});
}

// state_ is set first because ClipLength looks at the current state. Starting 0.25 into a 2 second
// clip sets stateTime_ to 0.5. The inclusive flag lets an event exactly at the starting time fire
// once. The serial changes even when the same state is entered again, which makes ApplyPose bind
// anew and FireEvents stop handing out the old state's events.
void Animator::Enter(int state, float normalizedTime) {
    state_ = state;
    stateTime_ = state >= 0 ? double(std::clamp(normalizedTime, 0.f, 1.f)) * ClipLength() : 0.0;
    eventsFrom_ = stateTime_;
    eventsInclusive_ = true;
    ++stateSerial_;
}

// Transitions are tried in their stored order and the first whose conditions all hold wins. The
// trigger is erased only once the transition is taken, so one set early waits for the bool or the
// end of the clip.
bool Animator::TakeTransition() {
    const AnimatorState& st = controller_->states[size_t(state_)];
    for (auto& tr : st.transitions) {
        if (!tr.trigger.empty() && !triggers_.count(tr.trigger)) continue;
        if (!tr.boolName.empty() && GetBool(tr.boolName) != tr.boolValue) continue;
        // Looping clips pass this too once their first cycle is over, as stateTime_ keeps growing.
        // A state without a clip has length 0 and passes at once.
        if (tr.exitTime && stateTime_ < ClipLength()) continue;
        if (!tr.trigger.empty()) triggers_.erase(tr.trigger);
        Enter(controller_->StateIndex(tr.to), 0);
        return true;
    }
    return false;
}

void Animator::Advance(float seconds) {
    if (!controller_ || state_ < 0 || state_ >= int(controller_->states.size())) return;
    TakeTransition();
    // The transition may have led to no state, as StateIndex gives -1 for an unknown name.
    if (state_ < 0) return;
    // Read after the transition, so the new state's speed applies to this step: 0.02 seconds at
    // animator speed 1.5 and state speed 2 advance 0.06.
    float step = seconds * speed * controller_->states[size_t(state_)].speed;
    // Time does not run backwards: a negative product holds the state still. Written as a negation
    // so that NaN is caught as well.
    if (!(step > 0)) step = 0;
    stateTime_ += step;
    // Rounding of the summed frame times must not leave a clip a hair short of its end (and its end event).
    if (!ClipLoops() && stateTime_ + kEndSlack >= ClipLength()) stateTime_ = ClipLength();
    // The pose comes before the events, so handlers find the object as it is at the current time.
    ApplyPose();
    FireEvents();
}

// Resolves each curve's path and coloured component once per entered state, so that ApplyPose need
// not search every frame. Curves without a target are logged and left out. The entries point into
// the clip, so they are valid only while the controller holding it is kept; a newly entered state
// replaces them.
void Animator::Bind() {
    bound_.clear();
    boundSerial_ = stateSerial_;
    auto& clip = controller_->states[size_t(state_)].clip;
    if (!clip) return;
    for (auto& b : clip->curves) {
        Bound e;
        e.binding = &b;
        Transform* t = b.path.empty() ? transform() : transform()->Find(b.path);
        if (!t) {
            Log::WarnOnce("anim-path:" + name() + ":" + b.path,
                          "clip \"" + clip->name + "\" on \"" + name() + "\": no child \"" + b.path + "\"");
            continue;
        }
        e.target = Ref<Transform>(t);
        bool colour = b.property == AnimatedProperty::ColorR || b.property == AnimatedProperty::ColorG ||
                      b.property == AnimatedProperty::ColorB || b.property == AnimatedProperty::ColorA;
        if (colour) {
            for (auto& c : t->gameObject()->Components())
                if (auto* col = dynamic_cast<Colorable*>(c.get()); col && c->IsAlive()) {
                    // The Ref tracks the component's life for the plain Colorable pointer beside
                    // it, which cannot tell when its object is gone.
                    e.colorOwner = Ref<Component>(c.get());
                    e.color = col;
                    break;
                }
            if (!e.color) {
                Log::WarnOnce("anim-color:" + name() + ":" + b.path,
                              "clip \"" + clip->name + "\": \"" + t->gameObject()->name + "\" has no coloured component");
                continue;
            }
        }
        bound_.push_back(std::move(e));
    }
}

void Animator::ApplyPose() {
    if (boundSerial_ != stateSerial_) Bind();
    float len = ClipLength();
    // Looping time wraps, so 5 seconds into a 2 second clip samples at 1. Otherwise it is held at
    // the end. ClipLoops is true only for a length above 0, so fmod never divides by zero.
    float t = ClipLoops() ? float(std::fmod(stateTime_, double(len))) : float(std::min(stateTime_, double(len)));
    for (auto& e : bound_) {
        Transform* tr = e.target.get();
        if (!tr) continue;
        const AnimationBinding& b = *e.binding;
        switch (b.property) {
            case AnimatedProperty::PositionX:
            case AnimatedProperty::PositionY: {
                // X and Y are separate curves, so the vector is read, changed in one axis and
                // written back; an axis without a curve keeps its value.
                Vec2 p = tr->LocalPosition();
                (b.property == AnimatedProperty::PositionX ? p.x : p.y) = b.curve.Evaluate(t);
                tr->SetLocalPosition(p);
                break;
            }
            case AnimatedProperty::Rotation:
                tr->SetLocalRotation(b.curve.Evaluate(t));
                break;
            case AnimatedProperty::ScaleX:
            case AnimatedProperty::ScaleY: {
                Vec2 s = tr->LocalScale();
                (b.property == AnimatedProperty::ScaleX ? s.x : s.y) = b.curve.Evaluate(t);
                tr->SetLocalScale(s);
                break;
            }
            case AnimatedProperty::ColorR:
            case AnimatedProperty::ColorG:
            case AnimatedProperty::ColorB:
            case AnimatedProperty::ColorA: {
                if (!e.colorOwner) continue;
                Color c = e.color->GetColor();
                float v = b.curve.Evaluate(t);
                if (b.property == AnimatedProperty::ColorR) c.r = v;
                if (b.property == AnimatedProperty::ColorG) c.g = v;
                if (b.property == AnimatedProperty::ColorB) c.b = v;
                if (b.property == AnimatedProperty::ColorA) c.a = v;
                e.color->SetColor(c);
                break;
            }
            case AnimatedProperty::Active: {
                // The flag is stepped rather than evaluated as a curve, and SetActive is called
                // only on a change.
                bool on = StepValue(b.curve, t) >= 0.5f;
                if (tr->gameObject()->activeSelf() != on) tr->gameObject()->SetActive(on);
                break;
            }
        }
    }
}

// Fires the events in the span (from, to], so one on the border of two frames fires once; the
// first span of a state includes its start.
void Animator::FireEvents() {
    auto& clip = controller_->states[size_t(state_)].clip;
    double from = eventsFrom_, to = stateTime_;
    bool inclusive = eventsInclusive_;
    // Stored before any handler runs: a handler may call Play, and the values Enter sets then must
    // not be overwritten afterwards.
    eventsFrom_ = to;
    eventsInclusive_ = false;
    if (!clip || clip->events.empty() || to < from || (to == from && !inclusive)) return;
    Ref<Animator> self(this);
    uint64_t serial = stateSerial_;
    auto passed = [&](double at) { return (at > from || (inclusive && at == from)) && at <= to; };
    // Copy: a handler may swap the controller (and the clip with it).
    auto keep = clip;
    double len = keep->length;
    long first = 0, last = 0;
    // Each cycle shifts the event times by one length. With length 2, from 1.5 and to 2.5, cycles
    // 0 and 1 are searched, and an event at 0.25 fires as 2.25 in cycle 1. The limit bounds the
    // work when a very short clip meets a long step; events in later cycles are then dropped.
    if (ClipLoops()) {
        first = long(std::floor(from / len));
        last = std::min(long(std::floor(to / len)), first + 1000);
    }
    for (long cycle = first; cycle <= last; ++cycle)
        for (auto& ev : keep->events) {
            if (!passed(double(cycle) * len + ev.time)) continue;
            Dispatch(ev.function);
            // The handler may have destroyed this animator, entered another state or disabled the
            // object; the remaining events no longer apply.
            if (!self || stateSerial_ != serial || !isActiveAndEnabled()) return;
        }
}

void Animator::Dispatch(const std::string& function) {
    auto it = handlers_.find(function);
    if (it == handlers_.end() || it->second.empty()) {
        Log::WarnOnce("anim-event:" + name() + ":" + function,
                      "animation event \"" + function + "\" on \"" + name() + "\" has no handler");
        return;
    }
    auto list = it->second;  // a handler may register or unregister others
    Ref<Animator> self(this);
    for (auto& h : list) {
        // An owner was given and has since been destroyed, so its handler must not run.
        if (h.owned && !h.owner) continue;
        h.fn();
        // The handler may have destroyed this animator. The list and h are local, but no member
        // may be touched from here on.
        if (!self) return;
    }
}

}  // namespace engine
