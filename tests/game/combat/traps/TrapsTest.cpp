// Traps: the trap table (only its Normal entries count), the fifteen trap sets and their checks on bad kinds,
// a set built with its rates from the table, and the counter that puts traps in every third campaign fight.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "game/combat/traps/ObjectManager.h"
#include "game/combat/traps/ThornScript.h"
#include "game/combat/traps/TrapMotion.h"
#include "game/combat/traps/TrapSets.h"
#include "game/combat/traps/TrapStart.h"
#include "game/fight/MainScene.h"
#include "game/fighters/ai/TriggerObjectCache.h"
#include "game/fighters/hits/ObjectHit.h"
#include "game/shell/core/EventDispatcher.h"
#include "game/shell/core/TaskUtil.h"
#include "support/GameHarness.h"
#include "support/LogCapture.h"

using namespace game;
using nlohmann::json;

namespace {

TEST(TrapTable, EveryKindHasAPositiveNormalRateAndOnlyNormalIsRead) {
    testkit::GameHarness h;
    auto table = engine::Resources::Load<ObjectConfig>(ObjectConfig::kPath);
    ASSERT_TRUE(table);
    ASSERT_EQ(table->list.size(), size_t(kTrapKinds));
    for (int k = 1; k <= kTrapKinds; ++k) {
        auto info = table->Normal(ObjectID(k));
        ASSERT_TRUE(info) << k;
        EXPECT_GT(info->damageRate, 0) << k;
        EXPECT_LT(info->damageRate, 50) << k;
        EXPECT_FLOAT_EQ(info->damageRate, table->list[size_t(k - 1)].listInfo[0].damageRate);
    }
    auto* go = engine::GameObject::Create("ObjectManager");
    auto* manager = go->AddComponent<ObjectManager>();
    EXPECT_EQ(ObjectManager::Instance(), manager);
    EXPECT_FLOAT_EQ(manager->GetInfo(ObjectID::Luoicua).damageRate, table->list[0].listInfo[0].damageRate);
    testkit::LogCapture log;
    EXPECT_FLOAT_EQ(manager->GetInfo(ObjectID::None).damageRate, 0);
    EXPECT_FLOAT_EQ(manager->GetInfo(ObjectID(13)).damageRate, 0);
    EXPECT_TRUE(log.Has("no row for trap kind 13"));
}

TEST(TrapTable, BadEntriesAreLoggedAndKeepSafeValues) {
    testkit::GameHarness h;
    testkit::LogCapture log;
    ObjectConfig c;
    from_json(json::parse(R"({"list": [
        {"listInfo": [{"damageRate": -5}, {"damageRate": 9}, {}, {}]},
        {"listInfo": [{"damageRate": "ten"}]},
        {"nothing": 1}
    ]})"),
              c);
    ASSERT_EQ(c.list.size(), 3u);
    EXPECT_FLOAT_EQ(c.list[0].listInfo[0].damageRate, 0);  // below 0 counts as 0
    EXPECT_FLOAT_EQ(c.list[0].listInfo[1].damageRate, 9);
    EXPECT_FLOAT_EQ(c.list[0].listInfo[0].durationLife, 2);
    EXPECT_FLOAT_EQ(c.list[1].listInfo[0].damageRate, 0);
    EXPECT_TRUE(log.Has("kind 2 mode 1: \"damageRate\" is not a number"));
    EXPECT_TRUE(log.Has("kind 3 has no \"listInfo\""));
    EXPECT_TRUE(log.Has("3 trap kinds, the game has 12"));
    ObjectConfig empty;
    from_json(json::parse("[1, 2]"), empty);
    EXPECT_TRUE(empty.list.empty());
    EXPECT_FALSE(empty.Normal(ObjectID::Lua));
}

TEST(TrapSetsData, FifteenSetsOfKnownKindsAndBadKindsAreRefused) {
    testkit::GameHarness h;
    for (int i = 1; i <= TrapSets::kSets; ++i) {
        auto traps = TrapSets::Load(i);
        EXPECT_FALSE(traps.empty()) << i;
        bool zone = false;
        for (auto& t : traps) {
            EXPECT_GE(int(t.kind), 1);
            EXPECT_LE(int(t.kind), kTrapKinds);
            zone = zone || t.zone > 0;
        }
        EXPECT_TRUE(zone) << "set " << i << " gives enemies nothing to fly from";
    }
    testkit::LogCapture log;
    auto table = json::parse(R"({"sets": [{"traps": [
        {"kind": 0}, {"kind": 13}, {"kind": 2.5}, {"kind": "1"}, {"shape": "circle"}, {"kind": 12, "shape": "circle", "radius": 0.4},
        {"kind": 3, "shape": 1}
    ]}]})");
    auto traps = TrapSets::Parse(table, 1);
    ASSERT_EQ(traps.size(), 2u);  // a shape that is not a name leaves the default box
    EXPECT_FALSE(traps[1].circle);
    EXPECT_EQ(traps[0].kind, ObjectID::Tinhcaulua);
    EXPECT_TRUE(traps[0].circle);
    EXPECT_EQ(log.Count("must be a whole number from 1 to 12"), 5);
    EXPECT_TRUE(TrapSets::Parse(table, 2).empty());
    EXPECT_TRUE(log.Has("no set 2"));
}

TEST(TrapSetsBuild, ASetCarriesRatesFromTheTableZonesAndMotion) {
    testkit::GameHarness h;
    TrapSets::RegisterTemplates();
    engine::GameObject::Create("ObjectManager")->AddComponent<ObjectManager>();
    auto* set = engine::Instantiate(std::string(TrapSets::kTemplatePrefix) + "2", nullptr, engine::Vec2{});
    ASSERT_TRUE(set);
    h.Step(2);
    // Behind the closed doors the traps stand switched off: no motion, no hurt, no danger zone.
    EXPECT_TRUE(set->GetComponentsInChildren<ThornScript>().empty());
    PostEvent(EventID::OpenDoor);
    h.Step(2);
    auto thorns = set->GetComponentsInChildren<ThornScript>();
    ASSERT_EQ(thorns.size(), 2u);
    for (auto* t : thorns) {
        EXPECT_TRUE(t->gameObject()->CompareTag(ObjectHit::kTrapTag));
        EXPECT_FLOAT_EQ(t->cacheObject->rateDamage, ObjectManager::Instance()->GetInfo(t->objectID).damageRate);
    }
    auto zones = set->GetComponentsInChildren<TriggerObjectCache>();
    ASSERT_EQ(zones.size(), 2u);
    for (auto* z : zones) {
        EXPECT_FLOAT_EQ(z->rangeAvoid, TriggerObjectCache::kZoneRange);
        EXPECT_TRUE(z->gameObject()->CompareTag("TriggerObject"));
    }
    // The first saw rides its rail from (-7, 4), 2.5 up and down every 4 s: a quarter period later it is at the top.
    auto* saw = thorns[0]->GetComponent<TrapMotion>();
    EXPECT_NEAR(saw->SwingAt(1).y, 2.5f, 1e-4f);
    h.AdvanceSeconds(1 - 2 / 60.0);
    EXPECT_NEAR(saw->transform()->Position().x, -7, 0.01f);
    EXPECT_NEAR(saw->transform()->Position().y, 6.5f, 0.05f);
}

TEST(TrapCounter, EveryThirdFightPlacesOneSetAndStartsCountingAgain) {
    testkit::GameHarness h;
    TrapSets::RegisterTemplates();
    engine::Random::InitState(7);
    std::vector<int> counts;
    std::vector<bool> placed;
    for (int fight = 0; fight < 7; ++fight) {
        auto* set = TrapSets::CreateTrapp();
        placed.push_back(set != nullptr);
        counts.push_back(TaskUtil::GetInt(TrapSets::kCountKey));
        if (set) {
            EXPECT_EQ(set->transform()->Position(), engine::Vec2{});
            EXPECT_TRUE(set->GetComponent<ObjectContainer>());
            engine::Destroy(set);
        }
    }
    EXPECT_EQ(counts, (std::vector<int>{1, 2, 0, 1, 2, 0, 1}));
    EXPECT_EQ(placed, (std::vector<bool>{false, false, true, false, false, true, false}));
}

// Fighters wait for the doors at their spawn points: no trap of any set reaches one, wherever its swing or spin
// takes it. A fighter there stands 1.5 either side of the point, from the floor up to 5 above it.
TEST(TrapSetsData, NoTrapEverReachesASpawnPoint) {
    testkit::GameHarness h;
    const float spawns[] = {MainScene::kPlayerStart.x, MainScene::kEnemyStart.x, MainScene::kEnemyFar.x,
                            -MainScene::kEnemyFar.x};
    const float bottom = MainScene::kFloorTop, top = MainScene::kFloorTop + 5;
    for (int set = 1; set <= TrapSets::kSets; ++set) {
        auto traps = TrapSets::Load(set);
        ASSERT_FALSE(traps.empty()) << set;
        for (size_t i = 0; i < traps.size(); ++i) {
            const TrapDef& d = traps[i];
            // The trap's half extent in any turn it takes, then the box its centre sweeps.
            const float ex = d.circle ? d.radius
                             : d.spin != 0 || d.angle != 0 ? std::hypot(d.size.x, d.size.y) / 2
                                                           : d.size.x / 2;
            const float ey = d.circle ? d.radius : d.spin != 0 || d.angle != 0 ? ex : d.size.y / 2;
            const float reachX = d.period > 0 ? std::fabs(d.swing.x) : 0, reachY = d.period > 0 ? std::fabs(d.swing.y) : 0;
            const float x0 = d.at.x - reachX - ex, x1 = d.at.x + reachX + ex;
            const float y0 = d.at.y - reachY - ey, y1 = d.at.y + reachY + ey;
            for (float sx : spawns) {
                const bool overlaps = x0 < sx + 1.5f && x1 > sx - 1.5f && y0 < top && y1 > bottom;
                EXPECT_FALSE(overlaps) << "set " << set << " trap " << i + 1 << " reaches the spawn point at x " << sx;
            }
        }
    }
}

// A trap's phase shifts its swing along its period: phase p at time t stands where phase 0 stands at t + p * period.
TEST(TrapMotionSwing, ThePhaseShiftsTheSwing) {
    testkit::GameHarness h;
    auto* go = engine::GameObject::Create("Trap");
    auto* m = go->AddComponent<TrapMotion>();
    m->swing = {4, -2};
    m->period = 2;
    struct Case {
        float phase, t;
        engine::Vec2 expect;
    };
    for (const Case& c : {Case{0, 0, {0, 0}}, Case{0.25f, 0, {4, -2}}, Case{0.5f, 0, {0, 0}}, Case{0.75f, 0, {-4, 2}},
                          Case{0.25f, 0.5f, {0, 0}}, Case{0.5f, 0.5f, {-4, 2}}}) {
        m->phase = c.phase;
        engine::Vec2 at = m->SwingAt(c.t);
        EXPECT_NEAR(at.x, c.expect.x, 1e-4f) << c.phase << " " << c.t;
        EXPECT_NEAR(at.y, c.expect.y, 1e-4f) << c.phase << " " << c.t;
    }
    // Two traps a half period apart stand mirrored at every moment.
    for (float t : {0.1f, 0.7f, 1.3f}) {
        m->phase = 0;
        engine::Vec2 a = m->SwingAt(t);
        m->phase = 0.5f;
        engine::Vec2 b = m->SwingAt(t);
        EXPECT_NEAR(a.x, -b.x, 1e-4f);
        EXPECT_NEAR(a.y, -b.y, 1e-4f);
    }
}

// Over many seeded campaign runs every one of the fifteen sets is placed, each whole with its own traps, and
// each comes to life with the doors.
TEST(TrapCounter, EverySetIsPlacedOverManySeededFights) {
    testkit::GameHarness h;
    TrapSets::RegisterTemplates();
    engine::GameObject::Create("ObjectManager")->AddComponent<ObjectManager>();
    std::map<int, int> placed;
    for (uint32_t seed = 1; seed <= 120; ++seed) {
        engine::Random::InitState(seed);
        for (int fight = 0; fight < 3; ++fight) {
            auto* set = TrapSets::CreateTrapp();
            if (!set) continue;
            const int index = std::stoi(set->name.substr(std::string("Trapps").size()));
            ++placed[index];
            ASSERT_TRUE(set->GetComponent<TrapStart>());
            EXPECT_FALSE(set->GetComponent<TrapStart>()->started);
            EXPECT_EQ(set->transform()->ChildCount(), int(TrapSets::Load(index).size())) << index;
            engine::Destroy(set);
        }
    }
    EXPECT_EQ(placed.size(), size_t(TrapSets::kSets));
    for (int i = 1; i <= TrapSets::kSets; ++i) EXPECT_GE(placed[i], 2) << "set " << i;
}

}  // namespace
