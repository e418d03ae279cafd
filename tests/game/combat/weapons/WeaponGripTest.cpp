// The grip between hands and weapons on a fake clock: the hand's states and their delays in real and game
// time, the weapon's turn into the hand, its wear and drop, and the pings of free weapons.
#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "engine/physics/Collision2D.h"
#include "game/combat/weapons/WeaponTestKit.h"
#include "game/fighters/hits/CacheCollision.h"

using namespace weapontest;
using namespace game;

class GripTest : public WeaponTest {
protected:
    /// A started hand of `side` overlapping a started, free weapon.
    std::pair<Hand, GameObject*> HandAndWeapon(ClassChar side, WeaponID id = WeaponID::W1) {
        Hand hand = MakeHand(side, {0, 0});
        GameObject* w = MakeWeapon(id, {0.5f, 0});
        return {hand, w};
    }
    /// Runs frames until the weapon is ready in the hand; false after `limit` real seconds.
    bool UntilReady(GameObject* w, double limit = 5) {
        for (int i = 0; i < int(limit * 60); ++i) {
            if (Control(w)->bReady && Control(w)->bPicked) return true;
            h.Step();
        }
        return false;
    }
    /// Drops the held weapon and runs until it has settled (its pick logic let go).
    void DropAndSettle(GameObject* w) {
        Control(w)->Drop();
        for (int i = 0; i < 600 && w->GetComponent<WeaponPick>()->picked; ++i) h.Step();
    }
};

TEST_F(GripTest, HandReadyAfterRealDelayGripsWithStifferJointThenUnblocksInGameTime) {
    for (float scale : {1.f, 0.5f}) {
        for (ClassChar side : {ClassChar::Player, ClassChar::Enemy}) {
            engine::Time::timeScale = scale;
            auto [hand, w] = HandAndWeapon(side);
            h.Step();
            EXPECT_EQ(hand.status()->bPicked, side == ClassChar::Enemy);  // an enemy hand counts busy until ready
            RunFrames(0.25);
            EXPECT_FALSE(Control(w)->bPicked) << "no grip before 0.3 s of real time";
            RunFrames(0.1);
            ASSERT_TRUE(Control(w)->bPicked) << scale;
            EXPECT_TRUE(hand.trigger->blocked);
            EXPECT_TRUE(hand.status()->bPicked);
            EXPECT_FLOAT_EQ(hand.joint->Frequency(), 12);
            EXPECT_EQ(w->tag, side == ClassChar::Player ? "WofP" : "WofE");
            EXPECT_EQ(w->transform()->Parent(), hand.limb->transform());

            // The drop settles; the hand is blocked with its joint back, then freed after its game-time delay.
            ASSERT_TRUE(UntilReady(w));
            DropAndSettle(w);
            w->transform()->SetPosition({40, 0});  // out of reach, so that the freed hand does not grip it again
            EXPECT_TRUE(hand.trigger->blocked);
            EXPECT_FLOAT_EQ(hand.joint->Frequency(), 3);
            const double wait = side == ClassChar::Player ? 2 : 4.5;
            RunFrames(wait / scale - 0.1);
            EXPECT_TRUE(hand.trigger->blocked) << scale;
            RunFrames(0.2);
            EXPECT_FALSE(hand.trigger->blocked) << scale;
            EXPECT_FALSE(hand.status()->bPicked);
            h.world().DestroyImmediate(hand.root);
            h.world().DestroyImmediate(w);
            h.world().DestroyImmediate(hand.arm->gameObject());
        }
    }
    engine::Time::timeScale = 1;
}

TEST_F(GripTest, PausedGameHoldsTheBlockAndTheTurn) {
    auto [hand, w] = HandAndWeapon(ClassChar::Enemy);
    RunFrames(0.4);  // the grip needs real time only
    ASSERT_TRUE(Control(w)->bPicked);
    engine::Time::timeScale = 0;
    RunFrames(2);
    EXPECT_FALSE(Control(w)->bReady) << "the turn into the hand runs in game time";
    engine::Time::timeScale = 1;
    RunFrames(0.7);
    EXPECT_FALSE(Control(w)->bReady);
    EXPECT_TRUE(UntilReady(w, 0.3));  // 0.9 s of game time after the grip
    EXPECT_EQ(w->transform()->LocalRotation(), 0);
    DropAndSettle(w);
    engine::Time::timeScale = 0;
    RunFrames(6);
    EXPECT_TRUE(hand.trigger->blocked);
    engine::Time::timeScale = 1;
}

TEST_F(GripTest, WearThresholdsByArmHitsAndSideEachWeaponItsOwn) {
    Manager({2, 2, 1});
    auto [player, wp] = HandAndWeapon(ClassChar::Player);
    RunFrames(0.4);
    ASSERT_TRUE(Control(wp)->bPicked);
    auto* c = Control(wp);
    EXPECT_EQ(c->dameCountDrop, (std::array<int, 3>{6, 5, 4}));
    struct Case {
        int armHits, count;
        bool drops;
    } cases[] = {{0, 11, false}, {1, 10, false}, {1, 12, true}, {2, 9, false}, {2, 10, true}, {3, 8, true}, {5, 7, false}};
    for (const Case& k : cases) {
        player.arm->iStrength = k.armHits;
        c->countDame = k.count;
        EXPECT_EQ(c->CheckDrop(), k.drops) << k.armHits << "/" << k.count;
        EXPECT_EQ(c->countDame, k.drops ? 0 : k.count);
    }
    // Enemy-held weapons copy the fight's thresholds; a threshold of 0 drops at the first count.
    MakeHand(ClassChar::Enemy, {20, 0});
    GameObject* we = MakeWeapon(WeaponID::W2, {20.5f, 0});
    RunFrames(0.4);
    ASSERT_TRUE(Control(we)->bPicked);
    EXPECT_EQ(Control(we)->dameCountDrop, (std::array<int, 3>{2, 2, 1}));
    WeaponManager::Instance->EnemyRatioDrop = {0, 0, 0};
    Control(we)->TakeRatioDrop();
    Control(we)->countDame = 1;
    EXPECT_TRUE(Control(we)->CheckDrop());
    // The player's pick of another weapon leaves the enemy's thresholds alone.
    EXPECT_EQ(c->dameCountDrop, (std::array<int, 3>{6, 5, 4}));
    EXPECT_EQ(WeaponManager::Instance->EnemyRatioDrop, (std::array<int, 3>{0, 0, 0}));
}

// A blocked strike wears a held weapon: 1 on an attack limb, 2 on a weapon held by the other side.
TEST_F(GripTest, AWeaponStruckByAWeaponWearsTwoWhereALimbWearsOne) {
    Manager({9, 9, 9});
    auto [player, wp] = HandAndWeapon(ClassChar::Player);
    ASSERT_TRUE(UntilReady(wp));
    Hand foe = MakeHand(ClassChar::Enemy, {20, 0});
    GameObject* we = MakeWeapon(WeaponID::W2, {20.5f, 0});
    ASSERT_TRUE(UntilReady(we));
    ASSERT_EQ(we->tag, "WofE");
    // An attack limb of the enemy: a body tagged "Attack".
    GameObject* fist = GameObject::Create("Fist", foe.root->transform());
    fist->tag = "Attack";
    auto* fistBody = fist->AddComponent<engine::Rigidbody2D>();
    fist->AddComponent<CacheCollision>();
    struct Case {
        const char* what;
        engine::Rigidbody2D* other;
        int wear;
    };
    for (const Case& k : {Case{"attack limb", fistBody, 1}, Case{"opposing weapon", we->GetComponent<engine::Rigidbody2D>(), 2}}) {
        auto* c = Control(wp);
        c->countDame = 0;
        c->cacheCollision->collisioned = false;
        engine::Collision2D hit;
        hit.rigidbody = k.other;
        hit.gameObject = k.other->gameObject();
        hit.transform = hit.gameObject->transform();
        c->OnCollisionEnter2D(hit);
        EXPECT_EQ(c->countDame, k.wear) << k.what;
        RunFrames(0.2);  // the contact lock clears
    }
}

TEST_F(GripTest, DropsClearTheHandsDropAndSwapsTouchOnlyAHeldWeapon) {
    auto [hand, w] = HandAndWeapon(ClassChar::Player);
    RunFrames(0.4);
    ASSERT_TRUE(Control(w)->bPicked);
    EXPECT_TRUE(bool(hand.status()->cbDrop));
    // Dropped while still turning: stops turning, counts as ready, dynamic, no damage.
    Control(w)->Drop();
    EXPECT_TRUE(Control(w)->bReady);
    EXPECT_EQ(w->GetComponent<engine::Rigidbody2D>()->BodyType(), engine::RigidbodyType2D::Dynamic);
    EXPECT_TRUE(w->GetComponent<CacheAttack>()->hited);
    EXPECT_EQ(w->tag, "Weapon");
    EXPECT_EQ(w->transform()->Parent(), nullptr);
    EXPECT_FALSE(bool(hand.status()->cbDrop)) << "a dropped weapon cannot be dropped again through the hand";
    // Another hand grips it; the first hand's swap then leaves it where it is, and still unblocks the hand.
    for (int i = 0; i < 200 && w->GetComponent<WeaponPick>()->picked; ++i) h.Step();
    Hand other = MakeHand(ClassChar::Enemy, {30, 0});
    w->transform()->SetPosition({30.5f, 0});
    RunFrames(0.4);
    ASSERT_TRUE(Control(w)->bPicked);
    ASSERT_EQ(w->transform()->Parent(), other.limb->transform());
    hand.status()->DropWeapon();
    EXPECT_TRUE(Control(w)->bPicked);
    EXPECT_FALSE(hand.trigger->blocked);
    EXPECT_FALSE(hand.status()->bPicked);
}

TEST_F(GripTest, BreakEndsPicksUntilANewWeaponStarts) {
    auto [hand, w] = HandAndWeapon(ClassChar::Enemy);
    ASSERT_TRUE(UntilReady(w));
    Marlok::EventDispatcher::Instance()->PostEvent(EventID::BreakWeapon);
    EXPECT_FALSE(Control(w)->bPicked);
    EXPECT_FALSE(WeaponData::bWeaponAvailaible);
    for (int i = 0; i < 600 && w->GetComponent<WeaponPick>()->picked; ++i) h.Step();
    auto* body = w->GetComponent<engine::Rigidbody2D>();
    body->SetGravityScale(0);
    body->SetVelocity({});
    w->transform()->SetPosition({10.5f, 0});
    MakeHand(ClassChar::Enemy, {10, 0});
    RunFrames(0.5);
    body->WakeUp();
    RunFrames(0.5);
    EXPECT_FALSE(Control(w)->bPicked) << "no grip after the break";
    MakeWeapon(WeaponID::W4, {40, 0});
    RunFrames(0.1);
    body->WakeUp();  // a resting pair reports no overlap
    EXPECT_TRUE(WeaponData::bWeaponAvailaible);
    RunFrames(0.2);
    EXPECT_TRUE(Control(w)->bPicked);
}

TEST_F(GripTest, PingsOnceAfterRealDelayThenEverySixGameSecondsAfterEachSettledDrop) {
    PingCount pings;
    auto* m = Manager();
    auto* spot = GameObject::Create("Spot");
    spot->transform()->SetPosition({50, 0});
    m->SpawnWeapon(spot->transform(), WeaponID::W1, false);
    m->SpawnWeapon(spot->transform(), WeaponID::W2, true);
    auto made = engine::FindObjectsOfType<AutoPingWeapon>();
    ASSERT_EQ(made.size(), 2u);
    GameObject* enemyWeapon = made[0]->gameObject();
    GameObject* playerWeapon = made[1]->gameObject();
    for (auto* w : {enemyWeapon, playerWeapon}) w->GetComponent<engine::Rigidbody2D>()->SetGravityScale(0);
    engine::Time::timeScale = 0.5f;
    RunFrames(0.55);
    EXPECT_EQ(pings.Of(enemyWeapon), 0);
    RunFrames(0.1);
    EXPECT_EQ(pings.Of(enemyWeapon), 1) << "0.6 s of real time, whatever the time scale";
    RunFrames(20);
    EXPECT_EQ(pings.Of(enemyWeapon), 1) << "no loop before a drop";
    EXPECT_EQ(pings.Of(playerWeapon), 0);
    engine::Time::timeScale = 1;

    // Three grips and drops: one loop runs, pinging 6 s of game time after the last settling.
    Hand hand = MakeHand(ClassChar::Enemy, enemyWeapon->transform()->Position());
    RunFrames(0.4);
    for (int cycle = 0; cycle < 3; ++cycle) {
        for (int i = 0; i < 120 && !Control(enemyWeapon)->bPicked; ++i) h.Step();
        ASSERT_TRUE(Control(enemyWeapon)->bPicked) << cycle;
        hand.trigger->UnFreezeNow();
        RunFrames(1);
        Control(enemyWeapon)->Drop();
        for (int i = 0; i < 600 && enemyWeapon->GetComponent<WeaponPick>()->picked; ++i) h.Step();
        hand.trigger->UnFreezeNow();
        enemyWeapon->transform()->SetPosition(hand.limb->transform()->Position());
    }
    h.world().DestroyImmediate(hand.root);
    enemyWeapon->transform()->SetPosition({80, 0});
    RunFrames(0.5);
    const int before = pings.Of(enemyWeapon);
    engine::Time::timeScale = 0.5f;
    RunFrames(10.5);  // 5.75 s of game time since the settling
    EXPECT_EQ(pings.Of(enemyWeapon), before);
    RunFrames(1);
    EXPECT_EQ(pings.Of(enemyWeapon), before + 1);
    RunFrames(12);
    EXPECT_EQ(pings.Of(enemyWeapon), before + 2) << "one loop, however many drops";
    engine::Time::timeScale = 1;
}
