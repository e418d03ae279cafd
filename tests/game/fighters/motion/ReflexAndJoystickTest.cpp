// The limb reflexes (dart and snap back, the one-second push) and the fight screen's joystick side and arrows.
#include <gtest/gtest.h>

#include <functional>

#include "engine/input/Input.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/FixedJoint2D.h"
#include "game/fighters/control/JoystickSetting.h"
#include "game/fighters/control/SyncJoystick.h"
#include "game/fighters/body/RgContainer.h"
#include "game/fighters/motion/AutoAttack.h"
#include "game/fighters/motion/TriggerAttack.h"
#include "game/shell/saved/SettingData.h"
#include "game/shell/saved/TutorialData.h"
#include "support/HitControlKit.h"

using namespace fighttest;
using namespace game;

namespace {

/// A fighter's root with a kinematic arm and a fist on it that darts (AutoAttack), its trigger of
/// `triggerRadius` (0: the collider's own size).
struct DartRig {
    GameObject* root;
    GameObject* arm;
    AutoAttack* aa;
};
DartRig MakeDartRig(float triggerRadius = 0) {
    auto* root = GameObject::Create("Root");
    root->AddComponent<Rigidbody2D>()->SetGravityScale(0);
    root->AddComponent<RgContainer>();
    auto* arm = GameObject::Create("Arm", root->transform());
    auto* armRb = arm->AddComponent<Rigidbody2D>();
    armRb->SetBodyType(engine::RigidbodyType2D::Kinematic);
    engine::World::Batch batch;
    auto* fist = GameObject::Create("Fist", root->transform());
    fist->transform()->SetPosition({0.5f, 0});
    fist->AddComponent<Rigidbody2D>()->SetGravityScale(0);
    auto* trigger = fist->AddComponent<engine::CircleCollider2D>();
    if (triggerRadius > 0) trigger->SetRadius(triggerRadius);
    trigger->SetIsTrigger(true);
    fist->AddComponent<engine::FixedJoint2D>()->SetConnectedBody(armRb);
    auto* aa = fist->AddComponent<AutoAttack>();
    aa->LocalTarget = GameObject::Create("Target", fist->transform())->transform();
    return {root, arm, aa};
}

class ReflexTest : public HitControlTest {
protected:
    ~ReflexTest() override { engine::Input::ClearScriptedAxes(); }

    /// An opponent limb tagged `tag` at `pos`, with its collider.
    engine::Collider2D* Opponent(const char* tag, Vec2 pos) {
        auto* go = GameObject::Create("Opponent");
        go->tag = tag;
        go->transform()->SetPosition(pos);
        auto* c = go->AddComponent<engine::CircleCollider2D>();
        c->SetIsTrigger(true);
        return c;
    }
};

TEST_F(ReflexTest, ShippedTuningLoads) {
    auto c = AutoAttackConfig::Load();
    EXPECT_FLOAT_EQ(c->speedMultiplier, 30);
    EXPECT_FLOAT_EQ(c->delayAttack, 1.5f);
    EXPECT_FLOAT_EQ(c->rangeAttack, 0.6f);
}

TEST_F(ReflexTest, TriggerAttackPushesAwayOnceASecond) {
    auto* go = GameObject::Create("Part");
    auto* rb = go->AddComponent<Rigidbody2D>();
    rb->SetGravityScale(0);
    go->AddComponent<engine::CircleCollider2D>()->SetRadius(0.2f);
    auto* ta = go->AddComponent<TriggerAttack>();
    ta->rg2d = rb;
    ta->ratio = 0.5f;
    for (int i = 0; i < 2; ++i) {
        auto* p = GameObject::Create("pos", go->transform());
        p->transform()->SetLocalPosition({i == 0 ? 0.f : 1.f, 1});
        ta->posAT[size_t(i)] = p->transform();
    }
    StepPhysics();
    // The opponent straight below the midpoint: both points equally far, so posAT[1] (up and right) is taken.
    ta->OnTriggerStay2D(Opponent("Defence", {0.5f, -1}));
    StepPhysics();
    Vec2 v = rb->Velocity();
    Vec2 expected = Vec2{0.5f, 2}.Normalized() * (1000 * engine::Time::kFixedStep / rb->Mass());
    EXPECT_NEAR(v.x, expected.x, 0.05f);
    EXPECT_NEAR(v.y, expected.y, 0.05f);
    EXPECT_TRUE(ta->attacked);
    rb->SetVelocity({});
    ta->OnTriggerStay2D(Opponent("Semi", {0, -1}));  // resting
    StepPhysics();
    EXPECT_EQ(rb->Velocity(), Vec2{});
    RunSeconds(1);
    EXPECT_FALSE(ta->attacked);
    ta->OnTriggerStay2D(Opponent("Attack", {0, -1}));  // other tags are ignored
    EXPECT_FALSE(ta->attacked);
}

TEST_F(ReflexTest, AutoAttackDartsAtFarLimbsAndSnapsBack) {
    auto [root, arm, aa] = MakeDartRig();
    StepPhysics();
    EXPECT_EQ(aa->transform()->Parent(), arm->transform());
    EXPECT_TRUE(aa->rg2d->IsKinematic());
    EXPECT_FALSE(aa->fixedJoint2D->enabled);

    aa->OnTriggerStay2D(Opponent("Defence", {0.8f, 0}));  // closer than rangeAttack
    EXPECT_FALSE(aa->attacked);
    aa->OnTriggerStay2D(Opponent("Defence", {3, 0}));
    EXPECT_TRUE(aa->attacked);
    EXPECT_EQ(aa->transform()->Parent(), root->transform());
    EXPECT_FALSE(aa->rg2d->IsKinematic());
    EXPECT_EQ(aa->LocalTarget->Parent(), nullptr);
    StepPhysics(5);
    EXPECT_GT(aa->transform()->Position().x, 1.5f);  // on its way
    RunSeconds(0.3);
    EXPECT_EQ(aa->transform()->Parent(), arm->transform());  // snapped back
    EXPECT_NEAR(aa->transform()->LocalPosition().x, 0.5f, 1e-3);
    EXPECT_TRUE(aa->attacked);
    aa->OnTriggerStay2D(Opponent("Defence", {3, 0}));  // resting: ignored
    EXPECT_TRUE(aa->rg2d->IsKinematic());
    RunSeconds(aa->config->delayAttack);
    EXPECT_FALSE(aa->attacked);

    // The dart and its rest run in game time: half as fast at half speed, not at all while paused.
    for (float scale : {0.5f, 0.f}) {
        SCOPED_TRACE(scale);
        engine::Time::timeScale = scale;
        aa->OnTriggerStay2D(Opponent("Defence", {3, 0}));
        ASSERT_TRUE(aa->attacked);
        RunSeconds(0.4);  // 0.2 s of game time at half speed: still darting
        EXPECT_FALSE(aa->rg2d->IsKinematic());
        RunSeconds(2 * aa->config->delayAttack - 0.2);  // the rest ends at 0.25 + delayAttack s of game time
        EXPECT_TRUE(aa->attacked);
        RunSeconds(0.4);
        EXPECT_EQ(aa->attacked, scale == 0);
        engine::Time::timeScale = 1;
        RunSeconds(0.3 + aa->config->delayAttack);
        EXPECT_FALSE(aa->attacked);
        EXPECT_TRUE(aa->rg2d->IsKinematic());
    }
}

TEST_F(ReflexTest, ReflexesComeBackForALimbThatStaysInside) {
    // An opponent limb that never leaves the trigger, through the contacts the physics delivers: the push and
    // the dart each happen again once their rest is over, and not during it.
    struct Reflex {
        const char* what;
        std::function<std::function<bool()>()> make;  // builds the part, gives its `attacked`
        double seconds;                               // long enough for three of them
        Vec2 opponentAt;
        float opponentRadius;
    };
    const std::vector<Reflex> reflexes = {
        {"push",
         [] {
             auto* go = GameObject::Create("Part");
             auto* rb = go->AddComponent<Rigidbody2D>();
             rb->SetGravityScale(0);
             go->AddComponent<engine::CircleCollider2D>()->SetRadius(0.2f);
             rb->SetMass(1000);  // the pushes leave it where it is
             auto* ta = go->AddComponent<TriggerAttack>();
             ta->rg2d = rb;
             for (int i = 0; i < 2; ++i) {
                 auto* p = GameObject::Create("pos", go->transform());
                 p->transform()->SetLocalPosition({i == 0 ? 0.f : 1.f, 1});
                 ta->posAT[size_t(i)] = p->transform();
             }
             engine::Ref<TriggerAttack> ref(ta);
             return std::function<bool()>([ref] { return ref && ref->attacked; });
         },
         2.5, {0, -0.5f}, 0.5f},
        {"dart",
         [] {
             auto* aa = MakeDartRig(6).aa;
             engine::Ref<AutoAttack> ref(aa);
             return std::function<bool()>([ref] { return ref && ref->attacked; });
         },
         2 * (0.25 + 1.5) + 1, {3, 0}, 0.5f},
    };
    for (const Reflex& r : reflexes) {
        SCOPED_TRACE(r.what);
        auto attacked = r.make();
        StepPhysics();
        auto* opponent = Opponent("Defence", r.opponentAt)->gameObject();
        auto* body = opponent->AddComponent<Rigidbody2D>();  // a moving limb: kinematic parts meet it
        body->SetGravityScale(0);
        opponent->GetComponent<engine::CircleCollider2D>()->SetRadius(r.opponentRadius);
        int starts = 0;
        bool was = attacked();
        for (int i = 0; i < int(r.seconds / engine::Time::kFixedStep); ++i) {
            StepPhysics();
            body->SetPosition(r.opponentAt);
            body->SetVelocity({});
            body->WakeUp();  // a fighter's limbs never rest
            bool now = attacked();
            starts += now && !was;
            was = now;
        }
        EXPECT_EQ(starts, 3);
        for (auto* go : {"Part", "Root", "Opponent"})
            if (auto* g = GameObject::Find(go)) h.world().DestroyImmediate(g);
    }
}

TEST_F(ReflexTest, JoystickSideAndArrows) {
    TutorialData::SetbStartTutorial(false);
    auto* panel = GameObject::Create("Panel");
    auto* left = GameObject::Create("JoyLeft", panel->transform());
    GameObject::Create("Other", panel->transform());
    SettingData::SetJoyLeft(false);
    auto* js = panel->AddComponent<JoystickSetting>();
    js->joyLeft = left->transform();
    StepPhysics();
    EXPECT_FALSE(left->activeSelf());
    SettingData::SetJoyLeft(true);
    js->ChangeSetting();
    EXPECT_TRUE(left->activeSelf());
    js->ShowJoy();
    EXPECT_EQ(left->transform()->GetSiblingIndex(), 1);

    auto* sync = GameObject::Create("Sync")->AddComponent<SyncJoystick>();
    for (int i = 0; i < 2; ++i) {
        auto* arrow = GameObject::Create("Arrow");
        arrow->SetActive(false);
        sync->tRects[size_t(i)] = arrow->transform();
    }
    engine::Input::SetScriptedAxes({1, 0});
    StepPhysics();
    EXPECT_TRUE(sync->tRects[0]->gameObject()->activeSelf());
    EXPECT_NEAR(sync->tRects[1]->LocalRotation(), -90, 1e-3);
    engine::Input::SetScriptedAxes({0, 0});
    StepPhysics();
    EXPECT_FALSE(sync->tRects[1]->gameObject()->activeSelf());
}

}  // namespace
