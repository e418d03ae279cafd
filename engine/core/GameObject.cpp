// GameObject creation, activation, layers and lookup.
#include "engine/core/GameObject.h"

#include <algorithm>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {

GameObject::GameObject(std::string n) : name(std::move(n)), transform_(this) {}

GameObject::~GameObject() {
    // Components go first (they may still look at the transform), then the transform with the object.
    for (auto it = components_.rbegin(); it != components_.rend(); ++it) it->reset();
    components_.clear();
}

GameObject* GameObject::Create(const std::string& name, Transform* parent) {
    World* w = World::Current();
    if (!w) {
        spdlog::error("GameObject::Create(\"{}\") with no engine running", name);
        return nullptr;
    }
    return w->CreateObject(name, parent);
}

void GameObject::Attach(std::unique_ptr<Component> c, uint8_t callbacks, uint8_t contactCallbacks, const FrameCalls* frameCalls) {
    Component* raw = c.get();
    raw->gameObject_ = this;
    raw->callbacks_ = callbacks;
    raw->frameCalls_ = frameCalls;
    raw->contactCallbacks_ = contactCallbacks;
    components_.push_back(std::move(c));
    if (contactCallbacks) {
        contactListeners_.push_back({raw, contactCallbacks});
        contactCallbacks_ |= contactCallbacks;
    }
    if (World::Current()) World::Current()->OnComponentAttached(raw);
}

void GameObject::Detach(Component* c) {
    if (c->contactCallbacks_) {
        std::erase_if(contactListeners_, [c](const ContactListener& l) { return l.component == c; });
        contactCallbacks_ = 0;
        for (const ContactListener& l : contactListeners_) contactCallbacks_ |= l.callbacks;
    }
    auto found = std::find_if(components_.begin(), components_.end(), [c](const std::unique_ptr<Component>& p) { return p.get() == c; });
    if (found != components_.end()) components_.erase(found);
}

void GameObject::SetHeard(Component* c, uint8_t callbacks) {
    uint8_t all = 0;
    for (ContactListener& l : contactListeners_) {
        if (l.component == c) l.callbacks = callbacks;
        all |= l.callbacks;
    }
    contactCallbacks_ = all;
}

size_t GameObject::NextContactListener(size_t index, uint64_t calledOrder) const {
    // Components are only ever appended, so the list stays in attach order; a removal before `index`
    // shifts the rest down by one place or more.
    if (index < contactListeners_.size() && contactListeners_[index].component->serial_ == calledOrder) return index + 1;
    size_t next = 0;
    while (next < contactListeners_.size() && contactListeners_[next].component->serial_ <= calledOrder) ++next;
    return next;
}

void GameObject::SetLayer(int layer) {
    if (layer < 0 || layer > 31) {
        spdlog::warn("GameObject \"{}\": layer {} out of range 0..31, ignored", name, layer);
        return;
    }
    if (layer == layer_) return;
    layer_ = layer;
    for (auto& c : components_)
        if (c->IsAlive()) c->OnLayerChangedInternal();
}

void GameObject::SetLayerRecursively(int layer) {
    SetLayer(layer);
    for (auto* ch : transform_.Children()) ch->gameObject()->SetLayerRecursively(layer);
}

void GameObject::RefreshActiveInHierarchy(bool parentActive) {
    activeInHierarchy_ = parentActive && activeSelf_;
    for (auto* ch : transform_.Children()) ch->gameObject()->RefreshActiveInHierarchy(activeInHierarchy_);
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    bool was = activeInHierarchy_;
    activeSelf_ = active;
    auto* p = transform_.Parent();
    RefreshActiveInHierarchy(p ? p->gameObject()->activeInHierarchy() : true);
    if (was != activeInHierarchy_ && World::Current()) World::Current()->OnActiveChanged(this);
}

GameObject* GameObject::Find(const std::string& name) {
    auto* w = World::Current();
    if (!w) return nullptr;
    // A path "A/B" names a child B of a root A. The name is compared first: it sits in the object, while
    // IsAlive reads another block, and most objects have another name.
    auto slash = name.find('/');
    const std::string_view first = slash == std::string::npos ? std::string_view(name) : std::string_view(name).substr(0, slash);
    for (auto& up : w->Objects()) {
        GameObject* go = up.get();
        if (!go || go->name != first || !go->IsAlive() || !go->activeInHierarchy()) continue;
        if (slash == std::string::npos) {
            return go;
        } else if (!go->transform()->Parent()) {
            if (auto* t = go->transform()->Find(name.substr(slash + 1)); t && t->gameObject()->activeInHierarchy())
                return t->gameObject();
        }
    }
    return nullptr;
}

GameObject* GameObject::FindWithTag(const std::string& tag) {
    auto* w = World::Current();
    if (!w) return nullptr;
    for (auto& go : w->Objects())
        if (go && go->tag == tag && go->IsAlive() && go->activeInHierarchy()) return go.get();
    return nullptr;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(const std::string& tag) {
    std::vector<GameObject*> out;
    auto* w = World::Current();
    if (!w) return out;
    for (auto& go : w->Objects())
        if (go && go->tag == tag && go->IsAlive() && go->activeInHierarchy()) out.push_back(go.get());
    return out;
}

// Component ------------------------------------------------------------------

Component::~Component() = default;

Transform* Component::transform() const { return gameObject_->transform(); }
const std::string& Component::name() const { return gameObject_->name; }

void Component::HearStays(bool hear) {
    constexpr uint8_t kStays = detail::ContactBit(detail::ContactCallback::CollisionStay) | detail::ContactBit(detail::ContactCallback::TriggerStay);
    if (!gameObject_ || !(contactCallbacks_ & kStays)) return;
    gameObject_->SetHeard(this, hear ? contactCallbacks_ : uint8_t(contactCallbacks_ & ~kStays));
}

bool Component::IsEnabledAndActive() const {
    if (!gameObject_ || !gameObject_->activeInHierarchy() || !IsAlive()) return false;
    if (IsBehaviour()) return bool(static_cast<const Behaviour*>(this)->enabled);
    return true;
}

EnabledFlag& EnabledFlag::operator=(bool v) {
    if (v == value_) return *this;
    if (World::Current())
        World::Current()->SetEnabled(owner_, v);
    else
        value_ = v;
    return *this;
}

RoutineHandle Behaviour::StartCoroutine(Routine routine) {
    auto* w = World::Current();
    if (!w || !routine.Valid()) return {};
    if (!gameObject()->activeInHierarchy()) {
        spdlog::warn("StartCoroutine on inactive object \"{}\" ignored", name());
        return {};
    }
    return RoutineHandle(w->StartRoutine(this, std::move(routine)));
}

void Behaviour::StopCoroutine(const RoutineHandle& handle) {
    if (handle.State() && handle.State()->owner.get() == this) const_cast<RoutineHandle&>(handle).Stop();
}

void Behaviour::StopAllCoroutines() {
    auto* w = World::Current();
    if (w) w->StopRoutinesOf(gameObject(), this);
}

namespace {
Routine DelayedAction(float seconds, bool realtime, std::function<void()> action) {
    if (realtime)
        co_await WaitForSecondsRealtime{seconds};
    else
        co_await WaitForSeconds{seconds};
    if (action) action();
}
}  // namespace

RoutineHandle Behaviour::ScheduleRealtime(float seconds, std::function<void()> action) {
    return StartCoroutine(DelayedAction(seconds, true, std::move(action)));
}

RoutineHandle Behaviour::ScheduleGameTime(float seconds, std::function<void()> action) {
    return StartCoroutine(DelayedAction(seconds, false, std::move(action)));
}

void Destroy(Object* obj, float delaySeconds) {
    if (World::Current()) World::Current()->Destroy(obj, delaySeconds);
}

void DontDestroyOnLoad(GameObject* go) {
    if (World::Current()) World::Current()->DontDestroyOnLoad(go);
}

}  // namespace engine
