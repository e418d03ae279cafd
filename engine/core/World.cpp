// The frame loop, object lifetimes and the callback order.
#include "engine/core/World.h"

#include <algorithm>
#include <atomic>
#include <cassert>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"

namespace engine {

// Waits are given in float seconds (0.1f is a little over 0.1): this slack keeps a wait of n frames from
// ending one frame late.
constexpr double kWaitSlack = 1e-6;

World::World(WorldConfig config) : config_(std::move(config)) {
    if (current_) spdlog::error("a second engine World was created; the newest one is current");
    current_ = this;
    Time::Reset();
    Random::InitState(config_.seed);
    Resources::SetRoot(config_.assetsDir);
}

World::~World() {
    quitting_ = true;
    // Everything goes, with OnDisable and OnDestroy, whatever scene it belongs to.
    for (int round = 0; round < 8 && !owned_.empty(); ++round) {
        std::vector<Ref<GameObject>> roots;
        for (auto& go : owned_)
            if (go && go->IsAlive() && !go->transform()->Parent()) roots.emplace_back(go.get());
        for (auto& r : roots)
            if (auto* go = r.get()) DestroyNow(go);
        Compact();
    }
    routines_.clear();
    pendingStart_.clear();
    owned_.clear();
    for (auto& list : lists_) list.entries.clear();
    // In reverse order; a system going away is no longer found by those destroyed after it.
    for (auto it = systems_.rbegin(); it != systems_.rend(); ++it) {
        std::replace(systemBySlot_.begin(), systemBySlot_.end(), static_cast<System*>(it->get()), static_cast<System*>(nullptr));
        it->reset();
    }
    systems_.clear();
    systemPhases_.clear();
    phases_.reset();
    Resources::UnloadAll();
    if (current_ == this) current_ = nullptr;
}

size_t World::NextSystemSlot() {
    static std::atomic<size_t> next{0};
    return next++;
}

void World::AddSystem(std::unique_ptr<System> s, size_t slot, uint8_t phases) {
    if (systemBySlot_.size() <= slot) systemBySlot_.resize(slot + 1, nullptr);
    systemBySlot_[slot] = s.get();
    System* raw = s.get();
    systems_.push_back(std::move(s));
    std::stable_sort(systems_.begin(), systems_.end(),
                     [](const std::unique_ptr<System>& a, const std::unique_ptr<System>& b) { return a->Order() < b->Order(); });
    auto at = std::find_if(systems_.begin(), systems_.end(), [raw](const std::unique_ptr<System>& p) { return p.get() == raw; });
    systemPhases_.insert(systemPhases_.begin() + (at - systems_.begin()), phases);
    RebuildPhases();
}

void World::RebuildPhases() {
    auto lists = std::make_unique<PhaseLists>();
    for (size_t i = 0; i < systems_.size(); ++i)
        for (size_t p = 0; p < lists->size(); ++p)
            if (systemPhases_[i] & PhaseBit(SystemPhase(p))) (*lists)[p].push_back(systems_[i].get());
    // A phase that is walking the old lists keeps them until it ends.
    if (phaseDepth_ > 0 && phases_) retiredPhases_.push_back(std::move(phases_));
    phases_ = std::move(lists);
}

template <class F>
void World::EachSystem(SystemPhase phase, F&& f) {
    if (!phases_) return;
    const std::vector<System*>& list = (*phases_)[size_t(phase)];
    ++phaseDepth_;
    for (System* s : list) f(s);
    if (--phaseDepth_ == 0 && !retiredPhases_.empty()) retiredPhases_.clear();
}

// Objects -------------------------------------------------------------------

GameObject* World::CreateObject(const std::string& name, Transform* parent) {
    std::unique_ptr<GameObject> go(new GameObject(name));
    GameObject* raw = go.get();
    raw->serial_ = ++serial_;
    raw->scene_ = CurrentSceneForNewObjects();
    owned_.push_back(std::move(go));
    if (parent) {
        raw->transform_.parent_ = parent;
        parent->children_.push_back(&raw->transform_);
        raw->scene_ = parent->gameObject()->scene_;
        raw->dying_ = parent->gameObject()->dying_;  // goes with the parent being destroyed
        raw->RefreshActiveInHierarchy(parent->gameObject()->activeInHierarchy());
    }
    return raw;
}

void World::OnComponentAttached(Component* c) {
    c->serial_ = ++serial_;
    if (batchDepth_ > 0) {
        batchAwake_.emplace_back(c);
        return;
    }
    if (c->gameObject()->activeInHierarchy()) ActivateComponent(c);
}

World::Batch::Batch() {
    if (auto* w = World::Current()) ++w->batchDepth_;
}

World::Batch::~Batch() {
    auto* w = World::Current();
    if (!w || --w->batchDepth_ > 0) return;
    auto list = std::move(w->batchAwake_);
    w->batchAwake_.clear();
    for (auto& r : list) {
        Component* c = r.get();
        if (c && c->gameObject()->activeInHierarchy()) w->ActivateComponent(c);
    }
}

void World::ActivateComponent(Component* c) {
    if (c->destroying_ || c->gameObject()->dying_) return;
    Ref<Component> self(c);  // Awake or OnEnable may destroy its object at once
    if (!c->awoken_) {
        if (batchDepth_ > 0) return;  // the batch will awaken it
        c->awoken_ = true;
        c->Awake();
        if (!self || c->destroyQueued_) return;
    }
    if (!c->gameObject()->activeInHierarchy()) return;  // Awake deactivated it
    bool enabled = !c->IsBehaviour() || bool(static_cast<Behaviour*>(c)->enabled);
    if (enabled && !c->enabledCalled_) {
        c->enabledCalled_ = true;
        if (c->started_) List(c);  // otherwise listed when it starts
        c->OnEnable();
        if (self && !c->started_) pendingStart_.emplace_back(c);
    }
}

void World::DeactivateComponent(Component* c) {
    if (!c->enabledCalled_) return;
    c->enabledCalled_ = false;
    Unlist(c);
    c->OnDisable();
}

void World::SetEnabled(Behaviour* b, bool value) {
    b->enabled.value_ = value;
    // Not attached yet (set in its constructor): attaching reads the flag.
    if (!b->IsAlive() || !b->gameObject() || !b->gameObject()->activeInHierarchy()) return;
    if (value)
        ActivateComponent(b);
    else
        DeactivateComponent(b);
}

void World::OnActiveChanged(GameObject* root) {
    // Walk the subtree in order; each object's components follow its activeInHierarchy.
    std::vector<Ref<GameObject>> order;
    std::vector<GameObject*> stack{root};
    while (!stack.empty()) {
        GameObject* g = stack.back();
        stack.pop_back();
        order.emplace_back(g);
        auto& ch = g->transform()->Children();
        for (auto it = ch.rbegin(); it != ch.rend(); ++it) stack.push_back((*it)->gameObject());
    }
    for (auto& r : order) {
        GameObject* g = r.get();
        if (!g) continue;
        std::vector<Ref<Component>> comps;
        for (auto& c : g->components_) comps.emplace_back(c.get());
        // A callback may destroy the object at once: `r` says whether it is still there.
        if (g->activeInHierarchy()) {
            for (auto& rc : comps)
                if (auto* c = rc.get(); c && r && g->activeInHierarchy()) ActivateComponent(c);
        } else {
            for (auto& rc : comps)
                if (auto* c = rc.get()) DeactivateComponent(c);
            if (r) StopRoutinesOf(g);
        }
    }
}

void World::Destroy(Object* obj, float delaySeconds) {
    if (!obj || !obj->IsAlive()) return;
    if (delaySeconds > 0) {
        delayedDestroys_.push_back({Ref<Object>(obj), Time::time + delaySeconds});
        return;
    }
    if (auto* go = dynamic_cast<GameObject*>(obj)) {
        if (go->destroyQueued_) return;
        go->destroyQueued_ = true;
    } else if (auto* c = dynamic_cast<Component*>(obj)) {
        if (dynamic_cast<Transform*>(c)) {
            spdlog::warn("Destroy(Transform) of \"{}\" ignored; destroy the GameObject", c->name());
            return;
        }
        if (c->destroyQueued_) return;
        c->destroyQueued_ = true;
    }
    destroyQueue_.emplace_back(obj);
}

void World::DestroyImmediate(Object* obj) {
    if (!obj || !obj->IsAlive()) return;
    if (auto* go = dynamic_cast<GameObject*>(obj))
        DestroyNow(go);
    else if (auto* c = dynamic_cast<Component*>(obj); c && !dynamic_cast<Transform*>(c))
        DestroyComponentNow(c);
}

void World::FlushDestroys() {
    // In place: a destroy that waits costs nothing per frame. Destroy without delay only queues.
    std::erase_if(delayedDestroys_, [](const Delayed& d) {
        if (d.obj && Time::time + kWaitSlack < d.at) return false;
        if (d.obj) World::Current()->Destroy(d.obj.get());
        return true;
    });
    for (int round = 0; round < 64 && !destroyQueue_.empty(); ++round) {
        auto list = std::move(destroyQueue_);
        destroyQueue_.clear();
        for (auto& r : list) DestroyImmediate(r.get());
    }
}

void World::DestroyNow(GameObject* root) {
    // Callbacks may add components, create children under a dying object, move children in or out,
    // or destroy parts of the subtree: the walk is over handles gathered again each round, and whatever
    // was created under a dying object during its destroy goes with it (never awake, never enabled).
    const uint64_t pass = ++destroyPasses_;
    std::vector<Ref<GameObject>> doomed;
    auto gather = [&](GameObject* top) {
        std::vector<GameObject*> stack{top};
        while (!stack.empty()) {
            GameObject* g = stack.back();
            stack.pop_back();
            if (g->destroyPass_ != pass) {
                g->destroyPass_ = pass;
                g->dying_ = g->destroyQueued_ = true;
                doomed.emplace_back(g);
            }
            auto& ch = g->transform()->Children();
            for (auto it = ch.rbegin(); it != ch.rend(); ++it) stack.push_back((*it)->gameObject());
        }
    };
    auto gatherAll = [&] {
        for (size_t i = 0, n = doomed.size(); i < n; ++i) {
            GameObject* g = doomed[i].get();
            const Transform* parent = g ? g->transform()->Parent() : nullptr;
            if (g && !(parent && parent->gameObject()->destroyPass_ == pass)) gather(g);
        }
    };
    gather(root);
    std::vector<Ref<Component>> comps;
    for (int round = 0; round < 8; ++round) {
        if (round > 0) gatherAll();
        comps.clear();
        for (auto& r : doomed)
            if (GameObject* g = r.get())
                for (auto& c : g->components_) comps.emplace_back(c.get());
        // OnDisable for everything still enabled, then OnDestroy for everything awake.
        bool called = false;
        for (auto& r : comps)
            if (Component* c = r.get(); c && c->enabledCalled_) {
                c->destroying_ = true;
                DeactivateComponent(c);
                called = true;
            }
        for (auto& r : doomed)
            if (GameObject* g = r.get()) StopRoutinesOf(g);
        for (auto& r : comps)
            if (Component* c = r.get(); c && c->awoken_) {
                c->destroying_ = true;
                c->awoken_ = false;
                c->OnDestroy();
                called = true;
            }
        if (!called) break;
    }
    gatherAll();
    std::vector<GameObject*> order;
    for (auto& r : doomed)
        if (GameObject* g = r.get()) order.push_back(g);
    for (GameObject* g : order) {
        for (auto& c : g->components_) {
            Unlist(c.get());
            c->MarkDead();
        }
        g->transform_.MarkDead();
        g->MarkDead();
    }
    for (GameObject* g : order) g->transform()->DetachFromParent();
    // Their places in the owned list, found in one walk over it (not a search per object: a scene's worth
    // of objects goes in one frame). The list only grows until the next Compact, so the places hold while
    // destructors run.
    constexpr size_t kNowhere = size_t(-1);
    std::vector<std::pair<GameObject*, size_t>> byAddress;  // (object, its index in `order`), by address
    byAddress.reserve(order.size());
    for (size_t i = 0; i < order.size(); ++i) byAddress.emplace_back(order[i], i);
    std::sort(byAddress.begin(), byAddress.end());
    std::vector<size_t> place(order.size(), kNowhere);
    size_t unplaced = order.size();
    for (size_t k = 0; k < owned_.size() && unplaced > 0; ++k) {
        GameObject* p = owned_[k].get();
        if (!p || p < byAddress.front().first || p > byAddress.back().first) continue;
        auto it = std::lower_bound(byAddress.begin(), byAddress.end(), std::pair<GameObject*, size_t>(p, 0));
        if (it != byAddress.end() && it->first == p && place[it->second] == kNowhere) {
            place[it->second] = k;
            --unplaced;
        }
    }
    // Children first, so no object outlives its parent's memory in the middle of the loop.
    for (size_t i = order.size(); i-- > 0;)
        if (place[i] != kNowhere) owned_[place[i]].reset();
    dirty_ = true;
}

void World::DestroyComponentNow(Component* c) {
    Ref<Component> self(c);  // its OnDisable or OnDestroy may destroy the whole object at once
    c->destroying_ = true;
    DeactivateComponent(c);
    if (!self) return;
    if (c->IsBehaviour()) StopRoutinesOf(c->gameObject(), static_cast<Behaviour*>(c));
    if (c->awoken_) {
        c->awoken_ = false;
        c->OnDestroy();
        if (!self) return;
        // A routine it started in its own OnDestroy goes with it now, like the others.
        if (c->IsBehaviour()) StopRoutinesOf(c->gameObject(), static_cast<Behaviour*>(c));
    }
    Unlist(c);
    c->MarkDead();
    c->gameObject()->Detach(c);
    dirty_ = true;
}

void World::DestroySceneObjects(int sceneHandle, int successor) {
    int savedBuild = buildScene_;
    buildScene_ = successor >= 0 ? successor : sceneHandle;
    for (int round = 0; round < 8; ++round) {
        std::vector<Ref<GameObject>> roots;
        for (auto& go : owned_)
            if (go && go->IsAlive() && go->scene_ == sceneHandle && !go->transform()->Parent()) roots.emplace_back(go.get());
        if (roots.empty()) break;
        for (auto& r : roots) {
            GameObject* go = r.get();
            if (!go) continue;
            // Only without a scene to go to: objects that the unload itself created.
            if (round > 0)
                spdlog::warn("\"{}\" was created while its scene unloaded, with no scene left to hold it; destroyed", go->name);
            DestroyNow(go);
        }
    }
    buildScene_ = savedBuild;
}

void World::DontDestroyOnLoad(GameObject* go) {
    if (!go) return;
    if (go->transform()->Parent()) {
        spdlog::warn("DontDestroyOnLoad(\"{}\"): only root objects can be kept; keeping its root", go->name);
        go = go->transform()->Root()->gameObject();
    }
    std::vector<GameObject*> stack{go};
    while (!stack.empty()) {
        GameObject* g = stack.back();
        stack.pop_back();
        g->scene_ = -1;
        g->dontDestroyOnLoad_ = true;
        for (auto* ch : g->transform()->Children()) stack.push_back(ch->gameObject());
    }
}

void World::Compact() {
    if (!dirty_) return;
    dirty_ = false;
    owned_.erase(std::remove(owned_.begin(), owned_.end(), nullptr), owned_.end());
    for (auto& list : lists_) Tidy(list);
}

// Per-frame callback lists ----------------------------------------------------

std::vector<World::CallbackList::Entry>::iterator World::CallbackList::LowerBound(uint64_t serial) {
    return std::lower_bound(entries.begin(), entries.end(), serial, [](const Entry& x, uint64_t s) { return x.serial < s; });
}

namespace {
FrameCall CallOf(const FrameCalls* calls, FrameCallback which) {
    if (!calls) return nullptr;
    switch (which) {
        case FrameCallback::FixedUpdate: return calls->fixedUpdate;
        case FrameCallback::Update: return calls->update;
        case FrameCallback::LateUpdate: return calls->lateUpdate;
        default: return nullptr;
    }
}
}  // namespace

void World::List(Component* c) {
    for (size_t k = 0; k < lists_.size(); ++k) {
        if (!(c->callbacks_ & ~c->pausedCallbacks_ & detail::CallbackBit(FrameCallback(k)))) continue;
        CallbackList& list = lists_[k];
        auto& e = list.entries;
        auto it = list.LowerBound(c->serial_);
        if (it != e.end() && it->serial == c->serial_) {
            it->component = c;  // back in the place it had
            continue;
        }
        size_t at = size_t(it - e.begin());
        e.insert(it, {c->serial_, c, CallOf(c->frameCalls_, FrameCallback(k))});
        // Before the running pass's position: it is not called again in this pass.
        if (list.cursor != CallbackList::kIdle && at <= list.cursor) ++list.cursor;
    }
}

void World::Unlist(Component* c) {
    for (size_t k = 0; k < lists_.size(); ++k) {
        if (!(c->callbacks_ & detail::CallbackBit(FrameCallback(k)))) continue;
        CallbackList& list = lists_[k];
        auto& e = list.entries;
        auto it = list.LowerBound(c->serial_);
        if (it == e.end() || it->component != c) continue;
        it->component = nullptr;
        list.holes = true;
    }
}

void World::SetFrameCallbackPaused(Component* c, FrameCallback which, bool paused) {
    const uint8_t bit = detail::CallbackBit(which);
    if (!c || !(c->callbacks_ & bit) || bool(c->pausedCallbacks_ & bit) == paused) return;
    if (paused) {
        c->pausedCallbacks_ |= bit;
        CallbackList& list = lists_[size_t(which)];
        auto it = list.LowerBound(c->serial_);
        if (it != list.entries.end() && it->component == c) {
            it->component = nullptr;
            list.holes = true;
        }
        return;
    }
    c->pausedCallbacks_ &= uint8_t(~bit);
    if (c->started_ && c->enabledCalled_ && !c->destroying_ && c->IsAlive()) List(c);  // listed as it would be now
}

void World::Tidy(CallbackList& list) {
    if (!list.holes || list.cursor != CallbackList::kIdle) return;
    list.holes = false;
    std::erase_if(list.entries, [](const CallbackList::Entry& e) { return e.component == nullptr; });
}

// Routines ------------------------------------------------------------------

std::shared_ptr<RoutineState> World::StartRoutine(Behaviour* owner, Routine r) {
    auto st = std::make_shared<RoutineState>();
    st->handle = r.Release();
    st->handle.promise().state = st.get();
    st->owner = Ref<Behaviour>(owner);
    RoutineSlot slot;
    slot.state = st;
    slot.owner = owner;
    slot.ownerObject = owner ? owner->gameObject() : nullptr;
    slot.ownerLife = st->owner.get() ? st->owner.get()->LifeToken().get() : nullptr;
    routines_.push_back(std::move(slot));
    ResumeNow(st);
    return st;
}

void World::RoutineSlot::CopyWait() {
    const RoutineState* st = state.get();
    if (st->stopped || st->done || !st->handle) {
        kind = detail::WaitKind::None;  // looked at in full: it goes in the sweep
        return;
    }
    const detail::WaitSpec& w = st->handle.promise().wait;
    kind = w.kind;
    frame = w.frame;
    until = w.until;
}

namespace {
/// Runs a routine up to its next wait; the caller keeps the state alive. True when it ran and ended.
bool Resume(RoutineState* st) {
    if (st->stopped || st->done || st->running || !st->handle) return false;
    st->running = true;
    st->handle.resume();
    st->running = false;
    if (st->handle.done()) st->done = true;
    return st->done;
}
}  // namespace

void World::ResumeNow(const std::shared_ptr<RoutineState>& st) {
    if (Resume(st.get())) routinesEnded_ = true;
    // Its wait changed: the copy in its slot follows (a routine just started is at or near the end).
    for (auto it = routines_.rbegin(); it != routines_.rend(); ++it)
        if (it->state == st) {
            it->CopyWait();
            break;
        }
}

void World::StopRoutinesOf(GameObject* go, Behaviour* only) {
    for (auto& r : routines_)
        if (r.ownerObject == go && (!only || r.owner == only)) {
            r.state->stopped = true;
            routinesEnded_ = true;
        }
}

void World::ResumeRoutines() {
    const int64_t frame = Time::frameCount;
    const double gameNow = Time::time + kWaitSlack;
    const double realNow = Time::realtimeSinceStartup + kWaitSlack;
    using detail::WaitKind;
    const size_t n = routines_.size();
    for (size_t i = 0; i < n; ++i) {
        // The copy of its wait (the wait changes only when it resumes, and the copy follows each resume): one
        // that cannot end this frame is passed over from the copy alone. A nested routine's wait is the only
        // one without a frame: it ends when the nested routine does, in whichever frame that is.
        const RoutineSlot& slot = routines_[i];
        const WaitKind kind = slot.kind;
        if (kind != WaitKind::Child) {
            if (frame <= slot.frame) continue;
            if (kind == WaitKind::GameTime ? gameNow < slot.until : kind == WaitKind::RealTime && realNow < slot.until)
                continue;
        }
        // A plain pointer, also for the one that resumes: the list keeps every state alive until the sweep
        // below, even when a routine starts others and the list grows.
        RoutineState* st = slot.state.get();
        if (st->stopped || st->done || st->running) continue;
        const detail::WaitSpec* w = nullptr;
        if (kind == WaitKind::Child) {
            w = &st->handle.promise().wait;
            if (w->child && !w->child->done && !w->child->stopped) continue;
        }
        // An owner that goes inactive or away stops its routines there and then (StopRoutinesOf); this
        // catches one that went without. Its life token and object are in the slot: a live component keeps
        // its object.
        if (!slot.ownerLife || !slot.ownerLife->alive || !slot.ownerObject->activeInHierarchy()) {
            st->stopped = true;
            routinesEnded_ = true;
            continue;
        }
        if (kind == WaitKind::Until || kind == WaitKind::While) {
            w = &st->handle.promise().wait;
            if (w->predicate && w->predicate() != (kind == WaitKind::Until)) continue;
            // The predicate may have stopped it, or anything else.
            if (st->stopped || st->done) continue;
        }
        st->running = true;
        st->handle.resume();
        st->running = false;
        RoutineSlot& after = routines_[i];  // by index: the list may have grown meanwhile
        if (st->handle.done()) {
            st->done = true;
            routinesEnded_ = true;
            after.kind = WaitKind::None;
            continue;
        }
        if (st->stopped) {
            after.kind = WaitKind::None;
            continue;
        }
        const detail::WaitSpec& next = st->handle.promise().wait;
        after.kind = next.kind;
        after.frame = next.frame;
        after.until = next.until;
    }
    if (!routinesEnded_) return;
    routinesEnded_ = false;
    std::erase_if(routines_, [this](const RoutineSlot& r) {
        const RoutineState* s = r.state.get();
        if (!s->stopped && !s->done) return false;
        if (s->running) {
            routinesEnded_ = true;  // swept once it is back
            return false;
        }
        return true;
    });
}

// Frame loop ----------------------------------------------------------------

// Component::IsEnabledAndActive written out: this runs for every listed component in every pass.
inline bool World::ShouldRun(Component* c) const {
    if (!c || !c->started_ || !c->enabledCalled_) return false;
    const GameObject* go = c->gameObject_;
    if (!go || !go->activeInHierarchy() || !c->IsAlive()) return false;
    return !c->IsBehaviour() || bool(static_cast<const Behaviour*>(c)->enabled);
}

void World::RunStartsPending() {
    for (int round = 0; round < 64 && !pendingStart_.empty(); ++round) {
        auto list = std::move(pendingStart_);
        pendingStart_.clear();
        for (auto& r : list) {
            Component* c = r.get();
            if (!c || c->started_ || !c->enabledCalled_ || !c->IsEnabledAndActive()) continue;
            c->started_ = true;
            List(c);  // its per-frame callbacks run from now on, this pass's included where its turn is still ahead
            c->Start();
        }
    }
}

template <class F>
void World::RunPass(FrameCallback which, F&& f) {
    CallbackList& list = lists_[size_t(which)];
    if (list.cursor != CallbackList::kIdle) {
        // Asked again from inside its own pass: a walk over handles.
        std::vector<Ref<Component>> copy;
        for (auto& e : list.entries) copy.emplace_back(e.component);
        for (auto& r : copy)
            if (Component* c = r.get(); ShouldRun(c)) f(c);
        return;
    }
    Tidy(list);
    for (list.cursor = 0; list.cursor < list.entries.size(); ++list.cursor) {
        Component* c = list.entries[list.cursor].component;
        if (ShouldRun(c)) f(c);
    }
    list.cursor = CallbackList::kIdle;
}

void World::RunFramePass(FrameCallback which) {
    CallbackList& list = lists_[size_t(which)];
    if (list.cursor != CallbackList::kIdle) {
        // Asked again from inside its own pass (the frame loop never is): the checked walk.
        RunPass(which, [which](Component* c) {
            if (which == FrameCallback::FixedUpdate)
                c->FixedUpdate();
            else if (which == FrameCallback::Update)
                c->Update();
            else
                c->LateUpdate();
        });
        return;
    }
    Tidy(list);
    // A listed component is enabled, started, alive and on an active object: every change of those
    // (enable, disable, deactivation, destroy) lists or unlists it before control comes back here.
    // The cursor is read again after each call: an entry inserted before it moves it on. The entry is read
    // before its call, which may insert entries (and move the list).
    for (list.cursor = 0;; ++list.cursor) {
        const CallbackList::Entry* e = list.entries.data() + list.cursor;
        if (e >= std::to_address(list.entries.end())) break;
        Component* c = e->component;
        if (!c) continue;
        assert(ShouldRun(c));
        e->call(c);
    }
    list.cursor = CallbackList::kIdle;
}

void World::FixedStepOnce() {
    float fdt = float(double(Time::kFixedStep) * Time::timeScale);
    float savedDelta = Time::deltaTime;
    Time::inFixedStep = true;
    Time::fixedDeltaTime = fdt;
    Time::deltaTime = fdt;
    RunStartsPending();
    RunFramePass(FrameCallback::FixedUpdate);
    EachSystem(SystemPhase::FixedStep, [fdt](System* s) { s->FixedStep(fdt); });
    Time::fixedTime += fdt;
    Time::deltaTime = savedDelta;
    Time::inFixedStep = false;
}

void World::Frame(double realSeconds) {
    if (inFrame_) return;
    inFrame_ = true;
    double dt = std::clamp(realSeconds, 0.0, 0.25);
    if (Time::timeScale < 0) Time::timeScale = 0;
    ++Time::frameCount;
    Time::unscaledDeltaTime = float(dt);
    Time::unscaledTime += dt;
    Time::realtimeSinceStartup += dt;

    EachSystem(SystemPhase::BeginFrame, [](System* s) { s->BeginFrame(); });

    fixedAccumulator_ += dt;
    while (fixedAccumulator_ + 1e-9 >= Time::kFixedStep) {
        fixedAccumulator_ -= Time::kFixedStep;
        if (Time::timeScale > 0) FixedStepOnce();
    }
    if (fixedAccumulator_ < 0) fixedAccumulator_ = 0;

    Time::deltaTime = float(dt * Time::timeScale);
    Time::time += double(Time::deltaTime);
    Time::fixedDeltaTime = float(double(Time::kFixedStep) * Time::timeScale);

    RunStartsPending();
    RunFramePass(FrameCallback::Update);
    ResumeRoutines();
    EachSystem(SystemPhase::AfterRoutines, [](System* s) { s->AfterRoutines(); });
    RunFramePass(FrameCallback::LateUpdate);
    EachSystem(SystemPhase::Render, [](System* s) { s->Render(); });
    FlushDestroys();
    EachSystem(SystemPhase::EndFrame, [](System* s) { s->EndFrame(); });
    FlushDestroys();
    Compact();
    inFrame_ = false;
}

void World::SetApplicationFocus(bool focused) {
    RunPass(FrameCallback::ApplicationFocus, [focused](Component* c) { c->OnApplicationFocus(focused); });
}

void World::SetApplicationPause(bool paused) {
    RunPass(FrameCallback::ApplicationPause, [paused](Component* c) { c->OnApplicationPause(paused); });
}

}  // namespace engine
