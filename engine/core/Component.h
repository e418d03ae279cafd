// Components: the behaviour attached to GameObjects, called by the engine's frame loop.
#pragma once
#include <functional>
#include <string>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine {

class GameObject;
class Transform;
class Collision2D;
class Collider2D;
class Joint2D;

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
    virtual bool IsBehaviour() const { return false; }
    bool IsEnabledAndActive() const;

protected:
    Component() = default;

private:
    friend class GameObject;
    friend class Transform;
    friend class World;
    GameObject* gameObject_ = nullptr;
    bool awoken_ = false;
    bool started_ = false;
    bool enabledCalled_ = false;  // OnEnable delivered and not yet matched by OnDisable
    bool destroyQueued_ = false;
    int updateSlot_ = -1;
};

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
    Behaviour() : enabled(this) {}
    EnabledFlag enabled;
    bool isActiveAndEnabled() const { return IsEnabledAndActive(); }
    bool IsBehaviour() const override { return true; }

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
