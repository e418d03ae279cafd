// GameObject: a named node of a scene with a Transform and components.
#pragma once
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"

namespace engine {

class World;

namespace detail {
/// `c` as a T, or null. For a final class (nothing derives from it) the exact type test gives what
/// dynamic_cast gives, for much less: component lookups run in every frame's loops.
template <class T>
T* ComponentAs(Component* c) {
    if constexpr (std::is_final_v<T> && requires(Component* p) { static_cast<T*>(p); })
        return typeid(*c) == typeid(T) ? static_cast<T*>(c) : nullptr;
    else
        return dynamic_cast<T*>(c);
}
}  // namespace detail

class GameObject final : public Object {
public:
    /// Creates an active object in the scene being built, or the active scene; with a parent, under it.
    static GameObject* Create(const std::string& name = "GameObject", Transform* parent = nullptr);

    std::string name;
    std::string tag = "Untagged";

    Transform* transform() { return &transform_; }
    const Transform* transform() const { return &transform_; }

    int layer() const { return layer_; }
    /// Sets the layer of this object only (0..31).
    void SetLayer(int layer);
    /// Sets the layer of this object and all its descendants.
    void SetLayerRecursively(int layer);

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    /// Activates or deactivates; deactivation calls OnDisable and stops the routines of this subtree.
    void SetActive(bool active);
    bool CompareTag(const std::string& t) const { return tag == t; }
    /// Build index of the scene this object belongs to (-1 for objects kept across loads).
    int SceneHandle() const { return scene_; }

    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = owned.get();
        Attach(std::move(owned), detail::OverriddenCallbacks<T>(), detail::OverriddenContactCallbacks<T>(), &detail::kFrameCalls<T>);
        return raw;
    }
    template <class T>
    T* GetComponent() const {
        for (auto& c : components_)
            if (auto* t = detail::ComponentAs<T>(c.get()); t && c->IsAlive()) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (auto* t = detail::ComponentAs<T>(c.get()); t && c->IsAlive()) out.push_back(t);
        return out;
    }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return nullptr;
        if (auto* t = GetComponent<T>()) return t;
        for (auto* ch : transform_.Children())
            if (auto* t = ch->gameObject()->template GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren<T>(out, includeInactive);
        return out;
    }
    template <class T>
    T* GetComponentInParent() const {
        for (const Transform* t = &transform_; t; t = t->Parent())
            if (auto* c = t->gameObject()->template GetComponent<T>()) return c;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

    /// A component of this object whose class overrides contact callbacks, and which ones (detail::ContactBit).
    struct ContactListener {
        Component* component;
        uint8_t callbacks;
    };
    /// The components that override a contact callback, in attach order: contact delivery walks only these.
    /// `callbacks` are the ones it hears now: those of its class, less the stays it has turned off.
    const std::vector<ContactListener>& ContactListeners() const { return contactListeners_; }
    /// Where a walk of ContactListeners() goes on after calling the listener at `index`, whose attach order
    /// was `calledOrder`, when that call may have added or destroyed components of this object: the first
    /// listener attached after it, so none is skipped or called twice.
    size_t NextContactListener(size_t index, uint64_t calledOrder) const;
    /// The contact callbacks (detail::ContactBit) that a component of this object overrides: an object without
    /// the bit hears nothing of that kind, so physics need not prepare it.
    uint8_t ContactCallbacks() const { return contactCallbacks_; }

    // Finding (active objects only, as the game expects).
    static GameObject* Find(const std::string& name);
    static GameObject* FindWithTag(const std::string& tag);
    static std::vector<GameObject*> FindGameObjectsWithTag(const std::string& tag);

    ~GameObject() override;

private:
    friend class World;
    friend class Transform;
    friend class Component;
    explicit GameObject(std::string n);
    void Attach(std::unique_ptr<Component> c, uint8_t callbacks, uint8_t contactCallbacks, const FrameCalls* frameCalls);
    /// Removes a destroyed component (and deletes it).
    void Detach(Component* c);
    /// Sets the callbacks listener `c` hears now (a subset of its class's).
    void SetHeard(Component* c, uint8_t callbacks);
    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy_) return;
        for (auto& c : components_)
            if (auto* t = detail::ComponentAs<T>(c.get()); t && c->IsAlive()) out.push_back(t);
        for (auto* ch : transform_.Children()) ch->gameObject()->template CollectInChildren<T>(out, includeInactive);
    }
    void RefreshActiveInHierarchy(bool parentActive);

    Transform transform_;
    std::vector<std::unique_ptr<Component>> components_;
    std::vector<ContactListener> contactListeners_;
    int layer_ = 0;
    uint8_t contactCallbacks_ = 0;  // the listeners' callbacks, or-ed
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool destroyQueued_ = false;
    bool dying_ = false;        // its destroy is running: nothing of it is enabled again
    uint64_t destroyPass_ = 0;  // the destroy that has gathered it
    bool dontDestroyOnLoad_ = false;
    int scene_ = 0;
    uint64_t serial_ = 0;
};

template <class T>
T* Component::GetComponent() const {
    return gameObject_->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return gameObject_->GetComponentInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent() const {
    return gameObject_->GetComponentInParent<T>();
}

}  // namespace engine
