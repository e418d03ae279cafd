// Trap hits on limbs: damage as a share of maximum health that leaves at least 1 health, the effects of a hit
// that deals nothing, the shield that does not help, the lockout of a flashing limb, and the kill by a trap.
#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "game/fighters/body/StatusKv.h"
#include "game/fighters/hits/CacheObject.h"
#include "game/fighters/hits/ObjectHit.h"
#include "game/shell/core/BadLogic.h"
#include "support/HitControlKit.h"
#include "support/LogCapture.h"

using namespace fighttest;
using namespace game;

namespace {

TEST(TrapDamage, ShareOfMaximumHealthNeverBelowOneHealth) {
    struct Case {
        float rate, maxHealth, health;
        int damage;
    };
    for (const Case& c : {Case{10, 250, 100, 25}, Case{10, 250, 25.5f, 25}, Case{10, 250, 25, 1}, Case{10, 250, 20, 1},
                          Case{10, 250, 1, 1}, Case{10, 250, 0.5f, 1}, Case{0.1f, 250, 100, 0}, Case{0, 250, 100, 0}})
        EXPECT_EQ(ObjectHit::TrapDamage(c.rate, c.maxHealth, c.health), c.damage)
            << c.rate << " " << c.maxHealth << " " << c.health;
    // The flash alpha: progress below 0 or above 1 stays within the byte.
    for (auto [a, alpha] :
         {std::pair{-0.5f, 255}, std::pair{0.f, 255}, std::pair{0.5f, 128}, std::pair{1.f, 0}, std::pair{2.f, 0}})
        EXPECT_EQ(int(ObjectHit::FlashAlpha(a)), alpha) << a;
}

class ObjectHitTest : public HitControlTest {
protected:
    GameObject* trap = nullptr;
    ObjectHitTest() {
        trap = GameObject::Create("Saw");
        trap->tag = ObjectHit::kTrapTag;
        trap->AddComponent<CacheObject>()->rateDamage = 10;
    }
    ~ObjectHitTest() override {
        engine::Time::timeScale = 1;
        BadLogic::bShield = false;
    }
    static ObjectHit* TrapHit(GameObject* root, BodyID id) { return Limb(root, id)->GetComponent<ObjectHit>(); }
    void TouchTrap(ObjectHit* limb) {
        engine::Collision2D c;
        c.gameObject = trap;
        c.transform = trap->transform();
        limb->OnCollisionEnter2D(c);
    }
    HealthScript* Health(GameObject* root) { return root->GetComponent<HealthScript>(); }
};

TEST_F(ObjectHitTest, EveryLimbHasItAndTheShieldDoesNotStopIt) {
    auto* player = Fighter(ClassChar::Player, {-20, 0});
    for (auto* part : Limbs(player)) EXPECT_TRUE(part->GetComponent<ObjectHit>()) << Name(part->bodyId);
    auto* health = Health(player);
    health->maxHealth = 250;
    health->health = 100;
    BadLogic::bShield = true;
    TouchTrap(TrapHit(player, BodyID::LegL));
    EXPECT_FLOAT_EQ(health->health, 75);
    EXPECT_EQ(LogicEnemy::Instance()->_DamageOfPlayer, 0);  // not in the fight's damage totals
}

TEST_F(ObjectHitTest, AFlashingLimbTakesNoSecondHitWhileAnotherLimbDoes) {
    auto* enemy = Fighter(ClassChar::Enemy, {20, 0});
    auto* health = Health(enemy);
    health->maxHealth = 250;
    health->health = 200;
    auto* leg = TrapHit(enemy, BodyID::LegR);
    TouchTrap(leg);
    EXPECT_FLOAT_EQ(health->health, 175);
    EXPECT_TRUE(leg->hited);
    TouchTrap(leg);
    EXPECT_FLOAT_EQ(health->health, 175);
    TouchTrap(TrapHit(enemy, BodyID::ArmL));
    EXPECT_FLOAT_EQ(health->health, 150);
    // The flash runs in game time: at half speed it lasts twice as long; paused it does not end.
    float flash = 0;
    for (engine::Time::timeScale = 0.5f; leg->hited && flash < 20; flash += 0.02f) StepPhysics();
    EXPECT_FALSE(leg->hited);
    engine::Time::timeScale = 0;
    TouchTrap(leg);
    EXPECT_FLOAT_EQ(health->health, 125);
    RunSeconds(flash * 2);
    EXPECT_TRUE(leg->hited);
    engine::Time::timeScale = 1;
    RunSeconds(flash / 2 + 0.1);
    EXPECT_FALSE(leg->hited);
    EXPECT_GT(flash, 0.1f);
}

TEST_F(ObjectHitTest, AHitOfNothingStillShowsItself) {
    testkit::LogCapture log;
    auto* enemy = Fighter(ClassChar::Enemy, {20, 0});
    trap->GetComponent<CacheObject>()->rateDamage = 0.1f;
    auto* health = Health(enemy);
    health->maxHealth = 250;
    health->health = 100;
    auto* arm = TrapHit(enemy, BodyID::ArmR);
    auto* flashSprite = arm->sprHit.get();
    ASSERT_TRUE(flashSprite);
    TouchTrap(arm);
    EXPECT_FLOAT_EQ(health->health, 100);
    EXPECT_TRUE(arm->hited);
    EXPECT_TRUE(log.Has("trap: Saw 0 -> "));
    StepPhysics();
    EXPECT_TRUE(flashSprite->enabled);
    EXPECT_LT(flashSprite->color.a, 1.f);
}

TEST_F(ObjectHitTest, ATrapKillsThroughTheSameEndAsALimbHit) {
    auto* enemy = Fighter(ClassChar::Enemy, {20, 0});
    auto* health = Health(enemy);
    health->maxHealth = 250;
    health->health = 1;
    book->removeAnswer = false;  // the level's last enemy
    TouchTrap(TrapHit(enemy, BodyID::Head));
    EXPECT_TRUE(health->bEnd());
    EXPECT_TRUE(enemy->GetComponent<StatusKv>()->bOver);
    // The kill asked the fight whether the finishing cinematic takes over, as a killing limb hit does.
    EXPECT_NE(std::find(book->calls.begin(), book->calls.end(), "CheckCinematic"), book->calls.end());
    EXPECT_NE(std::find(book->calls.begin(), book->calls.end(), "RemoveEnemy"), book->calls.end());
    // A dead fighter takes no more trap hits.
    float after = health->health;
    TouchTrap(TrapHit(enemy, BodyID::LegL));
    EXPECT_FLOAT_EQ(health->health, after);
}

TEST_F(ObjectHitTest, OnlyTrapsHurtAndOnlyFightersInPlay) {
    auto* enemy = Fighter(ClassChar::Enemy, {20, 0});
    auto* health = Health(enemy);
    float before = health->health;
    trap->tag = "Ground";
    TouchTrap(TrapHit(enemy, BodyID::LegL));
    EXPECT_FLOAT_EQ(health->health, before);
    trap->tag = ObjectHit::kTrapTag;
    health->bCheckRevival = true;
    TouchTrap(TrapHit(enemy, BodyID::LegL));
    EXPECT_FLOAT_EQ(health->health, before);
    EXPECT_FALSE(TrapHit(enemy, BodyID::LegL)->hited);
}

}  // namespace
