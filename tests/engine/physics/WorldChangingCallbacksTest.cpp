// Callbacks that change the world: game code destroying, adding and creating things from inside the
// engine's own walks (destroy, scene unload, contacts, joints, routines). Run under ASan by scripts/test.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/HingeJoint2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "support/Harness.h"
#include "support/LogCapture.h"

using namespace engine;

namespace {

// The callbacks in the order they ran, shared by every component in the world under test. The main
// loop empties it before each harness is built, so entries left by the teardown of the previous
// case's world never reach the next one.
std::vector<std::string> gCalls;

/// Records its callbacks as "<label>.<callback>" and runs what a case hooks into them.
struct Hooks : Behaviour {
    std::string label;
    std::function<void(Hooks*)> onAwake, onDisable, onDestroy;
    std::function<void(Hooks*, const Collision2D&)> onEnter;
    explicit Hooks(std::string l = "H") : label(std::move(l)) {}
    void Awake() override {
        // The record is made before the hook runs, so a hook that destroys its own object still
        // leaves its entry, and whatever the hook sets off is logged after it.
        gCalls.push_back(label + ".Awake");
        if (onAwake) onAwake(this);
    }
    void OnEnable() override { gCalls.push_back(label + ".OnEnable"); }
    void Update() override { gCalls.push_back(label + ".Update"); }
    void OnDisable() override {
        gCalls.push_back(label + ".OnDisable");
        if (onDisable) onDisable(this);
    }
    void OnDestroy() override {
        gCalls.push_back(label + ".OnDestroy");
        if (onDestroy) onDestroy(this);
    }
    void OnCollisionEnter2D(const Collision2D& c) override {
        gCalls.push_back(label + ".Enter");
        if (onEnter) onEnter(this, c);
    }
};

/// Turns itself off before it is attached.
struct OffFromTheStart : Behaviour {
    OffFromTheStart() { enabled = false; }
    void Awake() override { gCalls.push_back("Off.Awake"); }
    void OnEnable() override { gCalls.push_back("Off.OnEnable"); }
    void Update() override { gCalls.push_back("Off.Update"); }
};

// Outer counts only after the Inner it awaits has finished, so innerDone rises before outerDone,
// and a stop that reaches Inner during its 0.2 s wait leaves both at 0.
struct Nesting : Behaviour {
    int innerDone = 0, outerDone = 0;
    Routine Inner() {
        co_await WaitForSeconds{0.2f};
        ++innerDone;
    }
    Routine Outer() {
        co_await Inner();
        ++outerDone;
    }
};

int Calls(const std::string& what) { return int(std::count(gCalls.begin(), gCalls.end(), what)); }

// One unit high and centred at y = -0.5, the box has its top at y = 0, so the height of a ball's
// centre minus its radius is its gap to the ground.
GameObject* Ground() {
    auto* go = GameObject::Create("Ground");
    go->transform()->SetPosition({0, -0.5f});
    go->AddComponent<BoxCollider2D>()->SetSize({20, 1});
    return go;
}

GameObject* Ball(const std::string& name, Vec2 at) {
    auto* go = GameObject::Create(name);
    go->transform()->SetPosition(at);
    go->AddComponent<Rigidbody2D>();
    go->AddComponent<CircleCollider2D>()->SetRadius(0.5f);
    return go;
}

// Each frame is fed exactly one fixed step of time, so the frame counts in the cases read as
// physics steps.
void StepPhysics(testkit::Harness& h, int frames) {
    for (int i = 0; i < frames; ++i) h.world().Frame(double(Time::kFixedStep));
}

struct Case {
    const char* what;
    std::function<void(testkit::Harness&)> run;  // acts and checks
};

}  // namespace

TEST(CallbacksThatChangeTheWorld, EngineWalksSurviveThem) {
    std::vector<Case> cases = {
        {"a component added to the dying object in OnDisable and in OnDestroy",
         [](testkit::Harness& h) {
             auto* go = GameObject::Create("Dying");
             auto* hooks = go->AddComponent<Hooks>("D");
             // Both start empty and are read after the object is gone, which a raw pointer would
             // not allow. The checks hold whether the late component was refused or was made and
             // then destroyed with its object.
             Ref<Hooks> late1, late2;
             // The hooks capture locals by reference, so the object has to be destroyed before
             // this case returns; run during the harness teardown they would write to variables
             // that no longer exist.
             hooks->onDisable = [&](Hooks* self) { late1 = self->gameObject()->AddComponent<Hooks>("Late1"); };
             hooks->onDestroy = [&](Hooks* self) { late2 = self->gameObject()->AddComponent<Hooks>("Late2"); };
             h.Step();
             Destroy(go);
             h.Step();
             EXPECT_FALSE(late1);
             EXPECT_FALSE(late2);
             EXPECT_EQ(Calls("Late1.Awake") + Calls("Late2.Awake"), 0);  // never woken on a dying object
             EXPECT_EQ(GameObject::Find("Dying"), nullptr);
         }},
        {"a child created under the dying object in its OnDestroy",
         [](testkit::Harness& h) {
             auto* go = GameObject::Create("Dying");
             // Kid is there before the destroy begins. Adding Late to the same parent while it
             // dies must neither skip Kid nor destroy it twice, hence the count of exactly 1
             // below.
             GameObject::Create("Kid", go->transform())->AddComponent<Hooks>("Kid");
             Ref<GameObject> late;
             go->AddComponent<Hooks>("D")->onDestroy = [&](Hooks* self) {
                 late = GameObject::Create("Late", self->transform());
                 late->AddComponent<Hooks>("Late");
                 GameObject::Create("LateGrandchild", late->transform());
             };
             Destroy(go);
             h.Step();
             EXPECT_FALSE(late);
             EXPECT_EQ(GameObject::Find("LateGrandchild"), nullptr);
             EXPECT_EQ(Calls("Kid.OnDestroy"), 1);
             EXPECT_EQ(Calls("Late.Awake"), 0);
             // A further frame without checks gives a pointer left behind in the engine the chance
             // to be used, which ASan would report.
             h.Step();
         }},
        {"DestroyImmediate of a child, and a child moved out, during the parent's OnDisable",
         [](testkit::Harness& h) {
             auto* go = GameObject::Create("Dying");
             auto* kid = GameObject::Create("Kid", go->transform());
             kid->AddComponent<Hooks>("Kid");
             auto* runaway = GameObject::Create("Runaway", go->transform());
             runaway->AddComponent<Hooks>("Runaway");
             // Both calls take a child away from a parent whose destroy is under way: one destroys
             // it on the spot, the other detaches it. Kid must not be destroyed again afterwards,
             // and moving out must not save Runaway.
             go->AddComponent<Hooks>("D")->onDisable = [&h, kid, runaway](Hooks*) {
                 h.world().DestroyImmediate(kid);
                 runaway->transform()->SetParent(nullptr);
             };
             Ref<GameObject> runawayRef(runaway);
             Destroy(go);
             h.Step();
             EXPECT_EQ(Calls("Kid.OnDestroy"), 1);
             EXPECT_EQ(Calls("Runaway.OnDestroy"), 1);
             EXPECT_FALSE(runawayRef);  // it was part of the destroy when it began
         }},
        {"DestroyImmediate of its own object from Awake on activation, from OnDisable on deactivation, and "
         "from OnDisable while the component alone is destroyed",
         [](testkit::Harness& h) {
             auto selfDestroy = [&h](Hooks* self) { h.world().DestroyImmediate(self->gameObject()); };
             auto* woken = GameObject::Create("Woken");
             // Inactive before the components are added, so Awake is held back until
             // SetActive(true) and the hook can be set after AddComponent returns.
             woken->SetActive(false);
             woken->AddComponent<Hooks>("Woken")->onAwake = selfDestroy;
             woken->AddComponent<Hooks>("WokenSibling");
             Ref<GameObject> wokenRef(woken);
             woken->SetActive(true);
             EXPECT_FALSE(wokenRef);
             EXPECT_EQ(Calls("WokenSibling.Awake"), 0);
             auto* hidden = GameObject::Create("Hidden");
             hidden->AddComponent<Hooks>("Hidden")->onDisable = selfDestroy;
             hidden->AddComponent<Hooks>("HiddenSibling");
             Ref<GameObject> hiddenRef(hidden);
             // No Step follows: the object has to be gone when SetActive returns, though SetActive
             // itself was still working on it. The sibling still gets its OnDestroy.
             hidden->SetActive(false);
             EXPECT_FALSE(hiddenRef);
             EXPECT_EQ(Calls("HiddenSibling.OnDestroy"), 1);
             auto* lone = GameObject::Create("Lone");
             auto* hooks = lone->AddComponent<Hooks>("Lone");
             hooks->onDisable = selfDestroy;
             Ref<GameObject> loneRef(lone);
             // Only the component is named here, but its OnDisable destroys the whole object,
             // which includes this component again. OnDestroy must still come once, not once per
             // destroy.
             h.world().DestroyImmediate(hooks);
             EXPECT_FALSE(loneRef);
             EXPECT_EQ(Calls("Lone.OnDestroy"), 1);
             h.Step();
         }},
        {"an ignored pair naming a collider that never was enabled",
         [](testkit::Harness& h) {
             auto* sleeper = GameObject::Create("Sleeper");
             // Inactive before the collider is added, so the collider is never enabled, yet the
             // ignored pair refers to it. Sleeper goes first so that Other is destroyed when its
             // partner no longer exists.
             sleeper->SetActive(false);
             auto* hidden = sleeper->AddComponent<CircleCollider2D>();
             auto* other = Ball("Other", {0, 5});
             Physics2D::IgnoreCollision(hidden, other->GetComponent<Collider2D>());
             Destroy(sleeper);
             h.Step();
             Destroy(other);  // forgetting its pairs must not touch the collider already gone
             h.Step();
             EXPECT_EQ(GameObject::Find("Other"), nullptr);
         }},
        {"DestroyImmediate of the receiving object in its own contact callback",
         [](testkit::Harness& h) {
             Ground()->AddComponent<Hooks>("Ground");
             // The centre at 0.6 less the radius 0.5 leaves a gap of 0.1, so the ball falls first
             // and has to make contact within the ten steps below.
             auto* ball = Ball("Ball", {0, 0.6f});
             Ref<GameObject> ballRef(ball);
             ball->AddComponent<Hooks>("First")->onEnter = [&h](Hooks* self, const Collision2D&) {
                 h.world().DestroyImmediate(self->gameObject());
             };
             ball->AddComponent<Hooks>("Second");
             StepPhysics(h, 10);
             EXPECT_FALSE(ballRef);
             EXPECT_EQ(Calls("First.Enter"), 1);
             EXPECT_EQ(Calls("Second.Enter"), 0);  // its object was gone before its turn
             StepPhysics(h, 2);
         }},
        {"enabled = false in a component's constructor",
         [](testkit::Harness& h) {
             auto* off = GameObject::Create("Off")->AddComponent<OffFromTheStart>();
             h.Step(2);
             // Compares the whole log: after two frames a disabled component has been woken but
             // has had neither OnEnable nor Update.
             EXPECT_EQ(gCalls, std::vector<std::string>{"Off.Awake"});
             off->enabled = true;
             h.Step();
             EXPECT_EQ(gCalls, (std::vector<std::string>{"Off.Awake", "Off.OnEnable", "Off.Update"}));
         }},
        {"objects created by OnDestroy during a single load join the new scene",
         [](testkit::Harness& h) {
             SceneManager::Register("Before", 60, [] {
                 // Old dies as LoadScene("After") replaces Before, so Orphan is created between
                 // two scenes and has to be given to the one coming in.
                 GameObject::Create("Old")->AddComponent<Hooks>("Old")->onDestroy = [](Hooks*) { GameObject::Create("Orphan"); };
             });
             SceneManager::Register("After", 61, [] { GameObject::Create("New"); });
             SceneManager::Register("Later", 62, [] {});
             SceneManager::LoadScene("Before");
             SceneManager::LoadScene("After");
             auto* orphan = GameObject::Find("Orphan");
             ASSERT_NE(orphan, nullptr);
             EXPECT_EQ(orphan->SceneHandle(), SceneManager::GetActiveScene().handle);
             SceneManager::LoadScene("Later");
             EXPECT_EQ(GameObject::Find("Orphan"), nullptr);  // goes with the scene it joined
             h.Step();
         }},
        {"objects created by OnDestroy when the last scene unloads",
         [](testkit::Harness& h) {
             SceneManager::Register("Only", 63, [] {
                 GameObject::Create("Old")->AddComponent<Hooks>("Old")->onDestroy = [](Hooks*) { GameObject::Create("Orphan"); };
             });
             SceneManager::LoadScene("Only");
             // Captured from here on, so the log holds what the unload reports. With no other
             // scene to join, Orphan is removed and its name is logged.
             testkit::LogCapture log;
             SceneManager::UnloadSceneAsync("Only");
             EXPECT_EQ(GameObject::Find("Orphan"), nullptr);
             EXPECT_TRUE(log.Has("\"Orphan\" was created while its scene unloaded")) << log.Text();
             h.Step();
         }},
        {"a joint whose connected body was destroyed",
         [](testkit::Harness& h) {
             auto* anchor = Ball("Anchor", {0, 5});
             auto* swing = Ball("Swing", {2, 5});
             auto* hinge = swing->AddComponent<HingeJoint2D>();
             hinge->SetConnectedBody(anchor->GetComponent<Rigidbody2D>());
             StepPhysics(h, 2);
             // Checked first, so that the null further down shows the joint was taken down and not
             // that it was never made.
             ASSERT_NE(hinge->Native(), nullptr);
             testkit::LogCapture log;
             Destroy(anchor);
             StepPhysics(h, 5);
             Ball("Newcomer", {-4, 5});  // a new body: waiting joints look again, once
             StepPhysics(h, 20);
             // Once over 25 steps and a newly added body: the joint reports the loss a single time
             // and does not repeat it at each attempt.
             EXPECT_EQ(log.Count("its connected body was destroyed"), 1) << log.Text();
             EXPECT_EQ(hinge->Native(), nullptr);
             hinge->SetConnectedBody(GameObject::Find("Newcomer")->GetComponent<Rigidbody2D>());
             EXPECT_NE(hinge->Native(), nullptr);
         }},
        {"a delayed Destroy waits in game time, frozen at time scale 0",
         [](testkit::Harness& h) {
             Ref<GameObject> later(GameObject::Create("Later"));
             // Half a second of game time: 1.0 s at scale 0 adds nothing, 0.2 s at scale 2 adds
             // 0.4, and the last 0.1 s brings it to 0.6, past the limit.
             Destroy(later.get(), 0.5f);
             Time::timeScale = 0;
             h.AdvanceSeconds(1.0);
             EXPECT_TRUE(later);
             Time::timeScale = 2;
             h.AdvanceSeconds(0.2);  // 0.4 s of game time
             EXPECT_TRUE(later);
             h.AdvanceSeconds(0.1);
             EXPECT_FALSE(later);
             Time::timeScale = 1;
         }},
        {"stopping a routine stops the routine it waits for",
         [](testkit::Harness& h) {
             auto* n = GameObject::Create("N")->AddComponent<Nesting>();
             RoutineHandle outer = n->StartCoroutine(n->Outer());
             // One frame takes Outer into Inner's wait, so the stop hits a routine that is itself
             // waiting for another. The 0.5 s after the stop outlast Inner's 0.2 s, so a routine
             // still alive would have counted by then.
             h.Step();
             n->StopCoroutine(outer);
             EXPECT_FALSE(outer.IsRunning());
             h.AdvanceSeconds(0.5);
             EXPECT_EQ(n->innerDone, 0);
             EXPECT_EQ(n->outerDone, 0);
         }},
    };
    // An ASSERT that fails inside a case returns from its lambda alone, so the cases after it
    // still run, each in a harness of its own.
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        gCalls.clear();
        testkit::Harness h;
        c.run(h);
    }
}
