// The fight router: its routing table by scene kind, the arena measure, the damage counters, the one instance,
// and the posture switch that only survival keeps on.
#include <gtest/gtest.h>

#include "game/fight/LogicEnemy.h"
#include "game/fighters/body/PlayerLogic.h"
#include "support/FighterTestKit.h"

using namespace fighttest;
using namespace game;

// Sends the same reports through a campaign router and a survival router. The fake book logs the
// calls that reach it, so each pass shows both what is forwarded and what the router answers by
// itself.
TEST_F(FightTest, RouterSendsEachReportToTheBookkeepingOfItsScene) {
    for (ModeGame mode : {ModeGame::Single, ModeGame::Survival}) {
        SCOPED_TRACE(Name(mode));
        const bool campaign = mode == ModeGame::Single;
        FakeBook* book = Router(mode);
        FightRouter* r = FightRouter::Get();
        ASSERT_EQ(r, LogicEnemy::Instance());
        auto* dead = GameObject::Create("Dead");

        r->SendHealthEnemy("57.5", 0.5f);
        book->removeAnswer = campaign ? false : true;
        EXPECT_EQ(r->RemoveEnemy(), !campaign);
        // The book would say yes in both modes, so the false expected in survival can only come
        // from the router not asking it.
        book->cinematicAnswer = true;
        EXPECT_EQ(r->CheckCinematic(), campaign);
        r->OnKillEnemy(dead->transform());
        // GetStat tests true only once the book holds a stat. It is called twice here, hence the
        // two "GetStat:C5" entries below.
        book->stat = CharacterStat{};
        book->stat->HP.Value = 77;
        ASSERT_TRUE(r->GetStat("C5"));
        EXPECT_FLOAT_EQ(r->GetStat("C5")->HP.Value, 77);
        EXPECT_EQ(r->GetLayerGraphics(ClassChar::Player), "p1");
        // The two identical enemy calls are deliberate: in survival the first gets "p1" and the
        // second "p2", while a campaign stays on "p1". Merging them would lose that check.
        EXPECT_EQ(r->GetLayerGraphics(ClassChar::Enemy), "p1");
        EXPECT_EQ(r->GetLayerGraphics(ClassChar::Enemy), campaign ? "p1" : "p2");
        book->revivals = 1;
        EXPECT_EQ(r->CheckRevival(), !campaign);
        bool told = false;
        r->RegisterRevival([&](bool) { told = true; });
        // The callback is there only if the router handed it on. In a campaign it stays empty, and
        // calling an empty function would throw.
        if (book->revival) book->revival(true);
        EXPECT_EQ(told, !campaign);

        // The whole list is compared in order, so a missing, extra or reordered call fails the
        // test.
        std::vector<std::string> expected = {"SendHealthEnemy:57.5:0.5", "RemoveEnemy"};
        if (campaign) expected.push_back("CheckCinematic");
        if (!campaign) expected.push_back("OnKillEnemy:Dead");
        expected.insert(expected.end(), {"GetStat:C5", "GetStat:C5"});
        if (!campaign) expected.push_back("CheckRevival");
        EXPECT_EQ(book->calls, expected);

        // Hits add up per side: 12 + 3 = 15 for one counter, 40 for the other. The second pass
        // expects the same sums, so nothing carries over from the first router.
        r->DamageOfPlayer(12);
        r->DamageOfPlayer(3);
        r->DamageOfEnemy(40);
        EXPECT_EQ(LogicEnemy::Instance()->_DamageOfPlayer, 15);
        EXPECT_EQ(LogicEnemy::Instance()->_DamageOfEnemy, 40);

        // The router must be gone before the next pass, because an existing one keeps its place as
        // the instance.
        engine::Destroy(LogicEnemy::Instance()->gameObject());
        StepPhysics();
        EXPECT_EQ(FightRouter::Get(), nullptr);
    }
}

// With no book attached the modes differ in one answer: RemoveEnemy is false in a campaign and
// true in survival.
TEST_F(FightTest, RouterWithoutBookkeepingAnswersSafely) {
    auto* campaign = GameObject::Create("LogicEnemy")->AddComponent<LogicEnemy>(ModeGame::Single);
    campaign->SendHealthEnemy("1", 1);
    EXPECT_FALSE(campaign->RemoveEnemy());  // the one enemy there is stays, as a level's last
    EXPECT_FALSE(campaign->CheckCinematic());
    EXPECT_FALSE(campaign->GetStat("C2"));  // logged "EnemyManager non info C2"
    EXPECT_FALSE(campaign->CheckRevival());
    h.world().DestroyImmediate(campaign->gameObject());

    auto* survival = GameObject::Create("LogicEnemy")->AddComponent<LogicEnemy>(ModeGame::Survival);
    EXPECT_TRUE(survival->RemoveEnemy());
    EXPECT_EQ(survival->GetLayerGraphics(ClassChar::Enemy), "p1");
    EXPECT_FALSE(survival->GetStat("C2"));
    EXPECT_FALSE(survival->CheckRevival());
}

// The two routers get different modes, and the later one must not take over either way of reaching
// the instance.
TEST_F(FightTest, FirstRouterCreatedStays) {
    auto* first = GameObject::Create("A")->AddComponent<LogicEnemy>(ModeGame::Single);
    auto* second = GameObject::Create("B")->AddComponent<LogicEnemy>(ModeGame::Survival);
    EXPECT_EQ(LogicEnemy::Instance(), first);
    EXPECT_EQ(FightRouter::Get(), first);
    (void)second;
}

// Indices 0 to 3 stand for left, right, up and down. A collider's face lies half its size from its
// centre, so the left wall gives -12 + 1 = -11.
TEST_F(FightTest, ArenaLimitsAreWhereRaysFromTheOriginMeetGround) {
    int ground = engine::Layers::NameToLayer("Ground");
    auto block = [&](Vec2 centre, Vec2 size, int layer) {
        auto* go = GameObject::Create("Block");
        go->SetLayer(layer);
        go->transform()->SetPosition(centre);
        go->AddComponent<engine::BoxCollider2D>()->SetSize(size);
    };
    block({-12, 0}, {2, 20}, ground);    // inner face at x = -11
    block({9, 0}, {2, 20}, ground);      // inner face at x = 8
    block({0, -3.5f}, {40, 1}, ground);  // top face at y = -3
    block({0, 6}, {40, 1}, 0);           // a ceiling, but not of "Ground": unseen
    block({0, 150}, {40, 1}, ground);    // beyond the rays' reach of 100
    auto* r = GameObject::Create("LogicEnemy")->AddComponent<LogicEnemy>(ModeGame::Single);
    EXPECT_NEAR(r->GetLimit(0).x, -11, 1e-3);
    EXPECT_NEAR(r->GetLimit(1).x, 8, 1e-3);
    // Neither block overhead counts, and a ray that meets nothing yields (0, 0), the same answer
    // as the out-of-range index 4 below.
    EXPECT_EQ(r->GetLimit(2), Vec2(0, 0));
    EXPECT_NEAR(r->GetLimit(3).y, -3, 1e-3);
    EXPECT_NEAR(r->GetLimit(3).x, 0, 1e-3);
    EXPECT_EQ(r->GetLimit(4), Vec2(0, 0));
}

// The switch is static and outlives a router, so a campaign has to clear what an earlier survival
// fight left on.
TEST_F(FightTest, OnlyASurvivalFightKeepsThePostureSwitchOn) {
    PlayerLogic::bAutoGravity = true;  // left on by a survival run
    auto* s = GameObject::Create("Survival")->AddComponent<LogicEnemy>(ModeGame::Survival);
    EXPECT_TRUE(PlayerLogic::bAutoGravity);
    h.world().DestroyImmediate(s->gameObject());
    GameObject::Create("Main")->AddComponent<LogicEnemy>(ModeGame::Single);
    EXPECT_FALSE(PlayerLogic::bAutoGravity);
}
