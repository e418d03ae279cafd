// The body's mechanics on small fixtures: the knock-back gate and stun table, limb limits from BodyConfig,
// posture gravity, the drawing layers of enemies, the list of fighters.
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "game/fighters/body/AutoGravity.h"
#include "game/fighters/body/PlayerLogic.h"
#include "game/fighters/body/RagdollControl.h"
#include "support/FighterTestKit.h"

using namespace fighttest;
using namespace game;

namespace {

/// A root of mass 10 without gravity, with the body table, knock-back, a motion stand-in and one limb body.
struct KnockFixture {
    GameObject* root;
    Rigidbody2D* rb;
    Rigidbody2D* limb;
    RagdollControl* ragdoll;
    FakeMotion* motion;

    explicit KnockFixture(ClassChar side) {
        engine::World::Batch batch;
        root = GameObject::Create("Fighter");
        rb = root->AddComponent<Rigidbody2D>();
        rb->SetMass(10);
        rb->SetGravityScale(0);
        root->AddComponent<StatusKv>()->classChar = side;
        auto* container = root->AddComponent<RgContainer>();
        motion = root->AddComponent<FakeMotion>();
        ragdoll = root->AddComponent<RagdollControl>();
        auto* arm = GameObject::Create("Arm", root->transform());
        arm->transform()->SetLocalPosition({1, 0});
        limb = arm->AddComponent<Rigidbody2D>();
        limb->SetGravityScale(0);
        container->Add(BodyID::ArmR, limb);
    }
};

/// A limb of the player's side whose BodyConfig is given by the test, under a root with the body table.
struct LimbFixture {
    GameObject* root;
    GameObject* limb;
    Rigidbody2D* rb;
    engine::HingeJoint2D* hinge;
    RgContainer* container;
    StatusKv* status;

    LimbFixture() {
        root = GameObject::Create("Fighter");
        auto* rootRb = root->AddComponent<Rigidbody2D>();
        rootRb->SetGravityScale(0);
        root->AddComponent<engine::CapsuleCollider2D>();  // shapes give the bodies their turning inertia
        status = root->AddComponent<StatusKv>();
        status->classChar = ClassChar::Player;
        container = root->AddComponent<RgContainer>();
        limb = GameObject::Create("Limb", root->transform());
        rb = limb->AddComponent<Rigidbody2D>();
        rb->SetGravityScale(0);
        limb->AddComponent<engine::CapsuleCollider2D>()->SetOffset({0, 0.5f});
        hinge = limb->AddComponent<engine::HingeJoint2D>();
        hinge->SetConnectedBody(rootRb);
    }
    PartBody* AddPart(BodyID id) {
        engine::World::Batch batch;  // the limb wakes once its fields are set, as in a template
        auto* part = limb->AddComponent<PartBody>();
        part->bodyId = id;
        return part;
    }
};

void SeedBodyConfig(ClassChar side, BodyID id, float lower, float upper) {
    engine::Resources::Cached<BodyConfig>(BodyConfig::PathOf(side, id), [=] {
        auto c = std::make_shared<BodyConfig>();
        c->lowerAngle = lower;
        c->upperAngle = upper;
        c->mass = 2;
        c->linearDrag = 0.5f;
        c->angularDrag = 3;
        return c;
    });
}

}  // namespace

TEST(BodyConfigPath, SideFolderThenNumberAndNameWithoutSeparator) {
    EXPECT_EQ(BodyConfig::PathOf(ClassChar::Player, BodyID::FootL), "CharacterConfig/C1/BodyConfig/13FootL");
    EXPECT_EQ(BodyConfig::PathOf(ClassChar::Enemy, BodyID::Head), "CharacterConfig/C2/BodyConfig/1Head");
    EXPECT_EQ(BodyConfig::PathOf(ClassChar::None, BodyID::LegTR), "CharacterConfig/C2/BodyConfig/8LegTR");
}

TEST_F(FightTest, KnockBackPushesTheRootOncePerTenthOfASecond) {
    KnockFixture f(ClassChar::Enemy);
    StepPhysics();  // started
    f.rb->SetVelocity({0, 3});
    f.limb->SetVelocity({2, 2});

    f.ragdoll->OnHit({1, 0}, true);
    EXPECT_EQ(f.rb->Velocity(), Vec2(0, 0));  // the whole body stops first
    EXPECT_EQ(f.limb->Velocity(), Vec2(0, 0));
    StepPhysics();
    EXPECT_NEAR(f.rb->Velocity().x, 6500 * 0.02f / 10, 1e-3);  // one step of 6500 N on 10 kg

    StepPhysics(1);  // 0.04 s after the first hit
    Vec2 before = f.rb->Velocity();
    f.ragdoll->OnHit({0, 1}, true);
    StepPhysics();
    EXPECT_EQ(f.ragdoll->countForce, 2);
    EXPECT_NEAR(f.rb->Velocity().x, before.x, 1e-4);  // counted, no force and no stop
    EXPECT_NEAR(f.rb->Velocity().y, before.y, 1e-4);

    StepPhysics(3);  // 0.12 s after the first hit: the window is open again
    EXPECT_EQ(f.ragdoll->countForce, 0);
    f.rb->SetVelocity({0, 5});
    f.ragdoll->OnHit({-1, 0}, false);  // a clash pushes by 5200
    StepPhysics();
    EXPECT_NEAR(f.rb->Velocity().x, -5200 * 0.02f / 10, 1e-3);
    EXPECT_NEAR(f.rb->Velocity().y, 0, 1e-4);
}

TEST_F(FightTest, StunLastsBySideAndKindOfHit) {
    struct Case {
        ClassChar side;
        bool realHit;
        double seconds;
    } cases[] = {{ClassChar::Player, true, 0.25},
                 {ClassChar::Player, false, 0.125},
                 {ClassChar::Enemy, true, 1},
                 {ClassChar::Enemy, false, 0.5}};
    for (const Case& c : cases) {
        KnockFixture f(c.side);
        StepPhysics();
        double t0 = engine::Time::time;
        f.ragdoll->OnHit({1, 0}, c.realHit);
        ASSERT_TRUE(f.ragdoll->bHit);
        RunSeconds(c.seconds + 0.1);
        ASSERT_EQ(f.motion->stuns.size(), 2u) << Name(c.side) << " " << c.realHit;
        EXPECT_TRUE(f.motion->stuns[0].first);
        EXPECT_FALSE(f.motion->stuns[1].first);
        double length = f.motion->stuns[1].second - t0;
        EXPECT_GE(length, c.seconds - 1e-4) << Name(c.side) << " " << c.realHit;
        EXPECT_LE(length, c.seconds + 0.021) << Name(c.side) << " " << c.realHit;
        EXPECT_FALSE(f.ragdoll->bHit);
        engine::Destroy(f.root);
        StepPhysics();
    }
}

TEST_F(FightTest, HitDuringAStunDoesNotExtendIt) {
    KnockFixture f(ClassChar::Enemy);
    StepPhysics();
    double t0 = engine::Time::time;
    f.ragdoll->OnHit({1, 0}, true);
    RunSeconds(0.5);
    f.ragdoll->OnHit({1, 0}, true);  // pushes again (a new window) but the stun runs on
    RunSeconds(0.7);
    ASSERT_EQ(f.motion->stuns.size(), 2u);
    EXPECT_NEAR(f.motion->stuns[1].second - t0, 1.0, 0.021);
}

TEST_F(FightTest, LimbLimitsSurroundTheHingeAngleAtCreation) {
    SeedBodyConfig(ClassChar::Player, BodyID::ArmR, 20, 45);
    LimbFixture f;
    StepPhysics();
    ASSERT_NE(f.hinge->Native(), nullptr);
    f.limb->transform()->SetRotation(30);
    engine::Physics2D::SyncTransforms();
    ASSERT_NEAR(f.hinge->JointAngle(), 30, 0.01);

    PartBody* part = f.AddPart(BodyID::ArmR);
    EXPECT_TRUE(f.hinge->UseLimits());
    EXPECT_NEAR(f.hinge->Limits().min, 10, 0.01);
    EXPECT_NEAR(f.hinge->Limits().max, 75, 0.01);
    EXPECT_FLOAT_EQ(f.rb->Mass(), 2);
    EXPECT_FLOAT_EQ(f.rb->LinearDrag(), 0.5f);
    EXPECT_FLOAT_EQ(f.rb->AngularDrag(), 3);
    EXPECT_EQ(f.container->Get(BodyID::ArmR), f.rb);
    EXPECT_EQ(f.container->GetPart(BodyID::ArmR), part);
    EXPECT_NEAR(part->quaNormal, 30, 0.01);  // the rest pose is the created pose
    EXPECT_FALSE(part->bBreak);

    // The limits hold: the arm cannot be wound past 75 degrees.
    f.rb->SetAngularVelocity(2000);
    StepPhysics(20);
    EXPECT_LT(f.hinge->JointAngle(), 75 + 4);
}

TEST_F(FightTest, SecondBodyForTheSameLimbIsRefused) {
    LimbFixture f;
    f.AddPart(BodyID::HandL);
    auto* other = GameObject::Create("Other", f.root->transform())->AddComponent<Rigidbody2D>();
    f.container->Add(BodyID::HandL, other);
    EXPECT_EQ(f.container->Get(BodyID::HandL), f.rb);
}

namespace {
/// Stands in for a limb's hit handler: records what the body tells it.
struct FakeHit : engine::Behaviour, ILimbHit {
    std::vector<std::string> calls;
    void SetBodyId(BodyID id) override { calls.push_back(std::string("SetBodyId:") + Name(id)); }
    void Over() override { calls.push_back("Over"); }
    void Reset() override { calls.push_back("Reset"); }
};
}  // namespace

TEST_F(FightTest, PostureGravityFollowsTheCentreOnlyWhileTheSwitchRuns) {
    engine::Physics2D::SetGravity({0, 0});  // nothing moves but what the test moves
    GameObject* root;
    std::vector<PartBody*> parts;
    FakeHit* hit = nullptr;
    {
        engine::World::Batch batch;
        root = GameObject::Create("Fighter");
        root->transform()->SetPosition({0, 1});
        auto* rb = root->AddComponent<Rigidbody2D>();
        rb->SetGravityScale(0.5f);  // the template's value, distinct from both postures
        root->AddComponent<StatusKv>()->classChar = ClassChar::Enemy;
        root->AddComponent<RgContainer>();
        auto* ag = root->AddComponent<AutoGravity>();
        auto* centre = GameObject::Create("Centre", root->transform());
        centre->transform()->SetLocalPosition({0, 0.5f});
        ag->tCenter = centre->transform();
        for (BodyID id : {BodyID::Head, BodyID::LegR}) {
            auto* limb = GameObject::Create(Name(id), root->transform());
            limb->AddComponent<Rigidbody2D>()->SetGravityScale(id == BodyID::Head ? -1.f : 1.f);
            if (id == BodyID::Head) hit = limb->AddComponent<FakeHit>();
            auto* part = limb->AddComponent<PartBody>();
            part->bodyId = id;
            parts.push_back(part);
        }
    }
    auto gravity = [&](int i) { return parts[size_t(i)]->rg2d->GravityScale(); };
    auto* rootRb = root->GetComponent<Rigidbody2D>();
    auto* status = root->GetComponent<StatusKv>();
    EXPECT_EQ(hit->calls, std::vector<std::string>{"SetBodyId:Head"});

    // A campaign fight: going under changes nothing.
    PlayerLogic::bAutoGravity = false;
    root->transform()->SetPosition({0, -0.6f});  // centre at -0.1
    StepPhysics(3);
    EXPECT_FLOAT_EQ(rootRb->GravityScale(), 0.5f);
    EXPECT_FALSE(status->bDown);
    EXPECT_FLOAT_EQ(gravity(0), -1);
    EXPECT_FLOAT_EQ(gravity(1), 1);

    // Survival: down, then the limbs follow by the next frame.
    PlayerLogic::bAutoGravity = true;
    StepPhysics(2);
    EXPECT_FLOAT_EQ(rootRb->GravityScale(), 1);
    EXPECT_TRUE(status->bDown);
    EXPECT_FLOAT_EQ(gravity(0), 1);
    EXPECT_FLOAT_EQ(gravity(1), 1);

    // A limb out of the fight keeps falling when the fighter gets up.
    parts[1]->Over();
    root->transform()->SetPosition({0, 0.1f});
    StepPhysics(2);
    EXPECT_FLOAT_EQ(rootRb->GravityScale(), 0.5f);  // its own standing scale again
    EXPECT_FALSE(status->bDown);
    EXPECT_FLOAT_EQ(gravity(0), -1);
    EXPECT_FLOAT_EQ(gravity(1), 1);

    // Defeat: every limb becomes over (its hit handler is told once) and falls.
    status->bOver = true;
    StepPhysics(2);
    EXPECT_TRUE(parts[0]->bOver);
    EXPECT_FLOAT_EQ(gravity(0), 1);
    EXPECT_EQ(std::count(hit->calls.begin(), hit->calls.end(), "Over"), 1);
}

TEST_F(FightTest, TheDefeatReachesTheLimbsHitHandlerItHasNow) {
    // The handler a limb found at start may since have gone, or been replaced: the defeat and the revival
    // reach the one the limb carries when they happen.
    enum class Change { None, Replaced, Removed, AddedLater };
    for (Change change : {Change::None, Change::Replaced, Change::Removed, Change::AddedLater}) {
        SCOPED_TRACE(int(change));
        engine::Physics2D::SetGravity({0, 0});
        GameObject *root, *limb;
        PartBody* part;
        {
            engine::World::Batch batch;
            root = GameObject::Create("Fighter");
            root->AddComponent<Rigidbody2D>()->SetGravityScale(0);
            root->AddComponent<StatusKv>()->classChar = ClassChar::Enemy;
            root->AddComponent<RgContainer>();
            limb = GameObject::Create("Head", root->transform());
            limb->AddComponent<Rigidbody2D>()->SetGravityScale(0);
            if (change != Change::AddedLater) limb->AddComponent<FakeHit>();
            part = limb->AddComponent<PartBody>();
            part->bodyId = BodyID::Head;
        }
        StepPhysics(1);  // started
        FakeHit* first = limb->GetComponent<FakeHit>();
        FakeHit* now = first;
        if (change == Change::Replaced || change == Change::Removed) {
            engine::Destroy(first);
            StepPhysics(1);  // gone at the frame's end
            first = nullptr;
            now = change == Change::Replaced ? limb->AddComponent<FakeHit>() : nullptr;
        }
        if (change == Change::AddedLater) now = limb->AddComponent<FakeHit>();
        if (now) now->calls.clear();

        root->GetComponent<StatusKv>()->bOver = true;
        StepPhysics(1);
        EXPECT_TRUE(part->bOver);
        part->Revival(0);
        if (now) {
            EXPECT_EQ(now->calls, (std::vector<std::string>{"Over", "Reset"}));
        }
        for (auto* h : limb->GetComponents<FakeHit>()) EXPECT_EQ(h, now);
        engine::Destroy(root);
        StepPhysics(1);
    }
}

TEST_F(FightTest, EnemiesDrawOnTheirSurvivalLayerThenOnP2) {
    Router(ModeGame::Survival);
    std::vector<PartBody*> limbs;
    auto makeFighter = [&](ClassChar side) {
        engine::World::Batch batch;
        auto* root = GameObject::Create("Fighter");
        root->AddComponent<Rigidbody2D>()->SetGravityScale(0);
        root->AddComponent<StatusKv>()->classChar = side;
        root->AddComponent<RgContainer>();
        auto* limb = GameObject::Create("Head", root->transform());
        limb->AddComponent<Rigidbody2D>()->SetGravityScale(0);
        auto* sprite = GameObject::Create("Sprite", limb->transform());
        auto* part = limb->AddComponent<PartBody>();
        part->bodyId = BodyID::Head;
        part->sprMain = sprite->AddComponent<engine::SpriteRenderer>();
        part->sprs = {part->sprMain, GameObject::Create("Hit", sprite->transform())->AddComponent<engine::SpriteRenderer>()};
        limbs.push_back(part);
    };
    for (int i = 0; i < 11; ++i) makeFighter(ClassChar::Enemy);
    makeFighter(ClassChar::Player);
    StepPhysics();
    EXPECT_EQ(limbs[0]->sprMain->sortingLayerName, "p1");
    EXPECT_EQ(limbs[2]->sprMain->sortingLayerName, "p3");
    EXPECT_EQ(limbs[9]->sprMain->sortingLayerName, "p10");
    EXPECT_EQ(limbs[10]->sprMain->sortingLayerName, "p1");
    EXPECT_EQ(limbs[11]->sprMain->sortingLayerName, "p1");  // the player
    RunSeconds(0.3);
    for (int i = 0; i < 11; ++i)
        for (auto& s : limbs[size_t(i)]->sprs) EXPECT_EQ(s->sortingLayerName, "p2") << i;
    EXPECT_EQ(limbs[11]->sprMain->sortingLayerName, "p1");
}

// The in-place walk meets the fighters the list holds, in waking order, past destroyed ones at either end, and
// meets a fighter that wakes during the walk at its end.
TEST_F(FightTest, FighterWalkMatchesTheListAndSurvivesAWakeDuringIt) {
    auto wake = [](const char* name) { return GameObject::Create(name)->AddComponent<StatusKv>(); };
    std::vector<StatusKv*> made;
    for (const char* name : {"First", "Second", "Third", "Last"}) made.push_back(wake(name));
    h.world().DestroyImmediate(made.front()->gameObject());
    h.world().DestroyImmediate(made.back()->gameObject());
    std::vector<StatusKv*> walked;
    for (StatusKv* s : StatusKv::Walk()) walked.push_back(s);
    EXPECT_EQ(walked, (std::vector<StatusKv*>{made[1], made[2]}));
    EXPECT_EQ(walked, StatusKv::Fighters());

    walked.clear();
    StatusKv* late = nullptr;
    for (StatusKv* s : StatusKv::Walk()) {
        walked.push_back(s);
        if (!late) late = wake("Late");
    }
    EXPECT_EQ(walked, (std::vector<StatusKv*>{made[1], made[2], late}));
}
