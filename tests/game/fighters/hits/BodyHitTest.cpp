// Limb hits: damage by body part and hit count, the one-hit-at-a-time gate, shielded and zero hits, the kill
// paths, the guards on fighters not yet in play or awaiting revival, clashes and their lock, attack buffs.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/render/WorldText.h"
#include "game/fighters/body/StatusKv.h"
#include "game/fighters/hits/CacheAttack.h"
#include "game/fighters/hits/CacheCollision.h"
#include "game/fighters/hits/CacheDefence.h"
#include "game/fighters/view/EffectManager.h"
#include "game/fighters/view/EffectTemplates.h"
#include "game/shell/core/BadLogic.h"
#include "game/shell/saved/GameData.h"
#include "support/HitControlKit.h"

using namespace fighttest;
using namespace game;

namespace {

class BodyHitTest : public HitControlTest {
protected:
    HubLog hub{EventID::SlowMotion};
    GameObject* player = nullptr;
    GameObject* enemy = nullptr;

    BodyHitTest() {
        player = Fighter(ClassChar::Player, {-20, 0});
        enemy = Fighter(ClassChar::Enemy, {20, 0});
        // Known stats on both sides, whatever the saved upgrades.
        for (auto* root : {player, enemy}) {
            for (auto* a : root->GetComponentsInChildren<CacheAttack>()) a->ATK = 100;
            for (auto* d : root->GetComponentsInChildren<CacheDefence>()) d->DEF = 20;
            root->GetComponent<HealthScript>()->health = 1000;
        }
    }
    float Hp(GameObject* root) { return root->GetComponent<HealthScript>()->health; }
    StatusKv* Status(GameObject* root) { return root->GetComponent<StatusKv>(); }
    /// Frames until the fighter's hit flash has ended (bounded).
    void WaitFlash(GameObject* root) {
        for (int i = 0; i < 600 && Status(root)->bHiting; ++i) StepPhysics();
        ASSERT_FALSE(Status(root)->bHiting);
    }
};

TEST_F(BodyHitTest, DamageFollowsBodyPartAndHitCount) {
    struct Case {
        BodyID limb;
        std::vector<int> damages;
    };
    // ATK 100 against DEF 20: head 100/110/120 %, torso 55/65/75 %, other limbs 35/45/55 % of the attack.
    for (const Case& c : {Case{BodyID::Head, {80, 90, 100, 100}}, Case{BodyID::BodyT, {35, 45, 55}},
                          Case{BodyID::ArmL, {15, 25, 35}}, Case{BodyID::LegR, {15, 25, 35}}}) {
        for (int damage : c.damages) {
            float before = Hp(player);
            Touch(Hit(player, c.limb), Limb(enemy, BodyID::HandR), Vec2{1, 1});
            EXPECT_EQ(before - Hp(player), damage) << Name(c.limb);
            WaitFlash(player);
        }
    }
    EXPECT_EQ(hub.Count("SlowMotion:0.6_0.4"), 13);
}

TEST_F(BodyHitTest, HitsLogTheStruckAndStrikingWordsAndShowTheDamage) {
    RegisterEffectTemplates();
    engine::Instantiate(EffectPaths::kEffectManager);
    StepPhysics();
    auto shown = [] {
        std::vector<std::string> texts;
        for (auto* t : engine::FindObjectsOfType<engine::WorldText>())
            if (t->isActiveAndEnabled() && !t->text.empty()) texts.push_back(t->text);
        return texts;
    };
    Touch(Hit(player, BodyID::Head), Limb(enemy, BodyID::HandR));
    auto texts = shown();
    EXPECT_NE(std::find(texts.begin(), texts.end(), "HEAD PUNCH"), texts.end()) << testing::PrintToString(texts);
    EXPECT_NE(std::find(texts.begin(), texts.end(), "-80"), texts.end()) << testing::PrintToString(texts);
    // A hit that deals nothing logs no words and shows "Miss".
    Limb(player, BodyID::FootL)->GetComponent<CacheAttack>()->ATK = 10;
    RunSeconds(1.1);  // past the one-per-second limit of hit words
    Touch(Hit(enemy, BodyID::LegR), Limb(player, BodyID::FootL));
    texts = shown();
    EXPECT_NE(std::find(texts.begin(), texts.end(), "Miss"), texts.end()) << testing::PrintToString(texts);
    EXPECT_EQ(std::find(texts.begin(), texts.end(), "LEG KICK"), texts.end());
}

TEST_F(BodyHitTest, WeakAttackDealsNothingButStillCountsTheHit) {
    Limb(enemy, BodyID::HandR)->GetComponent<CacheAttack>()->ATK = 40;
    auto* arm = Hit(player, BodyID::ArmL);
    Touch(arm, Limb(enemy, BodyID::HandR));
    EXPECT_EQ(Hp(player), 1000);
    EXPECT_EQ(arm->cacheDefence->Strength, 1);
    EXPECT_EQ(hub.events.size(), 0u);                                              // no slow motion for a miss
    EXPECT_FALSE(Limb(enemy, BodyID::HandR)->GetComponent<CacheAttack>()->hited);  // may hit again at once
    EXPECT_FALSE(Status(player)->bHiting);
    Limb(enemy, BodyID::HandR)->GetComponent<CacheAttack>()->ATK = 100;
    Touch(arm, Limb(enemy, BodyID::HandR));
    EXPECT_EQ(Hp(player), 1000 - 25);  // the second hit of that arm: 45 % of 100 less 20
}

TEST_F(BodyHitTest, OneHitAtATimePerFighterUntilTheFlashEnds) {
    Touch(Hit(player, BodyID::Head), Limb(enemy, BodyID::HandR));
    EXPECT_EQ(Hp(player), 920);
    // The struck fighter is thrown away from the attacker (toward -x here), the attacker back the other way.
    StepPhysics();
    EXPECT_LT(player->GetComponent<Rigidbody2D>()->Velocity().x, -5);
    EXPECT_GT(enemy->GetComponent<Rigidbody2D>()->Velocity().x, 5);
    EXPECT_TRUE(Status(player)->bHiting);
    EXPECT_TRUE(Limb(enemy, BodyID::HandR)->GetComponent<CacheAttack>()->hited);
    Touch(Hit(player, BodyID::BodyT), Limb(enemy, BodyID::FootL));  // another limb, same step
    EXPECT_EQ(Hp(player), 920);
    WaitFlash(player);
    EXPECT_FALSE(Limb(enemy, BodyID::HandR)->GetComponent<CacheAttack>()->hited);
    Touch(Hit(player, BodyID::BodyT), Limb(enemy, BodyID::FootL));
    EXPECT_EQ(Hp(player), 920 - 35);
}

TEST_F(BodyHitTest, ShieldTurnsHitsIntoMisses) {
    BadLogic::bShield = true;
    Touch(Hit(player, BodyID::Head), Limb(enemy, BodyID::HandR));
    EXPECT_EQ(Hp(player), 1000);
    EXPECT_EQ(hub.events.size(), 0u);
    Touch(Hit(player, BodyID::BodyT), Limb(enemy, BodyID::HandR));  // resolves at once: nothing is flashing
    EXPECT_EQ(Hit(player, BodyID::BodyT)->cacheDefence->Strength, 1);
    // The enemy is not shielded.
    Touch(Hit(enemy, BodyID::Head), Limb(player, BodyID::HandR));
    EXPECT_EQ(Hp(enemy), 920);
}

TEST_F(BodyHitTest, EveryHitIsAddedToItsSidesDamageCountAsDealt) {
    auto* router = LogicEnemy::Instance();
    ASSERT_NE(router, nullptr);
    Touch(Hit(player, BodyID::Head), Limb(enemy, BodyID::HandR));
    WaitFlash(player);
    Touch(Hit(enemy, BodyID::BodyT), Limb(player, BodyID::HandL));
    EXPECT_EQ(router->_DamageOfPlayer, 80);
    EXPECT_EQ(router->_DamageOfEnemy, 35);
    // While the shield is up the hero's hits count 0: what the hero took stays as it was.
    BadLogic::bShield = true;
    WaitFlash(enemy);
    Touch(Hit(player, BodyID::BodyT), Limb(enemy, BodyID::HandR));
    Touch(Hit(enemy, BodyID::Head), Limb(player, BodyID::HandR));
    EXPECT_EQ(router->_DamageOfPlayer, 80);
    EXPECT_EQ(router->_DamageOfEnemy, 35 + 80);
}

TEST_F(BodyHitTest, PreFightBoostsRaiseTheHerosAttackOnEveryStrikerAndDefenceOnTheLimbsThatDoBoth) {
    auto* plain = Fighter(ClassChar::Player, {-60, 0});
    GameData::SetBeforeUP(UPGRADE_TYPE::ATK, 1);
    GameData::SetBeforeUP(UPGRADE_TYPE::DEF, 1);
    auto* boosted = Fighter(ClassChar::Player, {60, 0});
    auto* foe = Fighter(ClassChar::Enemy, {0, 60});
    int attackers = 0, defenders = 0;
    for (auto* part : Limbs(boosted)) {
        auto* b = part->GetComponent<BodyHit>();
        auto* p = Hit(plain, part->bodyId);
        SCOPED_TRACE(Name(part->bodyId));
        if (b->cacheAttack) {
            ++attackers;
            EXPECT_NEAR(b->cacheAttack->ATK, p->cacheAttack->ATK * 1.15f, 1e-4f);
        }
        if (b->cacheDefence) {
            EXPECT_GT(p->cacheDefence->DEF, 0);
            const bool both = b->bodyType == BodyType::Semi;
            defenders += both;
            EXPECT_NEAR(b->cacheDefence->DEF, p->cacheDefence->DEF * (both ? 1.15f : 1.f), 1e-4f);
        }
    }
    EXPECT_EQ(attackers, 10);  // four hands and feet, six arm and leg parts
    EXPECT_EQ(defenders, 6);   // the arm and leg parts; head and torso keep their defence
    // The enemies keep their line-up stats.
    for (auto* a : foe->GetComponentsInChildren<CacheAttack>()) EXPECT_FLOAT_EQ(a->ATK, 100);
    for (auto* d : foe->GetComponentsInChildren<CacheDefence>()) EXPECT_FLOAT_EQ(d->DEF, 20);
}

TEST_F(BodyHitTest, OnlyOpposingAttackersHit) {
    auto* head = Hit(player, BodyID::Head);
    Touch(head, Limb(enemy, BodyID::BodyT));  // a defence limb does not strike
    auto* wall = GameObject::Create("Wall");
    wall->tag = "Ground";
    Touch(head, wall);
    auto* weaponOfMine = GameObject::Create("MyWeapon");
    weaponOfMine->tag = "WofP";  // the player's own weapon
    weaponOfMine->AddComponent<CacheAttack>()->ATK = 100;
    Touch(head, weaponOfMine);
    EXPECT_EQ(Hp(player), 1000);
    auto* weapon = GameObject::Create("EnemyWeapon");
    weapon->tag = "WofE";
    weapon->AddComponent<CacheAttack>()->ATK = 100;
    Touch(head, weapon);
    EXPECT_EQ(Hp(player), 920);
}

TEST_F(BodyHitTest, FightersNotInPlayTakeNoHits) {
    auto* health = player->GetComponent<HealthScript>();
    health->bCheckRevival = true;  // the survival revival is being decided
    Touch(Hit(player, BodyID::Head), Limb(enemy, BodyID::HandR));
    EXPECT_FALSE(Status(player)->bOver);
    EXPECT_EQ(Hit(player, BodyID::Head)->cacheDefence->Strength, 0);
    health->bCheckRevival = false;

    // A fighter whose health has not started: its damage would be refused as "dead".
    health->Check = false;
    Touch(Hit(player, BodyID::Head), Limb(enemy, BodyID::HandR));
    EXPECT_FALSE(Status(player)->bOver);
    EXPECT_FALSE(Status(player)->bHiting);
}

TEST_F(BodyHitTest, KillingAnEnemyBurstsItAndReportsOnce) {
    enemy->GetComponent<HealthScript>()->health = 50;
    Touch(Hit(enemy, BodyID::Head), Limb(player, BodyID::HandL));
    EXPECT_TRUE(Status(enemy)->bOver);
    EXPECT_EQ(hub.Count("SlowMotion:1_0.2"), 2);  // the kill, and the upper torso as the body bursts
    EXPECT_EQ(std::count(book->calls.begin(), book->calls.end(), "RemoveEnemy"), 1);
    // Further contacts on the defeated body do nothing.
    Touch(Hit(enemy, BodyID::BodyT), Limb(player, BodyID::HandR));
    EXPECT_EQ(std::count(book->calls.begin(), book->calls.end(), "RemoveEnemy"), 1);
}

TEST_F(BodyHitTest, LastEnemyGoesToTheFinishWhenThereIsOne) {
    book->cinematicAnswer = true;
    engine::Transform* target = nullptr;
    seams.hits.ActionLastHit = [&](engine::Transform* t) {
        target = t;
        return true;
    };
    enemy->GetComponent<HealthScript>()->health = 50;
    Touch(Hit(enemy, BodyID::Head), Limb(player, BodyID::HandL));
    EXPECT_EQ(target, enemy->transform());
    EXPECT_EQ(hub.Count("SlowMotion:1_0.2"), 0);
    EXPECT_EQ(std::count(book->calls.begin(), book->calls.end(), "RemoveEnemy"), 0);
    EXPECT_TRUE(Status(enemy)->bOver);

    // During the finish each defence limb of the defeated enemy breaks loose once on any contact.
    seams.hits.bPowing = [] { return true; };
    auto* ground = GameObject::Create("Floor");
    Touch(Hit(enemy, BodyID::BodyT), ground);
    Touch(Hit(enemy, BodyID::BodyT), ground);
    Touch(Hit(enemy, BodyID::BodyB), ground);
    EXPECT_EQ(std::count(book->calls.begin(), book->calls.end(), "RemoveEnemy"), 2);
}

TEST_F(BodyHitTest, LastEnemyDiesTheOrdinaryWayWithoutAFinish) {
    book->cinematicAnswer = true;  // nothing takes the hook
    enemy->GetComponent<HealthScript>()->health = 50;
    Touch(Hit(enemy, BodyID::Head), Limb(player, BodyID::HandL));
    EXPECT_TRUE(Status(enemy)->bOver);
    EXPECT_EQ(std::count(book->calls.begin(), book->calls.end(), "RemoveEnemy"), 1);
}

TEST_F(BodyHitTest, PlayerDeathSlowsTheGameOnce) {
    player->GetComponent<HealthScript>()->health = 10;
    Touch(Hit(player, BodyID::Head), Limb(enemy, BodyID::HandR));
    EXPECT_TRUE(Status(player)->bOver);
    EXPECT_EQ(hub.Count("SlowMotion:2_0.1"), 1);
    WaitFlash(player);
    Touch(Hit(player, BodyID::BodyT), Limb(enemy, BodyID::HandL));
    EXPECT_EQ(hub.Count("SlowMotion:2_0.1"), 1);
}

TEST_F(BodyHitTest, DefenderGoneMidFlashFreesItsAttacker) {
    auto* hand = Limb(player, BodyID::HandR)->GetComponent<CacheAttack>();
    Touch(Hit(enemy, BodyID::Head), Limb(player, BodyID::HandR));
    ASSERT_TRUE(hand->hited);
    engine::Destroy(enemy);
    StepPhysics();
    EXPECT_FALSE(hand->hited);
}

TEST_F(BodyHitTest, PlayerAttackLimbsClashWithALockOfAQuarterSecondOfGameTime) {
    auto* mine = Hit(player, BodyID::HandR);
    auto* theirs = Limb(enemy, BodyID::HandL);
    // An enemy's attack limbs never start a clash.
    Touch(Hit(enemy, BodyID::HandL), Limb(player, BodyID::HandR));
    EXPECT_FALSE(theirs->GetComponent<CacheCollision>()->collisioned);

    Touch(mine, theirs);
    EXPECT_TRUE(mine->cacheCollision->collisioned);
    engine::Time::timeScale = 0.5f;  // the lock counts game time
    RunSeconds(0.4);                 // 0.2 s of game time
    EXPECT_TRUE(mine->cacheCollision->collisioned);
    RunSeconds(0.2);
    EXPECT_FALSE(mine->cacheCollision->collisioned);
    engine::Time::timeScale = 1;
    // A partner out of the fight takes no clash and leaves no lock.
    theirs->GetComponent<CacheCollision>()->bOver = true;
    Touch(mine, theirs);
    EXPECT_FALSE(mine->cacheCollision->collisioned);
}

TEST_F(BodyHitTest, AttackBuffAndItsEnd) {
    auto* hand = Hit(player, BodyID::HandR);
    hand->ATKbase = 100;
    hand->UpATK(20);
    EXPECT_FLOAT_EQ(hand->cacheAttack->ATK, 120);
    hand->UpATK(-20);
    EXPECT_FLOAT_EQ(hand->cacheAttack->ATK, 100);  // the end takes back exactly what the boost added
    hand->UpATK(-20);                              // an end without its boost changes nothing
    EXPECT_FLOAT_EQ(hand->cacheAttack->ATK, 100);
}

}  // namespace
