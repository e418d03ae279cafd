// The limb tables of the damage model: critical type and hit-log words of every body part, and the critical percents.
#include <gtest/gtest.h>

#include "game/fighters/hits/CriticalManager.h"

using namespace game;

// Both tests walk a table of expected values and compare each row with the static lookups of
// CriticalManager, so no fighter or harness is needed. The first table is keyed by limb and the
// second by critical type, the value that links them: a limb gives a type, and the type with a hit
// level gives a percent. A failure prints the limb or type, since one loop serves every row.
TEST(CriticalManager, EveryLimbsTypeAndWords) {
    // Feet share both words with None yet are of type HL, so the words alone can't tell them apart
    // and the type is checked separately.
    struct Case {
        BodyID id;
        CriticalType type;
        const char* defence;
        const char* attack;
    } cases[] = {
        {BodyID::None, CriticalType::None, "SUPER", "BOUNCE"}, {BodyID::Head, CriticalType::Head, "HEAD", "GORE"},
        {BodyID::BodyT, CriticalType::Body, "BODY", "BOUNCE"}, {BodyID::ArmR, CriticalType::HL, "ARM", "BOUNCE"},
        {BodyID::ArmL, CriticalType::HL, "ARM", "BOUNCE"},     {BodyID::HandR, CriticalType::HL, "HAND", "PUNCH"},
        {BodyID::HandL, CriticalType::HL, "HAND", "PUNCH"},    {BodyID::BodyB, CriticalType::Body, "BODY", "BOUNCE"},
        {BodyID::LegTR, CriticalType::HL, "LEG", "BOUNCE"},    {BodyID::LegTL, CriticalType::HL, "LEG", "BOUNCE"},
        {BodyID::LegR, CriticalType::HL, "LEG", "KICK"},       {BodyID::LegL, CriticalType::HL, "LEG", "KICK"},
        {BodyID::FootR, CriticalType::HL, "SUPER", "BOUNCE"},  {BodyID::FootL, CriticalType::HL, "SUPER", "BOUNCE"},
    };
    for (auto& c : cases) {
        EXPECT_EQ(CriticalManager::criticalType(c.id), c.type) << Name(c.id);
        EXPECT_EQ(CriticalManager::Defence_NamePartBody(c.id), c.defence) << Name(c.id);
        EXPECT_EQ(CriticalManager::ATTACK_NamePartBody(c.id), c.attack) << Name(c.id);
    }
    // The hit log reads defender word, space, attacker word.
    EXPECT_EQ(CriticalManager::Defence_NamePartBody(BodyID::Head) + " " + CriticalManager::ATTACK_NamePartBody(BodyID::HandL),
              "HEAD PUNCH");
}

TEST(CriticalManager, PercentsByHitCount) {
    struct Case {
        CriticalType type;
        // Percents for levels 0, 1 and 2: the level counts from 0, so a first hit on the head
        // reads 100 and a third 120.
        float first, second, third;
    } cases[] = {{CriticalType::Head, 100, 110, 120},
                 {CriticalType::Body, 55, 65, 75},
                 {CriticalType::HL, 35, 45, 55},
                 {CriticalType::None, 0, 0, 0}};
    for (auto& c : cases) {
        EXPECT_EQ(CriticalManager::Critical(c.type, 0), c.first) << Name(c.type);
        EXPECT_EQ(CriticalManager::Critical(c.type, 1), c.second) << Name(c.type);
        EXPECT_EQ(CriticalManager::Critical(c.type, 2), c.third) << Name(c.type);
        // Levels outside the table stay on its ends instead of reading past it.
        EXPECT_EQ(CriticalManager::Critical(c.type, 7), c.third) << Name(c.type);
        // For Head, level 7 gives 120 as level 2 does, and level -1 gives 100 as level 0 does.
        EXPECT_EQ(CriticalManager::Critical(c.type, -1), c.first) << Name(c.type);
    }
}
