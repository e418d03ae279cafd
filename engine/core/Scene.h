// Scenes: builders registered by name and build index; single/additive, sync/async loads, unloads.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/World.h"

namespace engine {

enum class LoadSceneMode { Single, Additive };

/// A loaded scene instance (handle), or an invalid one (handle -1).
struct Scene {
    int handle = -1;
    std::string name;
    int buildIndex = -1;
    bool IsValid() const { return handle >= 0; }
    bool operator==(const Scene& o) const { return handle == o.handle; }
};

/// Progress of an asynchronous load or unload. Loads stop at 0.9 until allowSceneActivation is true.
class AsyncOperation {
public:
    float progress = 0;
    bool isDone = false;
    bool allowSceneActivation = true;
    /// Called once when the operation completes.
    std::function<void()> completed;
};

class SceneManager {
public:
    using Builder = std::function<void()>;
    /// Registers a scene builder; buildIndex is its position in the build list. It replaces an earlier scene
    /// of the same name or at the same position.
    static void Register(const std::string& name, int buildIndex, Builder builder);
    static bool IsRegistered(const std::string& name);
    static std::vector<std::string> RegisteredNames();

    /// Loads now when the engine is between frames, else at the end of this frame.
    static void LoadScene(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);
    static void LoadScene(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);
    static std::shared_ptr<AsyncOperation> UnloadSceneAsync(const std::string& name);
    static std::shared_ptr<AsyncOperation> UnloadSceneAsync(int buildIndex);

    static Scene GetActiveScene();
    static bool SetActiveScene(const Scene& s);
    static int sceneCount();
    static Scene GetSceneAt(int index);
    static Scene GetSceneByName(const std::string& name);
    static Scene GetSceneByBuildIndex(int buildIndex);

    /// Listeners called after a scene's objects are awake (before they start), and after an unload.
    static int AddLoadedListener(std::function<void(Scene, LoadSceneMode)> f);
    static int AddUnloadedListener(std::function<void(Scene)> f);
    static void RemoveListener(int id);
};

}  // namespace engine
