// Scene loads: single, additive, asynchronous with held activation, unloads, kept objects.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "support/Harness.h"

using namespace engine;

namespace {
// Kept outside the component because the trackers are gone by the time the count is read.
int gDestroyed = 0;
struct Tracker : Behaviour {
    void OnDestroy() override { ++gDestroyed; }
};

// The build positions do not follow the order of registration: Fight is registered last but sits
// at 2. A load by number that finds it therefore goes by position.
void RegisterScenes() {
    SceneManager::Register("Menu", 1, [] { GameObject::Create("MenuRoot")->AddComponent<Tracker>(); });
    SceneManager::Register("Shop", 3, [] { GameObject::Create("ShopRoot")->AddComponent<Tracker>(); });
    SceneManager::Register("Fight", 2, [] { GameObject::Create("FightRoot")->AddComponent<Tracker>(); });
}
}  // namespace

class Scenes : public ::testing::Test {
protected:
    void SetUp() override {
        gDestroyed = 0;
        // Registered again for each test, because one of them gives position 2 to another scene.
        RegisterScenes();
    }
    testkit::Harness h;
};

TEST_F(Scenes, SingleLoadReplacesAndKeepsDontDestroyOnLoad) {
    SceneManager::LoadScene("Menu");
    auto* keeper = GameObject::Create("Keeper");
    keeper->AddComponent<Tracker>();
    // Without this the keeper would go with Menu in the single load below, and the count of
    // destroyed trackers would be 2 instead of 1.
    DontDestroyOnLoad(keeper);
    SceneManager::LoadScene(2);
    EXPECT_EQ(GameObject::Find("MenuRoot"), nullptr);
    EXPECT_NE(GameObject::Find("FightRoot"), nullptr);
    EXPECT_NE(GameObject::Find("Keeper"), nullptr);
    EXPECT_EQ(gDestroyed, 1);
    EXPECT_EQ(SceneManager::GetActiveScene().name, "Fight");
}

TEST_F(Scenes, AdditiveLoadAndUnloadByNameAndIndex) {
    SceneManager::LoadScene("Menu");
    SceneManager::LoadScene("Shop", LoadSceneMode::Additive);
    EXPECT_EQ(SceneManager::sceneCount(), 2);
    // An additive load leaves the active scene as it was.
    EXPECT_EQ(SceneManager::GetActiveScene().name, "Menu");
    auto op = SceneManager::UnloadSceneAsync("Shop");
    // Requested between frames, the unload is complete on return, so no step is needed before
    // looking for its objects.
    EXPECT_TRUE(op->isDone);
    EXPECT_EQ(GameObject::Find("ShopRoot"), nullptr);
    EXPECT_EQ(gDestroyed, 1);
    SceneManager::LoadScene("Shop", LoadSceneMode::Additive);
    // 3 is Shop's build position, not its place among the loaded scenes, of which there are two.
    SceneManager::UnloadSceneAsync(3);
    EXPECT_EQ(GameObject::Find("ShopRoot"), nullptr);
    EXPECT_NE(GameObject::Find("MenuRoot"), nullptr);
}

TEST_F(Scenes, AsyncLoadHeldAtNinetyPercent) {
    SceneManager::LoadScene("Menu");
    auto op = SceneManager::LoadSceneAsync("Fight");
    // Has to be set before a frame is stepped, or the load could activate first.
    op->allowSceneActivation = false;
    bool completed = false;
    op->completed = [&] { completed = true; };
    h.Step(5);
    // While activation is held back, progress stops at 0.9 however many frames pass, and the old
    // scene stays in place.
    EXPECT_FLOAT_EQ(op->progress, 0.9f);
    EXPECT_FALSE(op->isDone);
    EXPECT_NE(GameObject::Find("MenuRoot"), nullptr);
    op->allowSceneActivation = true;
    // One frame is enough to activate the scene, replace the old one and call `completed`.
    h.Step();
    EXPECT_TRUE(op->isDone);
    EXPECT_TRUE(completed);
    EXPECT_NE(GameObject::Find("FightRoot"), nullptr);
    EXPECT_EQ(GameObject::Find("MenuRoot"), nullptr);
}

TEST_F(Scenes, LoadDuringFrameWaitsForItsEnd) {
    struct Loader : Behaviour {
        bool sawAfter = false;
        void Update() override {
            SceneManager::LoadScene("Shop");
            // True when the new scene's root does not exist yet right after the call, that is,
            // when the load was put off.
            sawAfter = GameObject::Find("ShopRoot") == nullptr;
        }
    };
    SceneManager::LoadScene("Menu");
    auto* l = GameObject::Create("L")->AddComponent<Loader>();
    // The single load clears the current scene, and the loader must outlive it for `sawAfter` to
    // be read below.
    DontDestroyOnLoad(l->gameObject());
    h.Step();
    EXPECT_TRUE(l->sawAfter);
    EXPECT_NE(GameObject::Find("ShopRoot"), nullptr);
}

TEST_F(Scenes, ARegistrationTakesOverItsNameAndItsBuildPosition) {
    SceneManager::Register("Arena", 2, [] { GameObject::Create("ArenaRoot"); });
    EXPECT_FALSE(SceneManager::IsRegistered("Fight"));  // position 2 is the arena's now
    SceneManager::LoadScene(2);
    h.Step();
    EXPECT_NE(GameObject::Find("ArenaRoot"), nullptr);
    // The same name at a new position moves the scene: 4 now leads to it and 2 is left empty.
    SceneManager::Register("Arena", 4, [] { GameObject::Create("ArenaRoot4"); });
    SceneManager::LoadScene(4);
    h.Step();
    EXPECT_NE(GameObject::Find("ArenaRoot4"), nullptr);
    SceneManager::LoadScene(2);  // nothing is at 2 any more: logged, the arena stays
    h.Step();
    EXPECT_NE(GameObject::Find("ArenaRoot4"), nullptr);
}

TEST_F(Scenes, UnknownSceneIsLoggedNotFatal) {
    SceneManager::LoadScene("NoSuchScene");
    auto op = SceneManager::LoadSceneAsync(999);
    // A load that cannot happen still returns an operation, already done, so code waiting for it
    // does not hang.
    EXPECT_TRUE(op->isDone);
    h.Step();
}
