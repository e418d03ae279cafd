// Generic bases of long-lived services: Singleton<T> and the service layer's three PSDK_* bases.
#pragma once
#include <cxxabi.h>

#include <cstdlib>
#include <mutex>
#include <string>
#include <typeinfo>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace game {

/// Readable type name of T, with "." between namespaces ("Marlok.EventDispatcher").
template <class T>
std::string TypeNameOf() {
    int status = 0;
    char* d = abi::__cxa_demangle(typeid(T).name(), nullptr, nullptr, &status);
    std::string s = status == 0 && d ? d : typeid(T).name();
    std::free(d);
    for (size_t p; (p = s.find("::")) != std::string::npos;) s.replace(p, 2, ".");
    if (s.rfind("game.", 0) == 0) s = s.substr(5);
    return s;
}

/// One instance per type: found among the loaded objects, or created on first use on a persistent object.
/// Returns null only once the engine is shutting down (or when none runs).
template <class T>
class Singleton : public engine::Behaviour {
public:
    static T* Instance() {
        auto* w = engine::World::Current();
        if (!w || w->IsQuitting()) {
            spdlog::warn("[Singleton] Instance '{}' already destroyed on application quit. Won't create again - returning null.",
                         TypeNameOf<T>());
            return nullptr;
        }
        std::lock_guard lock(lock_);
        if (T* p = instance_.get()) return p;
        auto found = w->template FindObjectsOfType<T>();
        if (!found.empty()) {
            instance_ = found.front();
            if (found.size() > 1)
                spdlog::error(
                    "[Singleton] Something went really wrong  - there should never be more than 1 singleton! Reopening the scene "
                    "might fix it.");
            else
                spdlog::info("[Singleton] Using instance already created: {}", found.front()->gameObject()->name);
            return found.front();
        }
        auto* go = engine::GameObject::Create("(singleton) " + TypeNameOf<T>());
        engine::DontDestroyOnLoad(go);
        T* t = go->template AddComponent<T>();
        instance_ = t;
        spdlog::info("[Singleton] An instance of {} is needed in the scene, so '{}' was created with DontDestroyOnLoad.",
                     TypeNameOf<T>(), go->name);
        return t;
    }
    /// The instance if one exists, without creating it.
    static T* Existing() { return instance_.get(); }

private:
    static inline engine::Ref<T> instance_;
    static inline std::recursive_mutex lock_;
};

namespace detail {
template <class T>
T* FindOrCreate(engine::Ref<T>& instance) {
    if (T* p = instance.get()) return p;
    auto* w = engine::World::Current();
    if (!w || w->IsQuitting()) return nullptr;
    if (T* found = w->template FindObjectOfType<T>()) {
        instance = found;
        return found;
    }
    T* t = engine::GameObject::Create("GameObject")->template AddComponent<T>();
    if (!instance) instance = t;
    return instance.get();
}
}  // namespace detail

/// Scene-local service: the newest created instance wins. Subclasses that override Awake call this one first.
template <class T>
class PSDK_Singleton : public engine::Behaviour {
public:
    static T* Instance() { return detail::FindOrCreate(instance_); }
    void Awake() override { instance_ = static_cast<T*>(this); }

protected:
    static inline engine::Ref<T> instance_;
};

/// Kept across scene changes; a later copy destroys its own object. Subclasses that override Awake
/// call this one first; it answers false when this copy is the one going away.
template <class T>
class PSDK_PersistentSingleton : public engine::Behaviour {
public:
    static T* Instance() { return detail::FindOrCreate(instance_); }
    void Awake() override { AwakeSingleton(); }

protected:
    bool AwakeSingleton() {
        if (instance_ && instance_.get() != this) {
            engine::Destroy(gameObject());
            return false;
        }
        instance_ = static_cast<T*>(this);
        engine::DontDestroyOnLoad(gameObject());
        return true;
    }
    static inline engine::Ref<T> instance_;
};

/// Kept across scene changes; the newest copy removes the older ones.
template <class T>
class PSDK_PersistentHumbleSingleton : public engine::Behaviour {
public:
    static T* Instance() { return detail::FindOrCreate(instance_); }
    /// Game time (seconds) when this copy was created.
    float InitializationTime = 0;
    void Awake() override {
        InitializationTime = float(engine::Time::time);
        engine::DontDestroyOnLoad(gameObject());
        if (auto* w = engine::World::Current()) {
            for (T* other : w->template FindObjectsOfType<T>(true))
                if (other != static_cast<T*>(this) && other->InitializationTime < InitializationTime) {
                    if (instance_.get() == other) instance_.reset();
                    engine::Destroy(other->gameObject());
                }
        }
        if (!instance_) instance_ = static_cast<T*>(this);
    }

protected:
    static inline engine::Ref<T> instance_;
};

}  // namespace game
