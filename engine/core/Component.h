// Components: the behaviour attached to GameObjects, called by the engine's frame loop.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <type_traits>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine {

class GameObject;
class Transform;
class Collision2D;
class Collider2D;
class Joint2D;
struct FrameCalls;

class Component : public Object {
public:
    ~Component() override;

    GameObject* gameObject() const { return gameObject_; }
    Transform* transform() const;
    const std::string& name() const;

    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;

    // Engine callbacks; every one is optional.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnCollisionEnter2D(const Collision2D&) {}
    virtual void OnCollisionStay2D(const Collision2D&) {}
    virtual void OnCollisionExit2D(const Collision2D&) {}
    virtual void OnTriggerEnter2D(Collider2D*) {}
    virtual void OnTriggerStay2D(Collider2D*) {}
    virtual void OnTriggerExit2D(Collider2D*) {}
    virtual void OnJointBreak2D(Joint2D*) {}
    virtual void OnApplicationFocus(bool) {}
    virtual void OnApplicationPause(bool) {}

    /// Engine hook: the owner's layer changed (physics refilters its shapes).
    virtual void OnLayerChangedInternal() {}

    /// True for components with an enabled flag (Behaviour); plain components are always "enabled".
    /// A field rather than a virtual call: the frame loop asks it of every listed component in every pass.
    bool IsBehaviour() const { return isBehaviour_; }
    bool IsEnabledAndActive() const;
    /// The contact callbacks (detail::ContactBit) its class overrides: contact delivery calls only those.
    uint8_t ContactCallbacks() const { return contactCallbacks_; }
    /// Its place in attach order (rises with every component attached): the order of the passes and deliveries.
    uint64_t AttachOrder() const { return serial_; }
    /// Turns its OnCollisionStay2D/OnTriggerStay2D off or back on (they are on when it is attached). A
    /// component whose stay callback does nothing while it is in some state turns them off for that time,
    /// so that contacts only it would hear cost nothing; Enter and Exit are not affected.
    void HearStays(bool hear);

protected:
    Component() = default;
    struct BehaviourTag {};
    explicit Component(BehaviourTag) : isBehaviour_(true) {}

private:
    friend class GameObject;
    friend class Transform;
    friend class World;
    GameObject* gameObject_ = nullptr;
    bool awoken_ = false;
    bool started_ = false;
    bool enabledCalled_ = false;  // OnEnable delivered and not yet matched by OnDisable
    bool destroyQueued_ = false;
    bool destroying_ = false;  // its OnDisable/OnDestroy are running: it is not enabled again
    const bool isBehaviour_ = false;
    uint8_t callbacks_ = 0;    // the per-frame callbacks its class overrides (CallbackBit)
    uint8_t pausedCallbacks_ = 0;  // those of them it asked to be left out of for now (World::SetFrameCallbackPaused)
    uint8_t contactCallbacks_ = 0;  // the contact callbacks its class overrides (detail::ContactBit)
    uint64_t serial_ = 0;      // attach order: the order of the per-frame passes
    const FrameCalls* frameCalls_ = nullptr;  // its class's FixedUpdate/Update/LateUpdate, called directly
};

/// The per-frame callbacks the World runs from lists of the components that override them.
enum class FrameCallback : uint8_t { FixedUpdate, Update, LateUpdate, ApplicationFocus, ApplicationPause, Count };

namespace detail {
constexpr uint8_t CallbackBit(FrameCallback f) { return uint8_t(1u << unsigned(f)); }

// `&T::Update` names Component's own member exactly when T does not override it. A class that overloads
// the name (or hides it) fails the test and is listed anyway, which is always safe.
template <class T>
concept InheritsFixedUpdate = std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>;
template <class T>
concept InheritsUpdate = std::is_same_v<decltype(&T::Update), void (Component::*)()>;
template <class T>
concept InheritsLateUpdate = std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>;
template <class T>
concept InheritsApplicationFocus = std::is_same_v<decltype(&T::OnApplicationFocus), void (Component::*)(bool)>;
template <class T>
concept InheritsApplicationPause = std::is_same_v<decltype(&T::OnApplicationPause), void (Component::*)(bool)>;

/// The contact callbacks, as bits of the masks below: physics leaves out the work of a delivery (the
/// contact points of a pair that stays touching) when no component of the receiving object listens.
enum class ContactCallback : uint8_t { CollisionEnter, CollisionStay, CollisionExit, TriggerEnter, TriggerStay, TriggerExit };
constexpr uint8_t ContactBit(ContactCallback f) { return uint8_t(1u << unsigned(f)); }

template <class T>
concept InheritsCollisionEnter = std::is_same_v<decltype(&T::OnCollisionEnter2D), void (Component::*)(const Collision2D&)>;
template <class T>
concept InheritsCollisionStay = std::is_same_v<decltype(&T::OnCollisionStay2D), void (Component::*)(const Collision2D&)>;
template <class T>
concept InheritsCollisionExit = std::is_same_v<decltype(&T::OnCollisionExit2D), void (Component::*)(const Collision2D&)>;
template <class T>
concept InheritsTriggerEnter = std::is_same_v<decltype(&T::OnTriggerEnter2D), void (Component::*)(Collider2D*)>;
template <class T>
concept InheritsTriggerStay = std::is_same_v<decltype(&T::OnTriggerStay2D), void (Component::*)(Collider2D*)>;
template <class T>
concept InheritsTriggerExit = std::is_same_v<decltype(&T::OnTriggerExit2D), void (Component::*)(Collider2D*)>;

/// The ContactBit bits of the contact callbacks class T overrides (as above: a doubt lists it).
template <class T>
constexpr uint8_t OverriddenContactCallbacks() {
    uint8_t bits = 0;
    if constexpr (!InheritsCollisionEnter<T>) bits |= ContactBit(ContactCallback::CollisionEnter);
    if constexpr (!InheritsCollisionStay<T>) bits |= ContactBit(ContactCallback::CollisionStay);
    if constexpr (!InheritsCollisionExit<T>) bits |= ContactBit(ContactCallback::CollisionExit);
    if constexpr (!InheritsTriggerEnter<T>) bits |= ContactBit(ContactCallback::TriggerEnter);
    if constexpr (!InheritsTriggerStay<T>) bits |= ContactBit(ContactCallback::TriggerStay);
    if constexpr (!InheritsTriggerExit<T>) bits |= ContactBit(ContactCallback::TriggerExit);
    return bits;
}

/// The FrameCallback bits of the callbacks class T overrides.
template <class T>
constexpr uint8_t OverriddenCallbacks() {
    uint8_t bits = 0;
    if constexpr (!InheritsFixedUpdate<T>) bits |= CallbackBit(FrameCallback::FixedUpdate);
    if constexpr (!InheritsUpdate<T>) bits |= CallbackBit(FrameCallback::Update);
    if constexpr (!InheritsLateUpdate<T>) bits |= CallbackBit(FrameCallback::LateUpdate);
    if constexpr (!InheritsApplicationFocus<T>) bits |= CallbackBit(FrameCallback::ApplicationFocus);
    if constexpr (!InheritsApplicationPause<T>) bits |= CallbackBit(FrameCallback::ApplicationPause);
    return bits;
}

/// Calls T's own FixedUpdate/Update/LateUpdate on a component made as a T: the frame passes call these
/// without reading the component's vtable. Where T's member cannot be named from here, a virtual call.
template <class T>
void CallFixedUpdate(Component* c) {
    if constexpr (requires(T* t) { t->T::FixedUpdate(); })
        static_cast<T*>(c)->T::FixedUpdate();
    else
        c->FixedUpdate();
}
template <class T>
void CallUpdate(Component* c) {
    if constexpr (requires(T* t) { t->T::Update(); })
        static_cast<T*>(c)->T::Update();
    else
        c->Update();
}
template <class T>
void CallLateUpdate(Component* c) {
    if constexpr (requires(T* t) { t->T::LateUpdate(); })
        static_cast<T*>(c)->T::LateUpdate();
    else
        c->LateUpdate();
}
}  // namespace detail

using FrameCall = void (*)(Component*);
/// The per-frame calls of one component class (the object's dynamic type: AddComponent<T> makes a T).
struct FrameCalls {
    FrameCall fixedUpdate;
    FrameCall update;
    FrameCall lateUpdate;
};

namespace detail {
template <class T>
inline constexpr FrameCalls kFrameCalls{&CallFixedUpdate<T>, &CallUpdate<T>, &CallLateUpdate<T>};
}  // namespace detail

class Behaviour;

/// `enabled` reads like a field and assigns like one, delivering OnEnable/OnDisable at once.
class EnabledFlag {
public:
    explicit EnabledFlag(Behaviour* owner) : owner_(owner) {}
    EnabledFlag& operator=(bool v);
    EnabledFlag& operator=(const EnabledFlag& o) { return *this = bool(o); }
    operator bool() const { return value_; }

private:
    friend class Behaviour;
    friend class World;
    Behaviour* owner_;
    bool value_ = true;
};

class Behaviour : public Component {
public:
    Behaviour() : Component(BehaviourTag{}), enabled(this) {}
    EnabledFlag enabled;
    bool isActiveAndEnabled() const { return IsEnabledAndActive(); }

    /// Starts a routine owned by this component; it runs at once up to its first wait.
    RoutineHandle StartCoroutine(Routine routine);
    void StopCoroutine(const RoutineHandle& handle);
    void StopAllCoroutines();

    /// Runs `action` after `seconds` of real time (runs while paused), as a routine of this component.
    RoutineHandle ScheduleRealtime(float seconds, std::function<void()> action);
    /// Runs `action` after `seconds` of game time (frozen at time scale 0), as a routine of this component.
    RoutineHandle ScheduleGameTime(float seconds, std::function<void()> action);
};

}  // namespace engine
