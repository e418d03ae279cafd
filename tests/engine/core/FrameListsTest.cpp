// What the frame loop keeps between frames (the components each pass calls, the systems each phase calls,
// the waits of routines, the objects a destroy frees) follows every change made to them.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "support/Harness.h"

using namespace engine;

namespace {
std::vector<std::string> gCalls;

struct Counted : Behaviour {
    std::string tag;
    std::function<void(Counted*)> onStart;
    explicit Counted(std::string t) : tag(std::move(t)) {}
    void Start() override {
        if (onStart) onStart(this);
    }
    void FixedUpdate() override { gCalls.push_back(tag + ".Fixed"); }
    void Update() override { gCalls.push_back(tag + ".Update"); }
    void LateUpdate() override { gCalls.push_back(tag + ".Late"); }
};

// The pass calls the class's own method: the most derived one, and a private one by the virtual call.
struct Base : Behaviour {
    void Update() override { gCalls.push_back("Base"); }
};
struct Derived : Base {
    void Update() override { gCalls.push_back("Derived"); }
};
struct InheritsBase : Base {};
class Hidden : public Behaviour {
    void Update() override { gCalls.push_back("Hidden"); }
};

int Count(const std::string& what) { return int(std::count(gCalls.begin(), gCalls.end(), what)); }
}  // namespace

TEST(FrameLists, EveryChangeOfAComponentIsSeenByTheNextPasses) {
    // Each change, made between frames to a running component (or to one not started yet), and whether its
    // three per-frame callbacks run in the frame after it.
    struct Case {
        const char* change;
        std::function<void(Counted*, GameObject*, GameObject* parent)> apply;
        bool runs;
    };
    const std::vector<Case> cases = {
        {"nothing", [](Counted*, GameObject*, GameObject*) {}, true},
        {"disabled", [](Counted* c, GameObject*, GameObject*) { c->enabled = false; }, false},
        {"disabled and enabled again", [](Counted* c, GameObject*, GameObject*) { c->enabled = false; c->enabled = true; }, true},
        {"object deactivated", [](Counted*, GameObject* go, GameObject*) { go->SetActive(false); }, false},
        {"object off and on", [](Counted*, GameObject* go, GameObject*) { go->SetActive(false); go->SetActive(true); }, true},
        {"parent deactivated", [](Counted*, GameObject*, GameObject* p) { p->SetActive(false); }, false},
        {"moved under an inactive parent",
         [](Counted*, GameObject* go, GameObject* p) {
             go->transform()->SetParent(nullptr);
             p->SetActive(false);
             go->transform()->SetParent(p->transform());
         },
         false},
        {"component destroyed", [](Counted* c, GameObject*, GameObject*) { Destroy(c); }, false},
        {"object destroyed", [](Counted*, GameObject* go, GameObject*) { Destroy(go); }, false},
    };
    for (const Case& k : cases) {
        testkit::Harness h;
        gCalls.clear();
        auto* parent = GameObject::Create("Parent");
        auto* go = GameObject::Create("Go", parent->transform());
        auto* c = go->AddComponent<Counted>("C");
        h.Step(2);
        ASSERT_EQ(Count("C.Update"), 2) << k.change;
        k.apply(c, go, parent);
        h.Step();  // a deferred destroy lands at the end of this frame
        gCalls.clear();
        h.Step(3);  // 0.05 s: two fixed steps
        EXPECT_EQ(Count("C.Update"), k.runs ? 3 : 0) << k.change;
        EXPECT_EQ(Count("C.Late"), k.runs ? 3 : 0) << k.change;
        EXPECT_EQ(Count("C.Fixed") > 0, k.runs) << k.change;
    }
}

TEST(FrameLists, AComponentRunsFromItsStartOnInAttachOrder) {
    testkit::Harness h;
    gCalls.clear();
    auto* go = GameObject::Create("Go");
    go->AddComponent<Counted>("First");
    auto* off = go->AddComponent<Counted>("Off");
    off->enabled = false;  // disabled before it ever started: it does not start, it does not run
    auto* quits = go->AddComponent<Counted>("Quits");
    quits->onStart = [](Counted* self) { self->enabled = false; };  // off in its own Start: never runs
    h.Step();
    EXPECT_EQ(Count("First.Update"), 1);
    EXPECT_EQ(Count("Off.Update"), 0);
    EXPECT_EQ(Count("Quits.Update"), 0);
    auto* last = go->AddComponent<Counted>("Last");  // starts at the next frame, after the others in the passes
    off->enabled = true;                               // starts then too, in its own place
    gCalls.clear();
    h.Step();
    std::vector<std::string> updates;
    for (auto& s : gCalls)
        if (s.ends_with(".Update")) updates.push_back(s);
    EXPECT_EQ(updates, (std::vector<std::string>{"First.Update", "Off.Update", "Last.Update"}));
    EXPECT_TRUE(last->IsAlive());
}

TEST(FrameLists, APassCallsTheComponentsOwnUpdate) {
    testkit::Harness h;
    gCalls.clear();
    GameObject::Create("A")->AddComponent<Base>();
    GameObject::Create("B")->AddComponent<Derived>();
    GameObject::Create("C")->AddComponent<InheritsBase>();
    GameObject::Create("D")->AddComponent<Hidden>();
    h.Step();
    EXPECT_EQ(gCalls, (std::vector<std::string>{"Base", "Derived", "Base", "Hidden"}));
}

namespace {
struct PhaseLog {
    std::vector<std::string> calls;
};
PhaseLog* gPhases = nullptr;

/// Hooks only into the render and the end of the frame.
struct RenderOnly : System {
    void Render() override { gPhases->calls.push_back("render"); }
    void EndFrame() override { gPhases->calls.push_back("end"); }
};
/// Made by another system's BeginFrame: it joins from the next phase on.
struct Joiner : System {
    void BeginFrame() override { gPhases->calls.push_back("joiner.begin"); }
    void AfterRoutines() override { gPhases->calls.push_back("joiner.after"); }
};
struct Maker : System {
    int Order() const override { return -5; }
    void BeginFrame() override {
        gPhases->calls.push_back("maker.begin");
        World::Current()->GetSystem<Joiner>();
    }
};
}  // namespace

TEST(FrameLists, SystemsRunInTheirOwnPhasesAndJoinFromTheNextPhase) {
    testkit::Harness h;
    PhaseLog log;
    gPhases = &log;
    h.world().GetSystem<RenderOnly>();
    h.world().GetSystem<Maker>();
    h.Step();
    EXPECT_EQ(log.calls, (std::vector<std::string>{"maker.begin", "joiner.after", "render", "end"}));
    log.calls.clear();
    h.Step();
    EXPECT_EQ(log.calls, (std::vector<std::string>{"maker.begin", "joiner.begin", "joiner.after", "render", "end"}));
    gPhases = nullptr;
}

namespace {
/// Counts the coroutine frames of routines still held by the engine.
struct FrameToken {
    int* live;
    explicit FrameToken(int* l) : live(l) { ++*live; }
    ~FrameToken() { --*live; }
    FrameToken(const FrameToken&) = delete;
    FrameToken& operator=(const FrameToken&) = delete;
};
struct Holder : Behaviour {
    Routine Wait(int* live, float seconds) {
        FrameToken token(live);
        co_await WaitForSeconds{seconds};
    }
    Routine Frames(int* live, int frames) {
        FrameToken token(live);
        for (int i = 0; i < frames; ++i) co_await NextFrame{};
    }
};
}  // namespace

TEST(FrameLists, AnEndedRoutineIsFreedByTheNextRoutinePass) {
    // Each way a waiting routine ends, while nothing else ends in that frame; its frame is freed (the token
    // gone) by the routine pass of the frame after the end at the latest.
    struct Case {
        const char* end;
        std::function<void(Holder*, RoutineHandle&)> apply;
    };
    const std::vector<Case> cases = {
        {"stopped by its handle", [](Holder*, RoutineHandle& r) { r.Stop(); }},
        {"stopped by its owner", [](Holder* o, RoutineHandle&) { o->StopAllCoroutines(); }},
        {"StopCoroutine", [](Holder* o, RoutineHandle& r) { o->StopCoroutine(r); }},
        {"owner deactivated", [](Holder* o, RoutineHandle&) { o->gameObject()->SetActive(false); }},
        {"owner destroyed", [](Holder* o, RoutineHandle&) { Destroy(o); }},
        {"object destroyed", [](Holder* o, RoutineHandle&) { Destroy(o->gameObject()); }},
    };
    for (const Case& k : cases) {
        testkit::Harness h;
        int live = 0;
        auto* holder = GameObject::Create("H")->AddComponent<Holder>();
        RoutineHandle r = holder->StartCoroutine(holder->Wait(&live, 100));
        ASSERT_EQ(live, 1) << k.end;
        h.Step(2);
        k.apply(holder, r);
        r = {};
        h.Step(2);
        EXPECT_EQ(live, 0) << k.end;
    }
    // And one that runs to its end, at time scales 1, 0.5 and 0 (which freezes a game-time wait).
    for (float scale : {1.f, 0.5f, 0.f}) {
        testkit::Harness h;
        Time::timeScale = scale;
        int live = 0;
        auto* holder = GameObject::Create("H")->AddComponent<Holder>();
        holder->StartCoroutine(holder->Wait(&live, 0.1f));
        holder->StartCoroutine(holder->Frames(&live, 3));
        h.Step(4);
        EXPECT_EQ(live, 1) << scale;  // the frame counter is done, the wait is not (0.1 s is 6 frames)
        h.Step(scale > 0 ? int(0.1f / scale * 60) + 1 : 30);
        EXPECT_EQ(live, scale > 0 ? 0 : 1) << scale;
        Time::timeScale = 1;
    }
}

TEST(FrameLists, ADestroyedTreeLeavesTheObjectListChildrenFirst) {
    std::vector<std::string> gone;  // before the engine: the objects left write to it at shutdown
    testkit::Harness h;
    struct Farewell : Component {
        std::vector<std::string>* log = nullptr;
        std::string tag;
        ~Farewell() override {
            if (log) log->push_back(tag);
        }
    };
    auto make = [&](const std::string& name, GameObject* parent) {
        auto* go = GameObject::Create(name, parent ? parent->transform() : nullptr);
        auto* f = go->AddComponent<Farewell>();
        f->log = &gone;
        f->tag = name;
        return go;
    };
    // The doomed objects lie between others in the list of objects.
    auto* root = make("Root", nullptr);
    make("Keep1", nullptr);
    auto* child = make("Child", root);
    make("Keep2", nullptr);
    make("Grandchild", child);
    auto* other = make("Other", nullptr);
    make("Keep3", nullptr);
    size_t before = h.world().Objects().size();
    Destroy(root);
    Destroy(other);
    h.Step();
    EXPECT_EQ(gone, (std::vector<std::string>{"Grandchild", "Child", "Root", "Other"}));
    std::vector<std::string> left;
    for (auto& go : h.world().Objects())
        if (go) left.push_back(go->name);
    EXPECT_EQ(left.size(), before - 4);
    for (const char* name : {"Keep1", "Keep2", "Keep3"})
        EXPECT_NE(std::find(left.begin(), left.end(), name), left.end()) << name;
    for (const char* name : {"Root", "Child", "Grandchild", "Other"})
        EXPECT_EQ(std::find(left.begin(), left.end(), name), left.end()) << name;
}
