// The arena pickups: the kind's deck, the wait for low health and the fight clock, the throw from the side, the
// pick rules and life of a pickup, the badges, the debug keys and the templates with the hero's sensor.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/combat/SlowmotionManager.h"
#include "game/combat/items/PropertisContact.h"
#include "game/combat/items/UIItem.h"
#include "game/combat/pickups/ItemManager.h"
#include "game/combat/pickups/PickupTemplates.h"
#include "game/fighters/body/FightLayers.h"
#include "game/fighters/body/FighterTemplate.h"
#include "game/fighters/seams/FightSeams.h"
#include "game/shell/core/EventDispatcher.h"
#include "game/shell/saved/GameData.h"
#include "support/GameHarness.h"

using namespace game;
using engine::GameObject;
using engine::Vec2;

namespace {

// An empty component: CallRegisterUpATK takes one along with the callback, and the attack boost
// here needs nothing more from its owner.
struct Limb : engine::Behaviour {};

// One fight per test case, built by the constructor with callbacks that log grants instead of
// changing a fighter. Clock, time scale and templates live outside the object, so the destructor
// puts them back for the next Arena in the same test.
struct Arena {
    testkit::GameHarness h;
    game::FightSeams seams;  // the fight the arena, the hub and the hand meet in
    PropertisContact* hub = nullptr;
    UIItem* badges = nullptr;
    ItemManager* m = nullptr;
    GameObject *wallLeft = nullptr, *wallRight = nullptr;
    // Every grant in the order it came, as a word and an amount cut to a whole number, such as
    // "speed -30" when a boost is taken back. The callbacks hold this Arena's address, so it must
    // stay where it was built.
    std::vector<std::string> granted;

    // beforeStart runs after the scene is laid out but before the ItemManager is built. Pre-fight
    // boosts have to be saved there, since the tests expect them to show right after the
    // constructor's single step.
    explicit Arena(engine::WorldConfig cfg = {}, std::function<void()> beforeStart = {}) : h(std::move(cfg)) {
        FightLayers::Setup();
        PickupTemplates::Register();
        SlowmotionManager::timer = 0;
        hub = GameObject::Create("PropertisContact")->AddComponent<PropertisContact>();
        hub->RegisterRestoreHealth([this](float p) { granted.push_back("health " + std::to_string(int(p))); });
        hub->RegisterActiveShield([this](float s) { granted.push_back("shield " + std::to_string(int(s))); });
        hub->RegisterUpSpeed([this](float p) { granted.push_back("speed " + std::to_string(int(p))); });
        HitHooks::CallRegisterUpATK(GameObject::Create("Hand")->AddComponent<Limb>(),
                                [this](float p) { granted.push_back("attack " + std::to_string(int(p))); });
        badges = GameObject::Create("Badges")->AddComponent<UIItem>();
        // Each badge starts hidden, so an IsShown that turns true comes from the code under test
        // and not from the set-up.
        for (auto* slot : {&badges->activeATK, &badges->activeDEF, &badges->activeHP, &badges->activeSPD}) {
            *slot = engine::Ref<GameObject>(GameObject::Create("Badge"));
            (*slot)->SetActive(false);
        }
        // The arena: a floor and two walls of "Ground", 13 units either side of the middle.
        int ground = engine::Layers::NameToLayer("Ground");
        // The position is the middle of the box: a wall at x = -14 that is 2 wide has its inner
        // face at -13, and the floor's top lies at -3.6 + 1 = -2.6.
        auto block = [&](const char* name, Vec2 at, Vec2 size) {
            auto* go = GameObject::Create(name);
            go->SetLayer(ground);
            go->transform()->SetPosition(at);
            go->AddComponent<engine::BoxCollider2D>()->SetSize(size);
            return go;
        };
        block("Floor", {0, -3.6f}, {30, 2});
        wallLeft = block("WallLeft", {-14, 3}, {2, 12});
        wallRight = block("WallRight", {14, 3}, {2, 12});
        if (beforeStart) beforeStart();
        m = ItemManager::Build({-15.5f, 8.5f}, wallLeft, wallRight, badges);
        h.Step();
    }
    ~Arena() {
        engine::Time::timeScale = 1;
        SlowmotionManager::timer = 0;
        PickupTemplates::Unregister();
    }
    // The order is health, shield, strength, speed. It differs from the deck's numbers, where
    // speed comes before strength. An index out of range throws.
    TemScript* Pickup(int index) { return m->listItemReady.at(index).get(); }
    // False before the first throw, when there is no tempScript, and false again once the thrown
    // pickup has gone inactive.
    bool Thrown() const { return m->tempScript && m->tempScript->gameObject()->activeSelf(); }
};

TEST(Pickups, DeckNumbersMapToKindsFourThreeTwoOne) {
    Arena f;
    // Numbers 0-3 are health, 4-6 shield, 7-8 speed and 9 strength.
    const TypeItem expected[10] = {TypeItem::HEALTH, TypeItem::HEALTH, TypeItem::HEALTH, TypeItem::HEALTH, TypeItem::SHIELD,
                                   TypeItem::SHIELD, TypeItem::SHIELD, TypeItem::SPEED,  TypeItem::SPEED,  TypeItem::STRENGTH};
    for (int n = 0; n < 10; ++n) EXPECT_EQ(f.m->KindOf(n), expected[n]) << n;
    // A whole deck, the start's draw included, gives each kind its share; an empty deck keeps the last kind.
    std::map<TypeItem, int> drawn{{f.m->typeNext, 1}};
    for (int i = 0; i < 9; ++i) {
        f.m->RamdomTypeItem();
        ++drawn[f.m->typeNext];
    }
    // Exact counts can be expected from a random order because a drawn number does not return to
    // the deck.
    EXPECT_EQ(drawn, (std::map<TypeItem, int>{
                         {TypeItem::HEALTH, 4}, {TypeItem::SHIELD, 3}, {TypeItem::STRENGTH, 1}, {TypeItem::SPEED, 2}}));
    TypeItem last = f.m->typeNext;
    // The eleventh draw finds the deck empty and must leave both the kind and its spawn index as
    // they were.
    f.m->RamdomTypeItem();
    EXPECT_EQ(f.m->typeNext, last);
    const std::map<TypeItem, int> index{
        {TypeItem::HEALTH, 0}, {TypeItem::SHIELD, 1}, {TypeItem::STRENGTH, 2}, {TypeItem::SPEED, 3}};
    EXPECT_EQ(f.m->indexItemSpawn, index.at(last));
}

TEST(Pickups, ThrownOnceTheClockPassesThirtyAfterHealthRunsLow) {
    struct Case {
        const char* name;
        double clockAtLow;  // < 0: health never runs low
        double thrownAt;    // the clock when the throw comes; < 0: never
    };
    // The clock must be past 30, not at it, so low health at 12 s waits until 31. At 50 s the
    // limit is long past and the throw comes within that same second.
    for (const Case c : {Case{"low at 12 s", 12, 31}, Case{"low at 50 s", 50, 50}, Case{"never low", -1, -1}}) {
        SCOPED_TRACE(c.name);
        Arena f;
        if (c.clockAtLow >= 0) {
            SlowmotionManager::timer = c.clockAtLow;
            PostEvent(EventID::HealthLower);
            PostEvent(EventID::HealthLower);  // handled once
        }
        double thrownAt = -1;
        // Starts at the moment health runs low, or at 0 when it never does, and gives up after 60
        // with thrownAt still -1.
        for (double clock = std::max(c.clockAtLow, 0.0); clock <= 60 && thrownAt < 0; ++clock) {
            SlowmotionManager::timer = clock;  // the clock counts whole seconds
            // One frame per clock value would be too few: the check succeeds in one frame and the
            // throw follows in the next, so it would be booked under a later second.
            for (int frame = 0; frame < 3 && thrownAt < 0; ++frame) {
                f.h.Step();
                if (f.Thrown()) thrownAt = clock;
            }
        }
        EXPECT_EQ(thrownAt, c.thrownAt);
    }
}

TEST(Pickups, ThrowComesTheFrameAfterTheClockCheckSucceeds) {
    Arena f;
    SlowmotionManager::timer = 30;
    PostEvent(EventID::HealthLower);
    // Ten frames at exactly 30 show that the limit itself is not enough, however long the wait.
    f.h.Step(10);
    EXPECT_FALSE(f.Thrown());
    SlowmotionManager::timer = 31;
    f.h.Step();  // the check succeeds
    EXPECT_FALSE(f.Thrown());
    f.h.Step();
    EXPECT_TRUE(f.Thrown());
}

TEST(Pickups, ThrowFromEitherSide) {
    for (bool left : {false, true}) {
        SCOPED_TRACE(left ? "from the left" : "from the right");
        Arena f;
        f.m->bLeft = left;
        f.m->Throw();
        // The direction of flight, not the side: a throw from the left goes right, so dir is 1 and
        // the start x is -15.5.
        float dir = left ? 1.f : -1.f;
        EXPECT_EQ(f.m->direction, int(dir));
        EXPECT_FLOAT_EQ(f.m->lastStart().x, -15.5f * dir);
        float drop = 8.5f - f.m->lastStart().y;
        // The height is lowered by a whole number from 1 to 9, which puts the start between y =
        // 7.5 and y = -0.5. Comparing exactly is fine, as floats hold these halves without
        // rounding.
        EXPECT_EQ(drop, std::round(drop));
        EXPECT_GE(drop, 1);
        EXPECT_LE(drop, 9);
        EXPECT_EQ(f.m->lastForce(), (Vec2{10000 * dir, 2500}));
        // The side it comes from is open until it first touches something.
        EXPECT_EQ(f.wallLeft->activeSelf(), !left);
        EXPECT_EQ(f.wallRight->activeSelf(), left);
        f.h.AdvanceSeconds(2);
        EXPECT_TRUE(f.wallLeft->activeSelf() && f.wallRight->activeSelf());
        float x = f.m->tempScript->transform()->Position().x;
        EXPECT_LT(std::abs(x), 13);  // it flew into the arena
    }
}

TEST(Pickups, OnlyThePlayerLayerPicksAndThePickupLivesFiveSecondsAfterItsFirstContact) {
    // At half speed the same five seconds must be counted in game time, which takes twice as many
    // frames.
    for (float scale : {1.f, 0.5f}) {
        SCOPED_TRACE(scale);
        Arena f;
        engine::Time::timeScale = scale;
        auto* pickup = f.Pickup(1);  // the shield
        EXPECT_EQ(pickup->typeItem, TypeItem::SHIELD);
        std::vector<TypeItem> picked;
        int contacts = 0;
        double firstContact = 0;
        pickup->AddForce(
            {}, {0, -2},
            [&] {
                ++contacts;
                firstContact = engine::Time::time;
            },
            [&](TypeItem k) { picked.push_back(k); });
        f.h.Step(30);  // it falls on the floor
        // It may rest on the floor for many frames, yet only the first touch is reported. That
        // touch also starts the five seconds.
        EXPECT_EQ(contacts, 1);
        // An enemy's limb touches it: no pick.
        auto* enemy = GameObject::Create("EnemyHand");
        enemy->SetLayer(engine::Layers::NameToLayer("Body"));
        enemy->transform()->SetPosition(pickup->transform()->Position() + Vec2{0.6f, 0});
        // Kinematic, so the limb stays where it is put and does not fall away before the check.
        enemy->AddComponent<engine::Rigidbody2D>()->SetBodyType(engine::RigidbodyType2D::Kinematic);
        enemy->AddComponent<engine::CircleCollider2D>()->SetRadius(0.3f);
        f.h.Step(5);
        EXPECT_TRUE(picked.empty());
        // Removed before the sensor appears, so that the pick below can only come from the sensor.
        engine::Destroy(enemy);
        // The hero's sensor does.
        auto* sensor = GameObject::Create("PickupSensor");
        sensor->SetLayer(engine::Layers::NameToLayer("Player"));
        sensor->transform()->SetPosition(pickup->transform()->Position());
        sensor->AddComponent<engine::Rigidbody2D>()->SetBodyType(engine::RigidbodyType2D::Kinematic);
        auto* trigger = sensor->AddComponent<engine::CircleCollider2D>();
        trigger->SetIsTrigger(true);
        trigger->SetRadius(1);
        f.h.Step(3);
        // Three frames of overlap still give a single pick.
        EXPECT_EQ(picked, std::vector<TypeItem>{TypeItem::SHIELD});
        EXPECT_TRUE(pickup->bPicked);
        // Picking hides only the picture. The object itself stays active until its life runs out.
        EXPECT_FALSE(pickup->_renderer->activeSelf());
        EXPECT_TRUE(pickup->gameObject()->activeSelf());
        // Steps until the game clock, not a number of frames, has passed s seconds since the first
        // contact. The calls at 4.95 and 5.05 close in on the five seconds from both sides.
        auto gameSecondsSinceContact = [&](double s) {
            while (engine::Time::time < firstContact + s) f.h.Step();
        };
        gameSecondsSinceContact(4.95);
        EXPECT_TRUE(pickup->gameObject()->activeSelf());
        gameSecondsSinceContact(5.05);
        EXPECT_FALSE(pickup->gameObject()->activeSelf());
        // The sensor has covered the pickup all this while, and it was still picked only once.
        EXPECT_EQ(picked.size(), 1u);
    }
}

// Calls the manager's pick handler directly, without a throw or a contact. Health and shield are
// granted once; speed and strength are granted and later taken back by the same amount.
TEST(Pickups, PickedKindsGrantThroughTheHubAndBadgesFollowTheBoosts) {
    struct Case {
        const char* name;
        TypeItem kind;
        bool preFightAttack;
        std::vector<std::string> grants;
        bool attackBadgeAfter;
    };
    const Case cases[] = {
        {"health", TypeItem::HEALTH, false, {"health 30"}, false},
        {"shield", TypeItem::SHIELD, false, {"shield 5"}, false},
        {"speed", TypeItem::SPEED, false, {"speed 30", "speed -30"}, false},
        {"strength", TypeItem::STRENGTH, false, {"attack 20", "attack -20"}, false},
        {"strength with the pre-fight attack boost", TypeItem::STRENGTH, true, {"attack 20", "attack -20"}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Arena f({}, [&] { GameData::SetBeforeUP(UPGRADE_TYPE::ATK, c.preFightAttack ? 1 : 0); });
        EXPECT_EQ(f.badges->IsShown(1), c.preFightAttack);
        f.m->OnAcviteItem(c.kind);
        if (c.kind == TypeItem::STRENGTH) {
            EXPECT_TRUE(f.badges->IsShown(1));
        }
        if (c.kind == TypeItem::SPEED) {
            EXPECT_TRUE(f.badges->IsShown(4));
        }
        // Long enough for a speed or strength boost to have ended, so the log holds its negative
        // entry too.
        f.h.AdvanceSeconds(15.1);
        EXPECT_EQ(f.granted, c.grants);
        // The end of a picked strength boost must not hide a badge that the pre-fight attack boost
        // still needs.
        EXPECT_EQ(f.badges->IsShown(1), c.attackBadgeAfter);
        EXPECT_FALSE(f.badges->IsShown(4));
    }
}

TEST(Pickups, EachPreFightBoostShowsItsBadgeFromTheStart) {
    struct Case {
        UPGRADE_TYPE boost;
        int badge;
    };
    for (const Case& c :
         {Case{UPGRADE_TYPE::ATK, 1}, Case{UPGRADE_TYPE::DEF, 2}, Case{UPGRADE_TYPE::HP, 3}, Case{UPGRADE_TYPE::SPEED, 4}}) {
        SCOPED_TRACE(Name(c.boost));
        Arena f({}, [&] { GameData::SetBeforeUP(c.boost, 1); });
        // Checking all four badges also shows that a boost saved in an earlier pass does not reach
        // the next Arena.
        for (int badge = 1; badge <= 4; ++badge) EXPECT_EQ(f.badges->IsShown(badge), badge == c.badge) << badge;
        // bUPs covers only attack and speed, the two boosts a pickup can also give; with DEF or HP
        // both entries stay false.
        EXPECT_EQ(f.m->bUPs[0], c.boost == UPGRADE_TYPE::ATK);
        EXPECT_EQ(f.m->bUPs[1], c.boost == UPGRADE_TYPE::SPEED);
    }
    Arena none;
    for (int badge = 1; badge <= 4; ++badge) EXPECT_FALSE(none.badges->IsShown(badge)) << badge;
    none.badges->Active(UPGRADE_TYPE::None);  // not a stat: nothing shows
    for (int badge = 1; badge <= 4; ++badge) EXPECT_FALSE(none.badges->IsShown(badge)) << badge;
}

TEST(Pickups, DebugKeysOnlyWithTheFlag) {
    for (bool flag : {false, true}) {
        SCOPED_TRACE(flag);
        engine::WorldConfig cfg;
        cfg.debugKeys = flag;
        Arena f(cfg);
        size_t deck = f.m->listID.size();
        engine::Input::PressKey("R");
        f.h.Step(3);
        // With the flag, R draws one card, so the deck is shorter by one; without it the key
        // leaves the deck alone.
        EXPECT_EQ(f.m->listID.size(), flag ? deck - 1 : deck);
        engine::Input::PressKey("J");  // nothing before the first throw
        f.h.Step(3);
        EXPECT_FALSE(f.m->tempScript);
        f.m->Throw();
        // About two seconds, enough for the first throw to touch something and close its wall.
        // Otherwise the open wall checked below could be left over from that throw.
        f.h.Step(120);
        engine::Input::PressKey("J");
        f.h.Step(2);
        EXPECT_EQ(f.wallRight->activeSelf(), !flag);  // thrown again from the right: that wall opens
    }
}

TEST(Pickups, TemplatesAndTheHerosSensor) {
    Arena f;
    const TypeItem kinds[4] = {TypeItem::HEALTH, TypeItem::SHIELD, TypeItem::STRENGTH, TypeItem::SPEED};
    for (int i = 0; i < 4; ++i) {
        auto* p = f.Pickup(i);
        ASSERT_TRUE(p) << i;
        EXPECT_EQ(p->typeItem, kinds[i]);
        EXPECT_FALSE(p->gameObject()->activeSelf());
        // Until it is thrown, a pickup waits inactive and kinematic, so physics does not move it.
        EXPECT_TRUE(p->rg2d->IsKinematic());
        EXPECT_EQ(p->iLayer, engine::Layers::NameToLayer("Player"));
        EXPECT_FLOAT_EQ(p->liveDuration, 5);
    }
    FighterTemplate::RegisterTemplates();
    std::map<ClassChar, float> torsoInertia;
    for (ClassChar side : {ClassChar::Player, ClassChar::Enemy}) {
        auto* fighter = FighterTemplate::Build(CharacterID::C1, side);
        ASSERT_TRUE(fighter);
        // The argument true takes in inactive children as well, so a part that is switched off is
        // still found.
        for (auto* rb : fighter->GetComponentsInChildren<engine::Rigidbody2D>(true))
            if (rb->gameObject()->name == "BodyT") torsoInertia[side] = rb->Inertia();
        engine::Transform* sensor = nullptr;
        for (auto* c : fighter->GetComponentsInChildren<engine::CircleCollider2D>(true))
            if (c->gameObject()->name == "PickupSensor") sensor = c->transform();
        // Only the hero can pick, so the enemy must be built without a sensor.
        if (side == ClassChar::Enemy) {
            EXPECT_FALSE(sensor);
            continue;
        }
        ASSERT_TRUE(sensor);
        EXPECT_EQ(sensor->gameObject()->layer(), engine::Layers::NameToLayer("Player"));
        EXPECT_TRUE(sensor->gameObject()->GetComponent<engine::CircleCollider2D>()->IsTrigger());
    }
    // Without this check a missing "BodyT" could go unnoticed: operator[] would add a 0 for each
    // side, and the two zeros would compare equal.
    ASSERT_EQ(torsoInertia.size(), 2u);
    EXPECT_FLOAT_EQ(torsoInertia[ClassChar::Player], torsoInertia[ClassChar::Enemy]);  // the sensor weighs nothing
}

}  // namespace
