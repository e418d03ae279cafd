// Animator: trigger, bool and exit-time transitions, curves on the object and its children, events by name,
// speed, Play, and updates on real time while the game is paused.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/render/Animator.h"
#include "engine/render/SpriteRenderer.h"
#include "support/Harness.h"
#include "support/BuildPaths.h"

using namespace engine;

namespace {
WorldConfig FixtureAssets() {
    WorldConfig cfg;
    cfg.assetsDir = testkit::FixturesDir() + "/render";
    return cfg;
}

class AnimatorTest : public ::testing::Test {
protected:
    void SetUp() override {
        root = GameObject::Create("Popup");
        panel = GameObject::Create("Panel", root->transform());
        label = GameObject::Create("Label", panel->transform());
        panelSprite = panel->AddComponent<SpriteRenderer>();
        anim = root->AddComponent<Animator>();
        ASSERT_TRUE(anim->LoadController("anim/Popup"));
        for (const char* name : {"shown", "beat", "hiding", "disablePanel"})
            anim->RegisterEvent(name, [this, name] { events.push_back(name); });
    }
    int Count(const std::string& name) const { return int(std::count(events.begin(), events.end(), name)); }

    testkit::Harness h{FixtureAssets()};
    GameObject *root = nullptr, *panel = nullptr, *label = nullptr;
    SpriteRenderer* panelSprite = nullptr;
    Animator* anim = nullptr;
    std::vector<std::string> events;
};
}  // namespace

TEST_F(AnimatorTest, TriggerExitTimeAndBoolTransitionsWithEvents) {
    EXPECT_TRUE(anim->IsInState("Hidden"));
    h.Step(5);
    EXPECT_TRUE(anim->IsInState("Hidden"));

    anim->SetTrigger("open");
    h.Step();
    EXPECT_TRUE(anim->IsInState("Show"));
    h.Step(29);  // half a second into Show
    EXPECT_NEAR(root->transform()->LocalScale().x, 0.5f, 1e-3);
    EXPECT_NEAR(panelSprite->color.a, 0.5f, 1e-3);
    h.Step(29);
    EXPECT_TRUE(events.empty());
    h.Step();  // the clip's end: its event fires, the state holds its last pose this frame
    EXPECT_EQ(events, std::vector<std::string>{"shown"});
    EXPECT_TRUE(anim->IsInState("Show"));
    EXPECT_FLOAT_EQ(root->transform()->LocalScale().x, 1.f);
    h.Step();  // exit time: on to the looping state
    EXPECT_TRUE(anim->IsInState("Idle"));
    h.Step(60);  // 61 frames of a 0.5 s loop with its event at 0.25: twice
    EXPECT_EQ(Count("beat"), 2);
    EXPECT_EQ(Count("shown"), 1);

    anim->SetBool("closed", true);
    h.Step();
    EXPECT_TRUE(anim->IsInState("Hide"));
    EXPECT_EQ(events.back(), "hiding");  // an event at time 0 fires on entering
    EXPECT_TRUE(panel->activeSelf());
    h.Step(12);  // Hide plays at speed 2: 0.43 s of clip, past the key that turns the panel off
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_LT(label->transform()->LocalPosition().y, -1.6f);
    h.Step(3);
    EXPECT_EQ(events.back(), "disablePanel");
    h.Step();
    EXPECT_TRUE(anim->IsInState("Hidden"));  // a transition without conditions waits for the clip's end
    h.Step(30);
    EXPECT_TRUE(anim->IsInState("Hidden"));  // the "open" trigger was used up
    EXPECT_EQ(events, (std::vector<std::string>{"shown", "beat", "beat", "hiding", "disablePanel"}));

    anim->SetTrigger("open");
    anim->ResetTrigger("open");
    h.Step(3);
    EXPECT_TRUE(anim->IsInState("Hidden"));
}

TEST_F(AnimatorTest, RealTimeAnimatorsRunWhileThePauseFreezesOthers) {
    auto* frozenRoot = GameObject::Create("Frozen");
    GameObject::Create("Panel", frozenRoot->transform())->AddComponent<SpriteRenderer>();
    auto* frozen = frozenRoot->AddComponent<Animator>();
    ASSERT_TRUE(frozen->LoadController("anim/Popup"));
    anim->updateMode = AnimatorUpdateMode::UnscaledTime;
    Time::timeScale = 0;
    anim->SetTrigger("open");
    frozen->SetTrigger("open");
    h.Step(62);
    EXPECT_TRUE(anim->IsInState("Idle"));
    EXPECT_EQ(Count("shown"), 1);
    EXPECT_TRUE(frozen->IsInState("Show"));  // transitions happen, time does not move
    EXPECT_FLOAT_EQ(frozen->StateTime(), 0.f);
    Time::timeScale = 1;
    h.Step(30);
    EXPECT_NEAR(frozen->NormalizedTime(), 0.5f, 1e-3);
}

TEST_F(AnimatorTest, PlaySpeedHandlersAndBadNames) {
    anim->speed = 2;
    anim->Play("Show");
    h.Step(30);  // one second of clip in half a second
    EXPECT_EQ(Count("shown"), 1);
    anim->speed = 1;

    // A handler that changes state stops the rest of the old state's events.
    anim->RegisterEvent("shown", [this] { anim->Play("Hidden"); });
    anim->Play("Show", 0.9f);
    h.Step(7);
    EXPECT_EQ(Count("shown"), 2);
    h.Step(2);
    EXPECT_TRUE(anim->IsInState("Hidden"));

    // Long steps on a loop fire the event once per cycle passed.
    anim->Play("Idle");
    anim->Advance(1.1f);
    EXPECT_EQ(Count("beat"), 2);
    anim->Advance(10.f);
    EXPECT_EQ(Count("beat"), 22);

    // A handler bound to an owner stops with it.
    auto* listener = GameObject::Create("listener");
    int owned = 0;
    anim->RegisterEvent(
        "beat", [&owned] { ++owned; }, listener);
    anim->Advance(0.5f);
    EXPECT_EQ(owned, 1);
    h.world().DestroyImmediate(listener);
    anim->Advance(0.5f);
    EXPECT_EQ(owned, 1);
    EXPECT_EQ(Count("beat"), 24);

    anim->UnregisterEvent("beat");
    anim->Advance(0.5f);  // no handler: logged, nothing else
    EXPECT_EQ(Count("beat"), 24);
    anim->Play("NoSuchState");
    EXPECT_TRUE(anim->IsInState("Idle"));
    EXPECT_FALSE(anim->LoadController("anim/NoSuchController"));
    EXPECT_TRUE(anim->IsInState("Idle"));
    anim->SetTrigger("lost");  // its transition named an unknown state and was dropped
    h.Step();
    EXPECT_TRUE(anim->IsInState("Idle"));
    // The clip with an unknown property still plays its other curves.
    auto idle = AnimationClip::Load("anim/Idle");
    ASSERT_TRUE(idle);
    EXPECT_EQ(idle->curves.size(), 1u);
    EXPECT_TRUE(idle->loop);
}
