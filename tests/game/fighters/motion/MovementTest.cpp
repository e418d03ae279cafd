// Motion primitives and ground sensing: the velocity ramp and stun, turning toward an angle and upright,
// the enemy speed rule, the side ground triggers, the lower legs' flags and the line casts.
#include <gtest/gtest.h>

#include <functional>

#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CapsuleCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "game/fighters/motion/CheckGround.h"
#include "game/fighters/motion/GroundConnecter.h"
#include "game/fighters/motion/LegCheckGround.h"
#include "game/fighters/motion/Movement.h"
#include "game/fighters/motion/Moverange.h"
#include "support/HitControlKit.h"

using namespace fighttest;
using namespace game;

namespace {

class MovementTest : public HitControlTest {
protected:
    /// A weightless root with a Movement, started.
    Movement* Root(Vec2 pos = {}) {
        auto* go = GameObject::Create("Root");
        go->transform()->SetPosition(pos);
        auto* rb = go->AddComponent<Rigidbody2D>();
        rb->SetGravityScale(0);
        go->AddComponent<engine::CircleCollider2D>()->SetRadius(0.3f);
        auto* m = go->AddComponent<Movement>();
        StepPhysics();
        return m;
    }
};

TEST_F(MovementTest, MoveRampsOverFourCallsAndStunBlocksIt) {
    auto* m = Root();
    m->ChangeMoveSpeed(10);
    m->ResetVelocity();
    for (float expected : {2.5f, 5.f, 7.5f, 10.f, 10.f}) {
        m->Move({1, 0});
        EXPECT_NEAR(m->rg2d->Velocity().x, expected, 1e-4);
    }
    // A stun blocks both the reset and the move; the ramp resumes where it was.
    m->SetStun(true);
    m->ResetVelocity();
    EXPECT_EQ(m->smoothness, 1);
    m->Move({0, 1});
    EXPECT_NEAR(m->rg2d->Velocity().x, 10, 1e-4);
    m->SetStun(false);
    m->Move({0, -1});
    EXPECT_NEAR(m->rg2d->Velocity().y, -10, 1e-4);
    // A jump wind-up advances the ramp without touching the velocity.
    m->ResetVelocity();
    m->ResetJump(true);
    m->Move({1, 0});
    EXPECT_EQ(m->rg2d->Velocity(), Vec2{});
    EXPECT_EQ(m->smoothness, 0.25f);
}

TEST_F(MovementTest, RotateAngleTakesEightStepsAcrossHalfATurn) {
    auto* m = Root();
    int steps = 0;
    while (std::fabs(engine::mathf::DeltaAngle(m->rg2d->Rotation(), 180)) > 0.01f && steps < 20) {
        m->RotateAngle(180, engine::Time::kFixedStep);
        StepPhysics();
        ++steps;
    }
    EXPECT_EQ(steps, 8);
}

TEST_F(MovementTest, SelfRightingAndTheFastTurn) {
    auto* m = Root();
    m->rg2d->SetRotation(90);
    StepPhysics();
    m->UpdateRotate(engine::Time::kFixedStep);  // 40 % of the way
    StepPhysics();
    EXPECT_NEAR(m->rg2d->Rotation(), 54, 0.5);

    int calls = 0;
    m->UpdateRotateFast([&] { ++calls; });
    double started = engine::Time::time;
    double doneAt = -1;
    for (int i = 0; i < 40; ++i) {
        StepPhysics();
        if (calls && doneAt < 0) doneAt = engine::Time::time - started;
        m->UpdateRotate(1);  // ignored while the fast turn runs
    }
    EXPECT_EQ(calls, 1);
    EXPECT_NEAR(doneAt, 0.27, 0.03);
    EXPECT_NEAR(m->rg2d->Rotation(), 0, 0.5);
    EXPECT_FALSE(m->bUpdateFast);
}

TEST_F(MovementTest, EnemySpeedRuleJumpsAtOneHundred) {
    struct Case {
        float spd, speed;
    };
    for (Case c : {Case{120, 22.8f}, Case{1.2f, 22.8f}, Case{100, 19}, Case{99, 1881}, Case{0, 0}})
        EXPECT_NEAR(Movement::EnemyMoveSpeed(c.spd), c.speed, 1e-3) << c.spd;
    // A fighter's enemy variant takes its speed from its SPD stat when its Movement starts.
    auto* enemy = Fighter(ClassChar::Enemy, {0, 0});
    EXPECT_NEAR(enemy->GetComponent<Movement>()->moveSpeed, 22.8f, 1e-3);
}

TEST_F(MovementTest, SideGroundTriggersKeepTheirOwnFlags) {
    Floor(0);
    GameObject* root = nullptr;
    CheckGround* sides[2];
    {
        engine::World::Batch batch;  // the sides are set before they wake, as in a template
        root = GameObject::Create("Root");
        root->AddComponent<Rigidbody2D>()->SetGravityScale(0);
        root->transform()->SetPosition({0, 0.1f});
        for (int i = 0; i < 2; ++i) {
            auto* side = GameObject::Create(i == 0 ? "Left" : "Right", root->transform());
            side->transform()->SetLocalPosition({i == 0 ? -1.f : 1.f, 0});
            auto* c = side->AddComponent<engine::CircleCollider2D>();
            c->SetRadius(0.3f);
            c->SetIsTrigger(true);
            sides[i] = side->AddComponent<CheckGround>();
            sides[i]->direction = i == 0 ? DIRECTION::Left : DIRECTION::Right;
        }
    }
    StepPhysics(3);
    auto* gc = root->GetComponent<GroundConnecter>();
    ASSERT_NE(gc, nullptr);
    EXPECT_TRUE(gc->isGroundLeft);
    EXPECT_TRUE(gc->isGroundRight);
    sides[1]->transform()->SetLocalPosition({1, 3});
    StepPhysics(3);
    EXPECT_TRUE(gc->isGroundLeft);
    EXPECT_FALSE(gc->isGroundRight);
}

TEST_F(MovementTest, GroundSensorsFeelTheGroundAgainAfterLeavingIt) {
    // A side trigger and a lower leg, each set on the floor, lifted off it and set down again (twice): the flag
    // follows every time, through the contacts the physics delivers.
    struct Sensor {
        const char* what;
        std::function<engine::GameObject*()> make;
        std::function<bool(engine::GameObject*)> grounded;
    };
    const std::vector<Sensor> sensors = {
        {"side trigger",
         [] {
             auto* go = GameObject::Create("Right");
             go->AddComponent<Rigidbody2D>()->SetGravityScale(0);
             auto* c = go->AddComponent<engine::CircleCollider2D>();
             c->SetRadius(0.3f);
             c->SetIsTrigger(true);
             go->AddComponent<CheckGround>()->direction = DIRECTION::Right;
             return go;
         },
         [](engine::GameObject* go) { return go->GetComponent<CheckGround>()->isGround; }},
        {"lower leg",
         [] {
             auto* go = GameObject::Create("LegL");
             go->AddComponent<Rigidbody2D>();
             go->AddComponent<engine::CircleCollider2D>()->SetRadius(0.3f);
             go->AddComponent<LegCheckGround>();
             return go;
         },
         [](engine::GameObject* go) { return go->GetComponent<LegCheckGround>()->bGround; }},
    };
    Floor(0);
    for (const Sensor& s : sensors) {
        SCOPED_TRACE(s.what);
        auto* go = s.make();
        auto* rb = go->GetComponent<Rigidbody2D>();
        for (int round = 0; round < 2; ++round) {
            rb->SetPosition({0, 0.25f});
            rb->SetVelocity({});
            StepPhysics(3);
            EXPECT_TRUE(s.grounded(go)) << "set down " << round;
            rb->SetPosition({0, 5});
            rb->SetVelocity({});
            StepPhysics(2);
            EXPECT_FALSE(s.grounded(go)) << "lifted " << round;
        }
        h.world().DestroyImmediate(go);
    }
}

TEST_F(MovementTest, LowerLegsReportTheFloor) {
    Floor(-2.75f);
    auto* f = Fighter(ClassChar::Player, {0, 0});
    RunSeconds(1);
    auto* s = f->GetComponent<StatusKv>();
    EXPECT_TRUE(s->bLegCheckL || s->bLegCheckR);
    // Lifted well clear of the floor, both clear.
    for (auto* p : Limbs(f)) p->rg2d->SetPosition(p->rg2d->Position() + Vec2{0, 10});
    f->GetComponent<Rigidbody2D>()->SetPosition(f->GetComponent<Rigidbody2D>()->Position() + Vec2{0, 10});
    StepPhysics(3);
    EXPECT_FALSE(s->bLegCheckL);
    EXPECT_FALSE(s->bLegCheckR);
}

TEST_F(MovementTest, LineCastsSeeOnlyGroundEvenFromInside) {
    Floor(0);
    auto* other = GameObject::Create("NotGround");
    other->transform()->SetPosition({5, 2});
    other->AddComponent<engine::BoxCollider2D>()->SetSize({1, 1});
    auto* range = GameObject::Create("Range")->AddComponent<Moverange>();
    StepPhysics();
    EXPECT_TRUE(range->bCheckBot({0, -0.2f}, {0, -0.4f}));  // starts inside the floor
    EXPECT_TRUE(range->bCheckBot({0, 1}, {0, -1}));
    EXPECT_FALSE(range->bCheckBot({0, 3}, {0, 1}));
    EXPECT_FALSE(range->bCheckTop({5, 1}, {5, 3}));  // another layer
}

// The player's direct segment test answers as the physics line cast does, over every kind of shape the fight has: boxes
// (one turned), a circle and a capsule on "Ground", a ground trigger, a ground body switched off, a moving
// ground body, and a box of another layer; with triggers seen and not.
TEST_F(MovementTest, SegmentTestAgreesWithTheLineCast) {
    const int ground = engine::Layers::NameToLayer("Ground");
    auto make = [&](const char* name, Vec2 pos, int layer) {
        auto* go = GameObject::Create(name);
        go->SetLayer(layer);
        go->transform()->SetPosition(pos);
        return go;
    };
    Floor(0);
    auto* tilted = make("Tilted", {3, 2}, ground);
    tilted->transform()->SetRotation(30);
    tilted->AddComponent<engine::BoxCollider2D>()->SetSize({2, 0.5f});
    make("Ball", {-3, 2}, ground)->AddComponent<engine::CircleCollider2D>()->SetRadius(0.6f);
    make("Pill", {0, 4}, ground)->AddComponent<engine::CapsuleCollider2D>()->SetSize({0.6f, 2});
    auto* zone = make("Zone", {6, 1}, ground)->AddComponent<engine::CircleCollider2D>();
    zone->SetRadius(0.8f);
    zone->SetIsTrigger(true);
    auto* off = make("Off", {-6, 1}, ground);
    off->AddComponent<Rigidbody2D>()->SetSimulated(false);
    off->AddComponent<engine::BoxCollider2D>()->SetSize({1, 1});
    auto* falling = make("Falling", {-1.5f, 6}, ground);
    falling->AddComponent<Rigidbody2D>();
    falling->AddComponent<engine::BoxCollider2D>()->SetSize({0.5f, 0.5f});
    make("Other", {1.5f, 2}, engine::Layers::NameToLayer("Default"))->AddComponent<engine::BoxCollider2D>()->SetSize({1, 1});
    StepPhysics(5);

    const int mask = 1 << ground;
    auto* range = GameObject::Create("Range")->AddComponent<Moverange>();
    ASSERT_EQ(range->maskCheckBot, mask);
    int hits = 0, misses = 0;
    for (bool triggers : {true, false}) {
        engine::Physics2D::SetQueriesHitTriggers(triggers);
        for (float x = -7; x <= 7; x += 0.25f)
            for (float y = -0.5f; y <= 6; y += 0.5f)
                for (Vec2 d : {Vec2{0, -2}, Vec2{0, 1}, Vec2{1.5f, -1}, Vec2{-0.3f, 0.7f}, Vec2{0, 0}}) {
                    Vec2 s{x, y}, e = s + d;
                    bool expected = bool(engine::Physics2D::Linecast(s, e, mask));
                    ASSERT_EQ(range->bCheckBot(s, e), expected)
                        << "from " << x << "," << y << " by " << d.x << "," << d.y << " triggers " << triggers;
                    ++(expected ? hits : misses);
                }
    }
    engine::Physics2D::SetQueriesHitTriggers(true);
    // Both answers came up often enough for the agreement to mean something.
    EXPECT_GT(hits, 300);
    EXPECT_GT(misses, 300);
    // Segments too long or not finite take the line cast itself.
    EXPECT_TRUE(range->bCheckBot({0, 5000}, {0, -5000}));
    EXPECT_FALSE(range->bCheckBot({NAN, 1}, {0, -1}));
}

// The player's casts keep the fixtures on their mask between casts: every change to which fixtures there are,
// where they are, and what they count as is seen by the next cast, which answers as the line cast does.
TEST_F(MovementTest, KeptGroundFixturesFollowEveryChange) {
    const int ground = engine::Layers::NameToLayer("Ground");
    const int other = engine::Layers::NameToLayer("Default");
    Floor(0);
    auto* range = GameObject::Create("Range")->AddComponent<Moverange>();
    GameObject* box = nullptr;
    engine::BoxCollider2D* collider = nullptr;
    auto makeBox = [&] {
        box = GameObject::Create("Ledge");
        box->SetLayer(ground);
        box->transform()->SetPosition({-3, 3});
        box->AddComponent<Rigidbody2D>()->SetBodyType(engine::RigidbodyType2D::Static);
        collider = box->AddComponent<engine::BoxCollider2D>();
        collider->SetSize({2, 0.5f});
    };
    // Down through where the ledge is made first.
    const Vec2 from{-3, 4}, to{-3, 2};
    const struct {
        const char* change;
        std::function<void()> apply;
        bool meets;  // the cast from `from` to `to`
    } cases[] = {
        {"nothing there yet", [] {}, false},
        {"a ledge made", makeBox, true},
        {"moved aside", [&] { box->transform()->SetPosition({3, 3}); }, false},
        {"moved back", [&] { box->transform()->SetPosition({-3, 3}); }, true},
        {"shrunk to one side", [&] { collider->SetSize({0.5f, 0.5f}); collider->SetOffset({1, 0}); }, false},
        {"grown back", [&] { collider->SetSize({2, 0.5f}); collider->SetOffset({0, 0}); }, true},
        {"put on another layer", [&] { box->SetLayer(other); }, false},
        {"back on the ground layer", [&] { box->SetLayer(ground); }, true},
        {"its body switched off", [&] { box->GetComponent<Rigidbody2D>()->SetSimulated(false); }, false},
        {"its body switched on", [&] { box->GetComponent<Rigidbody2D>()->SetSimulated(true); }, true},
        {"a trigger, queries skip triggers", [&] {
             collider->SetIsTrigger(true);
             engine::Physics2D::SetQueriesHitTriggers(false);
         }, false},
        {"queries see triggers", [] { engine::Physics2D::SetQueriesHitTriggers(true); }, true},
        {"a solid again", [&] { collider->SetIsTrigger(false); }, true},
        {"its collider disabled", [&] { collider->enabled = false; }, false},
        {"its collider enabled", [&] { collider->enabled = true; }, true},
        {"its object inactive", [&] { box->SetActive(false); }, false},
        {"its object active", [&] { box->SetActive(true); }, true},
        {"falling", [&] {
             auto* rb = box->GetComponent<Rigidbody2D>();
             rb->SetBodyType(engine::RigidbodyType2D::Dynamic);
             rb->SetPosition({-3, 5.5f});
             StepPhysics(12);
         }, false},
        {"destroyed", [&] {
             engine::Destroy(box);
             box = nullptr;
         }, false},
        {"made again", makeBox, true},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.change);
        c.apply();
        StepPhysics();
        EXPECT_EQ(range->bCheckBot(from, to), c.meets);
        // And the same as the line cast all over the ledge's side of the arena.
        for (float x = -6; x <= 0; x += 0.25f)
            for (float y = -0.5f; y <= 6.5f; y += 0.5f)
                for (Vec2 d : {Vec2{0, -2}, Vec2{0, 1.5f}, Vec2{1.5f, -1}, Vec2{0, 0}}) {
                    Vec2 s{x, y}, e = s + d;
                    ASSERT_EQ(range->bCheckBot(s, e), bool(engine::Physics2D::Linecast(s, e, range->maskCheckBot)))
                        << "from " << x << "," << y << " by " << d.x << "," << d.y;
                }
    }
    engine::Physics2D::SetQueriesHitTriggers(true);
}

}  // namespace
