// The scene registry and the per-engine scene state (loaded scenes, pending operations).
#include "engine/core/Scene.h"

#include <algorithm>
#include <map>

#include "engine/core/Log.h"

namespace engine {
namespace {

// Keeps a process-wide registry of scene builders and, in each World, a SceneSystem with the
// loaded scenes, a queue of operations and the listeners. SceneManager calls look up the entry or
// scene and queue a job; outside a frame a plain load or an unload is tried at once, otherwise the
// queue is worked off in EndFrame. An asynchronous load also waits for its allowSceneActivation.
// Jobs run in queue order, and one asked for while another runs joins the same loop. A scene must
// be registered before it is loaded, and calls on loaded scenes need a current World.
struct Entry {
    std::string name;
    int buildIndex;
    SceneManager::Builder builder;
};
std::vector<Entry>& Registry() {
    static std::vector<Entry> r;
    return r;
}
const Entry* FindEntry(const std::string& name) {
    for (auto& e : Registry())
        if (e.name == name) return &e;
    return nullptr;
}
const Entry* FindEntry(int index) {
    for (auto& e : Registry())
        if (e.buildIndex == index) return &e;
    return nullptr;
}

/// Lives inside the World; processes queued operations at the end of each frame.
class SceneSystem final : public System {
public:
    // Handle 0 is this starting scene; nextHandle begins at 1, so loaded scenes get other handles.
    // The build index -1 keeps it out of searches by index.
    SceneSystem() { scenes.push_back({0, "Untitled", -1}); }
    int Order() const override { return 1000; }

    struct Pending {
        // Set for a load; null means that unload names the scene to remove.
        const Entry* entry = nullptr;
        Scene unload;
        LoadSceneMode mode = LoadSceneMode::Single;
        std::shared_ptr<AsyncOperation> op;
        bool async = false;
    };
    std::vector<Scene> scenes;
    std::vector<Pending> pending;
    int nextHandle = 1;
    // Both listener maps draw from this one counter, so an id belongs to at most one of them and
    // RemoveListener can erase from both.
    int nextListener = 1;
    std::map<int, std::function<void(Scene, LoadSceneMode)>> loaded;
    std::map<int, std::function<void(Scene)>> unloaded;

    void EndFrame() override { Process(); }

    bool processing = false;

    void Process() {
        if (processing) return;  // a builder that queues another load: it runs in this same loop
        processing = true;
        ProcessQueue();
        processing = false;
    }

    void ProcessQueue() {
        // Operations complete in order; a held asynchronous load holds those behind it.
        while (!pending.empty()) {
            Pending& p = pending.front();
            if (p.entry && p.async) {
                // A load that is not allowed to activate shows 0.9 and stays at the front, and the
                // next Process tries it again. Its builder has not run at that point.
                if (p.op->progress < 0.9f) p.op->progress = 0.9f;
                if (!p.op->allowSceneActivation) return;
            }
            // Taken out before it runs: a builder or listener may queue more jobs, and the push
            // could move the vector's elements and leave p dangling.
            Pending job = std::move(p);
            pending.erase(pending.begin());
            if (job.entry)
                DoLoad(*job.entry, job.mode);
            else
                DoUnload(job.unload);
            if (job.op) {
                job.op->progress = 1;
                job.op->isDone = true;
                // Called last, so the callback sees isDone true and progress 1.
                if (job.op->completed) job.op->completed();
            }
        }
    }

    /// Unloads a scene. Objects its OnDisable/OnDestroy create belong to `successor` (the scene a single
    /// load brings), else to the scene that stays or becomes active; with none they are destroyed.
    void DoUnload(const Scene& s, int successor = -1) {
        auto it = std::find(scenes.begin(), scenes.end(), s);
        // A scene queued for unload twice is gone the second time; the listeners are not called,
        // but the operation still completes.
        if (it == scenes.end()) return;
        Scene gone = *it;
        World* w = World::Current();
        if (successor < 0) {
            // With scenes 1, 2 and 3 loaded and 3 active, unloading 1 picks 3; unloading 3 picks
            // 1, the first other scene, which also becomes active below. Unloading the only scene
            // leaves -1.
            bool activeStays = w->activeScene != gone.handle && std::any_of(scenes.begin(), scenes.end(), [w](const Scene& o) {
                                   return o.handle == w->activeScene;
                               });
            if (activeStays)
                successor = w->activeScene;
            else
                for (auto& other : scenes)
                    if (other.handle != gone.handle) {
                        successor = other.handle;
                        break;
                    }
        }
        w->DestroySceneObjects(gone.handle, successor);
        scenes.erase(std::find(scenes.begin(), scenes.end(), gone));
        if (w->activeScene == gone.handle) w->activeScene = scenes.empty() ? 0 : scenes.front().handle;
        spdlog::info("scene \"{}\" unloaded", gone.name);
        // A copy, so listeners may add or remove listeners; one removed during the loop is still
        // called this time.
        auto copy = unloaded;
        for (auto& [id, f] : copy) f(gone);
    }

    void DoLoad(const Entry& e, LoadSceneMode mode) {
        World* w = World::Current();
        // The handle is taken before the old scenes go, so objects made during their unload can
        // already be given to the new one.
        Scene s{nextHandle++, e.name, e.buildIndex};
        if (mode == LoadSceneMode::Single) {
            // DoUnload erases from scenes, so the loop runs over a copy.
            auto old = scenes;
            for (auto& o : old) DoUnload(o, s.handle);
        }
        // Listed, and for a single load made active, before the builder runs, so the builder can
        // already find its scene.
        scenes.push_back(s);
        if (mode == LoadSceneMode::Single) w->activeScene = s.handle;
        {
            World::Batch batch;
            w->SetBuildScene(s.handle);
            e.builder();
            w->SetBuildScene(-2);
        }
        spdlog::info("scene \"{}\" loaded ({})", e.name, mode == LoadSceneMode::Single ? "single" : "additive");
        auto copy = loaded;
        for (auto& [id, f] : copy) f(s, mode);
    }

    void Queue(Pending p) {
        pending.push_back(std::move(p));
        // An asynchronous job stays queued even outside a frame, so the caller gets its operation
        // back first and can set allowSceneActivation or completed.
        if (!World::Current()->InFrame() && !pending.back().async) Process();
    }

    Scene Find(const std::string& name) const {
        for (auto& s : scenes)
            if (s.name == name) return s;
        return {};
    }
    // Negative indices match nothing, since several scenes may share one.
    Scene Find(int index) const {
        for (auto& s : scenes)
            if (s.buildIndex == index && index >= 0) return s;
        return {};
    }
};

SceneSystem* Sys() {
    auto* w = World::Current();
    if (!w) {
        spdlog::error("scene operation with no engine running");
        return nullptr;
    }
    return &w->GetSystem<SceneSystem>();
}

void QueueLoad(const Entry* e, const std::string& what, LoadSceneMode mode, const std::shared_ptr<AsyncOperation>& op) {
    auto* sys = Sys();
    if (!sys) return;
    if (!e) {
        spdlog::error("scene {} is not registered; load ignored", what);
        if (op) {
            // Marked done so that code waiting on the operation does not hang; completed is not
            // called here.
            op->isDone = true;
            op->progress = 1;
        }
        return;
    }
    sys->Queue({e, {}, mode, op, op != nullptr});
}

std::shared_ptr<AsyncOperation> QueueUnload(const Scene& s, const std::string& what) {
    auto op = std::make_shared<AsyncOperation>();
    auto* sys = Sys();
    if (!sys || !s.IsValid()) {
        spdlog::warn("unload of scene {} ignored: not loaded", what);
        op->isDone = true;
        op->progress = 1;
        return op;
    }
    SceneSystem::Pending p;
    p.unload = s;
    p.op = op;
    sys->Queue(std::move(p));
    return op;
}
}  // namespace

void SceneManager::Register(const std::string& name, int buildIndex, Builder builder) {
    auto& r = Registry();
    // No builder: the scene is no longer registered (the registry is the process's; a test's scene goes with it).
    if (!builder) {
        r.erase(std::remove_if(r.begin(), r.end(), [&](const Entry& e) { return e.name == name; }), r.end());
        return;
    }
    // A name and a build position each belong to one scene: the newest registration of either wins.
    r.erase(std::remove_if(r.begin(), r.end(),
                           [&](const Entry& e) { return e.name == name || (buildIndex >= 0 && e.buildIndex == buildIndex); }),
            r.end());
    // Registering "B" at 2 while "A" holds 2 drops "A"; scenes with a negative index don't
    // displace each other by it.
    r.push_back({name, buildIndex, std::move(builder)});
}

bool SceneManager::IsRegistered(const std::string& name) { return FindEntry(name) != nullptr; }


std::vector<std::string> SceneManager::RegisteredNames() {
    std::vector<std::string> out;
    for (auto& e : Registry()) out.push_back(e.name);
    return out;
}

void SceneManager::LoadScene(const std::string& name, LoadSceneMode mode) {
    QueueLoad(FindEntry(name), "\"" + name + "\"", mode, nullptr);
}
void SceneManager::LoadScene(int buildIndex, LoadSceneMode mode) {
    QueueLoad(FindEntry(buildIndex), "#" + std::to_string(buildIndex), mode, nullptr);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name, LoadSceneMode mode) {
    auto op = std::make_shared<AsyncOperation>();
    QueueLoad(FindEntry(name), "\"" + name + "\"", mode, op);
    return op;
}
std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex, LoadSceneMode mode) {
    auto op = std::make_shared<AsyncOperation>();
    QueueLoad(FindEntry(buildIndex), "#" + std::to_string(buildIndex), mode, op);
    return op;
}

std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(const std::string& name) {
    auto* sys = Sys();
    // The scene is looked up now, not when the job runs, so one whose load is still queued is not
    // found.
    return QueueUnload(sys ? sys->Find(name) : Scene{}, "\"" + name + "\"");
}
std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(int buildIndex) {
    auto* sys = Sys();
    return QueueUnload(sys ? sys->Find(buildIndex) : Scene{}, "#" + std::to_string(buildIndex));
}

Scene SceneManager::GetActiveScene() {
    auto* sys = Sys();
    if (!sys) return {};
    for (auto& s : sys->scenes)
        if (s.handle == World::Current()->activeScene) return s;
    return {};
}

bool SceneManager::SetActiveScene(const Scene& s) {
    auto* sys = Sys();
    if (!sys || std::find(sys->scenes.begin(), sys->scenes.end(), s) == sys->scenes.end()) return false;
    World::Current()->activeScene = s.handle;
    return true;
}

int SceneManager::sceneCount() {
    auto* sys = Sys();
    return sys ? int(sys->scenes.size()) : 0;
}

Scene SceneManager::GetSceneAt(int index) {
    auto* sys = Sys();
    // The index is the position in load order, not the build index, and shifts down when an
    // earlier scene is unloaded.
    if (!sys || index < 0 || index >= int(sys->scenes.size())) return {};
    return sys->scenes[index];
}

Scene SceneManager::GetSceneByName(const std::string& name) {
    auto* sys = Sys();
    return sys ? sys->Find(name) : Scene{};
}

Scene SceneManager::GetSceneByBuildIndex(int buildIndex) {
    auto* sys = Sys();
    return sys ? sys->Find(buildIndex) : Scene{};
}

int SceneManager::AddLoadedListener(std::function<void(Scene, LoadSceneMode)> f) {
    auto* sys = Sys();
    // Ids start at 1, so 0 tells the caller that nothing was added.
    if (!sys) return 0;
    int id = sys->nextListener++;
    sys->loaded[id] = std::move(f);
    return id;
}

int SceneManager::AddUnloadedListener(std::function<void(Scene)> f) {
    auto* sys = Sys();
    if (!sys) return 0;
    int id = sys->nextListener++;
    sys->unloaded[id] = std::move(f);
    return id;
}

void SceneManager::RemoveListener(int id) {
    auto* sys = Sys();
    if (!sys) return;
    sys->loaded.erase(id);
    sys->unloaded.erase(id);
}

}  // namespace engine
