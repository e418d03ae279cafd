// The engine instance: owns every object, runs the frame loop, hosts the engine systems.
#pragma once
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace engine {

/// An engine service with hooks into the frame loop (physics, rendering, audio, input ...).
class System {
public:
    virtual ~System() = default;
    /// Lower runs first within each phase.
    virtual int Order() const { return 0; }
    /// Start of a frame, before any physics step (input polling).
    virtual void BeginFrame() {}
    /// One physics step of `dt` game seconds, after FixedUpdate (step the world, dispatch contacts).
    virtual void FixedStep(float) {}
    /// After routines: tweens and animators.
    virtual void AfterRoutines() {}
    /// Draw the frame.
    virtual void Render() {}
    /// After deferred destroys.
    virtual void EndFrame() {}
};

struct WorldConfig {
    bool headless = true;
    std::string assetsDir;  // empty: the build's own assets folder
    std::string dataDir;    // empty: no profile (tests use a temporary folder)
    uint64_t seed = 1;
    bool debugKeys = false;
};

class World {
public:
    /// The live engine instance (exactly one at a time).
    static World* Current() { return current_; }

    explicit World(WorldConfig config = {});
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    const WorldConfig& Config() const { return config_; }

    /// Runs one frame that took `realSeconds` of real time (clamped to 0.25 s).
    void Frame(double realSeconds);
    /// True while Frame runs.
    bool InFrame() const { return inFrame_; }

    // Systems ---------------------------------------------------------------
    template <class S>
    S& GetSystem() {
        if (auto* s = FindSystem<S>()) return *s;
        auto owned = std::make_unique<S>();
        S* raw = owned.get();
        AddSystem(std::move(owned), SystemSlot<S>(), OverriddenPhases<S>());
        return *raw;
    }
    /// An index, not a hash of the type's name: components look their systems up in every frame's loops.
    template <class S>
    S* FindSystem() const {
        size_t slot = SystemSlot<S>();
        return slot < systemBySlot_.size() ? static_cast<S*>(systemBySlot_[slot]) : nullptr;
    }
    /// `phases`: the SystemPhase bits of the hooks its class overrides (the frame calls no other).
    void AddSystem(std::unique_ptr<System> s, size_t slot, uint8_t phases = kAllPhases);
    enum class SystemPhase : uint8_t { BeginFrame, FixedStep, AfterRoutines, Render, EndFrame, Count };
    static constexpr uint8_t PhaseBit(SystemPhase p) { return uint8_t(1u << unsigned(p)); }
    static constexpr uint8_t kAllPhases = (1u << unsigned(SystemPhase::Count)) - 1;
    /// The phases whose hook S overrides (`&S::BeginFrame` names System's own exactly when it does not).
    template <class S>
    static constexpr uint8_t OverriddenPhases() {
        uint8_t bits = 0;
        if constexpr (!std::is_same_v<decltype(&S::BeginFrame), void (System::*)()>) bits |= PhaseBit(SystemPhase::BeginFrame);
        if constexpr (!std::is_same_v<decltype(&S::FixedStep), void (System::*)(float)>) bits |= PhaseBit(SystemPhase::FixedStep);
        if constexpr (!std::is_same_v<decltype(&S::AfterRoutines), void (System::*)()>) bits |= PhaseBit(SystemPhase::AfterRoutines);
        if constexpr (!std::is_same_v<decltype(&S::Render), void (System::*)()>) bits |= PhaseBit(SystemPhase::Render);
        if constexpr (!std::is_same_v<decltype(&S::EndFrame), void (System::*)()>) bits |= PhaseBit(SystemPhase::EndFrame);
        return bits;
    }
    /// The number of the system type S, the same in every World of the process (given on first use).
    template <class S>
    static size_t SystemSlot() {
        static const size_t slot = NextSystemSlot();
        return slot;
    }

    // Objects ---------------------------------------------------------------
    GameObject* CreateObject(const std::string& name, Transform* parent);
    /// Queues destruction at the end of the frame (after `delaySeconds` of game time when > 0).
    void Destroy(Object* obj, float delaySeconds = 0);
    /// Destroys now (OnDisable, OnDestroy); for tests and shutdown.
    void DestroyImmediate(Object* obj);
    /// Runs the queued destructions now.
    void FlushDestroys();
    void DontDestroyOnLoad(GameObject* go);
    const std::vector<std::unique_ptr<GameObject>>& Objects() const { return owned_; }
    /// Destroys now every object of the scene with this handle (scene unload). Objects created meanwhile
    /// (by OnDisable/OnDestroy) belong to the scene `successor`; with none (-1) they are destroyed too.
    void DestroySceneObjects(int sceneHandle, int successor = -1);

    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const {
        for (auto& go : owned_) {
            if (!go || !go->IsAlive() || (!includeInactive && !go->activeInHierarchy())) continue;
            if (auto* t = go->GetComponent<T>()) return t;
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        for (auto& go : owned_) {
            if (!go || !go->IsAlive() || (!includeInactive && !go->activeInHierarchy())) continue;
            for (auto* t : go->GetComponents<T>()) out.push_back(t);
        }
        return out;
    }

    /// While a batch is open, Awake/OnEnable of new objects wait until the outermost batch closes,
    /// so that a whole scene or template is awake before anything of it runs.
    class Batch {
    public:
        Batch();
        ~Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;
    };

    /// Set when the engine shuts down (singletons stop handing out instances).
    bool IsQuitting() const { return quitting_; }
    void SetApplicationFocus(bool focused);
    void SetApplicationPause(bool paused);
    /// Leaves `c` out of the per-frame pass `which` (paused), or lets it back in at its place in attach order,
    /// this frame's pass included when its turn is still ahead. For a component with nothing to do until one of
    /// its own calls gives it work; enabling and disabling it keep the choice.
    void SetFrameCallbackPaused(Component* c, FrameCallback which, bool paused);

    // Internal (GameObject, SceneManager, routines) -------------------------
    void OnComponentAttached(Component* c);
    void OnActiveChanged(GameObject* root);
    void RunStartsPending();
    /// Stops the routines of the object's behaviours (only those of `only` when given).
    void StopRoutinesOf(GameObject* go, Behaviour* only = nullptr);
    std::shared_ptr<RoutineState> StartRoutine(Behaviour* owner, Routine r);
    void ResumeNow(const std::shared_ptr<RoutineState>& st);
    /// A routine was stopped by its handle: this frame's sweep looks for it.
    void NoteRoutineStopped() { routinesEnded_ = true; }
    void SetEnabled(Behaviour* b, bool value);
    int CurrentSceneForNewObjects() const { return buildScene_ != -2 ? buildScene_ : activeScene; }
    /// Scene that objects created from now on belong to (-2: the active scene).
    void SetBuildScene(int handle) { buildScene_ = handle; }
    /// Handle of the active scene (set by the scene manager).
    int activeScene = 0;

private:
    void Awaken(GameObject* go);
    void ActivateComponent(Component* c);
    void DeactivateComponent(Component* c);
    void DestroyNow(GameObject* go);
    void DestroyComponentNow(Component* c);
    void ResumeRoutines();
    void FixedStepOnce();
    /// The components that override one per-frame callback, are enabled and have started, in attach order:
    /// a pass calls every entry it holds, without reading the component's flags or its object.
    struct CallbackList {
        struct Entry {
            uint64_t serial;
            Component* component;  // null: disabled or gone, removed when no pass runs
            FrameCall call;        // the component's own FixedUpdate/Update/LateUpdate (null for the others)
        };
        std::vector<Entry> entries;
        static constexpr size_t kIdle = size_t(-1);
        size_t cursor = kIdle;  // the entry being called while a pass runs
        bool holes = false;
        /// The first entry whose serial is not below `serial` (entries are kept in serial order).
        std::vector<Entry>::iterator LowerBound(uint64_t serial);
    };
    void List(Component* c);
    void Unlist(Component* c);
    static void Tidy(CallbackList& list);
    /// Calls `f` on each runnable component of the list of `which`, in attach order.
    template <class F>
    void RunPass(FrameCallback which, F&& f);
    /// FixedUpdate, Update or LateUpdate of each listed component, in attach order.
    void RunFramePass(FrameCallback which);
    void Compact();
    bool ShouldRun(Component* c) const;

    static size_t NextSystemSlot();
    /// Calls `f` on each system with a hook in `phase`, in Order; a system created meanwhile (a component's
    /// first use of its service) joins from the next phase on.
    template <class F>
    void EachSystem(SystemPhase phase, F&& f);
    void RebuildPhases();

    static inline World* current_ = nullptr;
    WorldConfig config_;
    std::vector<std::unique_ptr<System>> systems_;
    std::vector<System*> systemBySlot_;  // by SystemSlot; null where that type has no system here
    std::vector<uint8_t> systemPhases_;  // beside systems_: the phases each one has a hook in
    using PhaseLists = std::array<std::vector<System*>, size_t(SystemPhase::Count)>;
    std::unique_ptr<PhaseLists> phases_;  // never changed while a phase walks it: replaced
    std::vector<std::unique_ptr<PhaseLists>> retiredPhases_;  // replaced while a phase walked them
    int phaseDepth_ = 0;
    std::vector<std::unique_ptr<GameObject>> owned_;
    std::array<CallbackList, size_t(FrameCallback::Count)> lists_;
    std::vector<Ref<Component>> pendingStart_;
    std::vector<Ref<Component>> batchAwake_;
    int batchDepth_ = 0;
    std::vector<Ref<Object>> destroyQueue_;
    struct Delayed {
        Ref<Object> obj;
        double at;
    };
    std::vector<Delayed> delayedDestroys_;
    /// A routine in start order, with a copy of its wait (set after each resume, the only time a wait
    /// changes): a routine whose frame or clock wait cannot end yet is passed over without reading its
    /// state or coroutine frame.
    struct RoutineSlot {
        std::shared_ptr<RoutineState> state;
        GameObject* ownerObject = nullptr;  // its owner's object (a component keeps its object)
        Behaviour* owner = nullptr;         // StopRoutinesOf's match; an owner stops its routines before it goes
        const detail::Life* ownerLife = nullptr;  // the owner's life token, kept by the state's handle on it
        detail::WaitKind kind = detail::WaitKind::None;
        int64_t frame = 0;
        double until = 0;
        void CopyWait();
    };
    std::vector<RoutineSlot> routines_;
    bool routinesEnded_ = false;  // some routine may be stopped or done: the list is swept after this frame's
    double fixedAccumulator_ = 0;
    bool inFrame_ = false;
    bool quitting_ = false;
    bool dirty_ = false;
    int buildScene_ = -2;
    uint64_t serial_ = 0;
    uint64_t destroyPasses_ = 0;

    friend class GameObject;
};

/// Shorthands for the live World.
void Destroy(Object* obj, float delaySeconds = 0);
void DontDestroyOnLoad(GameObject* go);
template <class T>
T* FindObjectOfType(bool includeInactive = false) {
    return World::Current() ? World::Current()->FindObjectOfType<T>(includeInactive) : nullptr;
}
template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
    return World::Current() ? World::Current()->FindObjectsOfType<T>(includeInactive) : std::vector<T*>{};
}

}  // namespace engine
