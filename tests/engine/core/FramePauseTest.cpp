// A component may leave one per-frame pass while it has nothing to do and come back in its own place.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "support/Harness.h"

using namespace engine;

namespace {
std::vector<std::string> gCalls;

struct Recorder : Behaviour {
    std::string tag;
    std::function<void()> onUpdate;
    explicit Recorder(std::string t) : tag(std::move(t)) {}
    void Update() override {
        gCalls.push_back(tag);
        if (onUpdate) onUpdate();
    }
    void LateUpdate() override { gCalls.push_back(tag + ".Late"); }
};

void Pause(Component* c, bool paused) { World::Current()->SetFrameCallbackPaused(c, FrameCallback::Update, paused); }

using Calls = std::vector<std::string>;
}  // namespace

TEST(FramePause, APausedComponentMissesOnlyThatPassUntilLetBack) {
    // B is paused (or not) by each change made between frames; the calls of the next frame.
    struct Case {
        const char* change;
        std::function<void(Recorder* b, GameObject* go)> apply;
        Calls next;
    };
    const Calls all = {"A", "B", "C", "A.Late", "B.Late", "C.Late"};
    const Calls withoutB = {"A", "C", "A.Late", "B.Late", "C.Late"};
    const std::vector<Case> cases = {
        {"paused", [](Recorder* b, GameObject*) { Pause(b, true); }, withoutB},
        {"paused and let back", [](Recorder* b, GameObject*) { Pause(b, true); Pause(b, false); }, all},
        {"paused twice, let back once", [](Recorder* b, GameObject*) { Pause(b, true); Pause(b, true); Pause(b, false); }, all},
        {"paused, disabled and enabled", [](Recorder* b, GameObject*) { Pause(b, true); b->enabled = false; b->enabled = true; }, withoutB},
        {"paused, object off and on", [](Recorder* b, GameObject* go) { Pause(b, true); go->SetActive(false); go->SetActive(true); }, withoutB},
        {"let back while disabled",
         [](Recorder* b, GameObject*) { Pause(b, true); b->enabled = false; Pause(b, false); },
         {"A", "C", "A.Late", "C.Late"}},
        {"let back while disabled, then enabled",
         [](Recorder* b, GameObject*) { Pause(b, true); b->enabled = false; Pause(b, false); b->enabled = true; }, all},
        {"let back while its object is off",
         [](Recorder* b, GameObject* go) { go->SetActive(false); Pause(b, true); Pause(b, false); },
         Calls{}},
    };
    for (const Case& k : cases) {
        testkit::Harness h;
        auto* go = GameObject::Create("Go");
        go->AddComponent<Recorder>("A");
        auto* b = go->AddComponent<Recorder>("B");
        go->AddComponent<Recorder>("C");
        h.Step();
        k.apply(b, go);
        gCalls.clear();
        h.Step();
        EXPECT_EQ(gCalls, k.next) << k.change;
    }
}

TEST(FramePause, PausedBeforeItStarts) {
    testkit::Harness h;
    gCalls.clear();
    auto* go = GameObject::Create("Go");
    auto* early = go->AddComponent<Recorder>("Early");
    Pause(early, true);  // before its Start: it starts, but the pass leaves it out
    h.Step();
    EXPECT_EQ(gCalls, (Calls{"Early.Late"}));
    Pause(early, false);
    gCalls.clear();
    h.Step();
    EXPECT_EQ(gCalls, (Calls{"Early", "Early.Late"}));
}

TEST(FramePause, LetBackDuringThePassRunsWhereItsTurnIsStillAhead) {
    testkit::Harness h;
    auto* go = GameObject::Create("Go");
    auto* a = go->AddComponent<Recorder>("A");
    auto* b = go->AddComponent<Recorder>("B");
    auto* c = go->AddComponent<Recorder>("C");
    h.Step();
    Pause(a, true);
    Pause(c, true);
    // B lets both back: C's turn is ahead (called in this pass), A's has gone (called from the next frame on).
    // C then pauses itself in its own call.
    b->onUpdate = [a, c] {
        Pause(a, false);
        Pause(c, false);
    };
    c->onUpdate = [c] { Pause(c, true); };
    gCalls.clear();
    h.Step();
    EXPECT_EQ(gCalls, (Calls{"B", "C", "A.Late", "B.Late", "C.Late"}));
    b->onUpdate = nullptr;
    gCalls.clear();
    h.Step(2);
    EXPECT_EQ(gCalls, (Calls{"A", "B", "A.Late", "B.Late", "C.Late", "A", "B", "A.Late", "B.Late", "C.Late"}));
}
