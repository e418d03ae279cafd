// Damage of a hit from attack, the struck limb's hit count and defence; the weapon and trap formulas.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>

#include "game/fighters/hits/CacheDefence.h"
#include "game/fighters/hits/DamageUnit.h"
#include "game/fighters/seams/FightSeams.h"
#include "support/GameHarness.h"

using namespace game;

namespace {
// One hit as the limb handler resolves it: count the hit, then the damage.
int Hit(CacheDefence* limb, CriticalType type, float atk) { return DamageUnit::HitDamage(atk, limb->CRITICAL(type), limb->DEF); }
}  // namespace

TEST(DamageUnit, HitDamageByLimbAndHitCount) {
    testkit::GameHarness h;
    struct Case {
        BodyID limb;
        float atk, def;
        int hits[4];
    } cases[] = {
        {BodyID::Head, 100, 20, {80, 90, 100, 100}},
        {BodyID::BodyT, 100, 20, {35, 45, 55, 55}},
        {BodyID::BodyB, 100, 20, {35, 45, 55, 55}},
        {BodyID::ArmL, 100, 20, {15, 25, 35, 35}},
        {BodyID::FootR, 100, 20, {15, 25, 35, 35}},
        {BodyID::ArmR, 40, 20, {0, 0, 2, 2}},
        {BodyID::BodyT, 33, 3, {15, 18, 21, 21}},
        {BodyID::None, 100, 20, {0, 0, 0, 0}},
        // 65 % of 180 is exactly 117: a whole result must not be truncated to one less.
        {BodyID::BodyT, 180, 3, {96, 114, 132, 132}},
    };
    for (auto& c : cases) {
        auto* limb = engine::GameObject::Create(Name(c.limb))->AddComponent<CacheDefence>();
        limb->DEF = c.def;
        auto type = CriticalManager::criticalType(c.limb);
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(Hit(limb, type, c.atk), c.hits[i]) << Name(c.limb) << " ATK " << c.atk << " hit " << i + 1;
            // Every hit counts, a harmless one too, up to three; the weapon-side mirror follows.
            EXPECT_EQ(limb->Strength, std::min(i + 1, 3));
            ASSERT_TRUE(limb->status);
            EXPECT_EQ(limb->status->iStrength, limb->Strength);
        }
    }
}

TEST(DamageUnit, FormulasAndBonuses) {
    EXPECT_FLOAT_EQ(DamageUnit::DMG(40, 35, 20), -6);  // may be negative ...
    EXPECT_EQ(DamageUnit::HitDamage(40, 35, 20), 0);   // ... the health taken never is
    EXPECT_EQ(DamageUnit::HitDamage(std::numeric_limits<float>::quiet_NaN(), 100, 0), 0);
    EXPECT_EQ(DamageUnit::HitDamage(1e12f, 120, 0), INT_MAX);

    // A weapon's attack from its holder's, and a buff put on and taken off again.
    EXPECT_FLOAT_EQ(DamageUnit::WP_ATKBonus(50, 20), 60);
    EXPECT_FLOAT_EQ(DamageUnit::WP_ATKBonus(DamageUnit::WP_ATKBonus(100, 20), -20), 96);
    EXPECT_FLOAT_EQ(DamageUnit::WP_ATKBonus(80, 0), 80);
    EXPECT_FLOAT_EQ(DamageUnit::OBDMG(250, 12), 30);

    // The fight's bonus percents raise attack and defence alike; the next fight starts without them.
    {
        FightSeams fight;
        fight.ratioBonus_ATK = 10;
        fight.ratioBonus_DEF = 50;
        EXPECT_FLOAT_EQ(DamageUnit::DMG(100, 100, 20), 110 - 30);
    }
    EXPECT_FLOAT_EQ(DamageUnit::DMG(100, 100, 20), 80);
    FightSeams next;
    EXPECT_FLOAT_EQ(DamageUnit::DMG(100, 100, 20), 80);
}
