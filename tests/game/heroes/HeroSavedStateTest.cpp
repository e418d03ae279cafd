// The saved hero state: defaults, the stored key texts and stores, unlock counting, the prize pick and names.
#include <gtest/gtest.h>

#include <regex>

#include "engine/store/PlayerPrefs.h"
#include "engine/store/SecurePrefs.h"
#include "game/shell/saved/CharacterData.h"
#include "game/shell/saved/GameData.h"
#include "support/GameHarness.h"
#include "support/SavedKeys.h"

using namespace game;

TEST(HeroSavedState, FreshProfile) {
    testkit::GameHarness h;
    EXPECT_EQ(CharacterData::CurrentCharacterID(), "C1");
    // With nothing unlocked the pick is C2, returned as the bare number without the letter.
    EXPECT_EQ(CharacterData::Smarthink(), "2");
    for (int n = 1; n <= 15; ++n) {
        auto id = CharacterID(n);
        EXPECT_FALSE(CharacterData::GetCharacterUnlock(id));
        for (auto ut : {UPGRADE_TYPE::ATK, UPGRADE_TYPE::DEF, UPGRADE_TYPE::HP, UPGRADE_TYPE::SPEED})
            EXPECT_EQ(CharacterData::CharacterLevel(id, ut), 0);
        EXPECT_FALSE(CharacterData::GetCharacterUnlockTry(Name(id)));
        EXPECT_EQ(CharacterData::GetTime_CharacterUnlockTry(Name(id)), "");
        // This counter is addressed by an index from 0, unlike the calls above, which take the
        // hero's id or name.
        EXPECT_EQ(CharacterData::GetValueUnlock(n - 1), 0);
    }
    CharacterData::SetCurrentCharacterID("C7");
    EXPECT_EQ(CharacterData::CurrentCharacterID(), "C7");
}

TEST(HeroSavedState, KeysAreTheStoredTextsInTheirStores) {
    testkit::GameHarness h;
    CharacterData::SetCharacterUnlock("C2");
    // This write uses the enum form and the next one the name form; the reads at the end swap
    // them, which shows that both reach the same key.
    CharacterData::UpgradeCharacterLevel(CharacterID::C3, UPGRADE_TYPE::SPEED, 4);
    CharacterData::UpgradeCharacterLevel("C3", UPGRADE_TYPE::ATK, 2);
    CharacterData::SetCharacterLevel("C4", 6);
    CharacterData::SetCharacterUnlockTry("C5", true);
    CharacterData::SetTime_CharacterUnlockTry("C5", "9:5:7");
    CharacterData::SetCharacterAvailaibleUnlock("C9", true);
    CharacterData::SetCharacterCheck("C12", true);
    CharacterData::SetValueUnlock(7, 3);
    CharacterData::SetCurrentCharacterID("C6");

    // These texts are what existing saves are found by, so their uneven underscores and the
    // spelling Availaible must stay. Changing one would make the value already stored under it
    // read as unset.
    const char* plain[] = {"CharacterUnlock_C2",    "CharacterLevel_C3_SPEED",     "CharacterLevel_C3_ATK",
                           "CharacterUnlockTry_C5", "CharacterAvailaibleUnlockC9", "CurrentCharacterID"};
    const char* secure[] = {"CharacterLevel_LevelC4", "GetTime_CharacterUnlockTryC5", "GetCharacterCheckC12", "GetValueUnlock7"};
    auto keys = testkit::SavedKeys(h.dataDir());
    for (const char* k : plain) {
        EXPECT_TRUE(keys.count(k)) << k;
        EXPECT_TRUE(engine::PlayerPrefs::HasKey(k)) << k;
        // A key must be missing from the other store as well, so moving a value between the two
        // stores fails here even if its getter still works.
        EXPECT_FALSE(engine::SecurePrefs::HasKey(k)) << k;
    }
    for (const char* k : secure) {
        EXPECT_TRUE(keys.count(k)) << k;
        EXPECT_TRUE(engine::SecurePrefs::HasKey(k)) << k;
        EXPECT_FALSE(engine::PlayerPrefs::HasKey(k)) << k;
    }
    // No call above sets this count directly; it is written as part of unlocking C2.
    EXPECT_TRUE(keys.count("CountHeroUnlock"));
    // The key is built from the enum name SPEED, not from the short label SPD shown on screen.
    EXPECT_EQ(keys.count("CharacterLevel_C3_SPD"), 0u);
    // Name and id forms address the same keys; values read back.
    EXPECT_EQ(CharacterData::CharacterLevel("C3", UPGRADE_TYPE::SPEED), 4);
    EXPECT_EQ(CharacterData::CharacterLevel(CharacterID::C3, UPGRADE_TYPE::ATK), 2);
    EXPECT_TRUE(CharacterData::GetCharacterUnlock(CharacterID::C2));
    EXPECT_EQ(CharacterData::GetCharacterLevel("C4"), 6);
    EXPECT_TRUE(CharacterData::GetCharacterUnlockTry("C5"));
    EXPECT_EQ(CharacterData::GetTime_CharacterUnlockTry("C5"), "9:5:7");
    EXPECT_TRUE(CharacterData::GetCharacterAvailaibleUnlock("C9"));
    EXPECT_TRUE(CharacterData::GetCharacterCheck("C12"));
    EXPECT_EQ(CharacterData::GetValueUnlock(7), 3);
}

TEST(HeroSavedState, DayLongTrialStoresTheTimeOfDay) {
    testkit::GameHarness h;
    CharacterData::TryCharacter24H("C8");
    EXPECT_TRUE(CharacterData::GetCharacterUnlockTry("C8"));
    std::string t = CharacterData::GetTime_CharacterUnlockTry("C8");
    // The test does not choose the moment stored, so only its form is checked: hours 0 to 23,
    // minutes and seconds 0 to 59, without leading zeros. For example 9:5:7 matches and 09:05:07
    // does not.
    EXPECT_TRUE(std::regex_match(t, std::regex("(1?[0-9]|2[0-3]):[1-5]?[0-9]:[1-5]?[0-9]"))) << t;
    CharacterData::SetCharacterUnlockTry("C8", false);
    EXPECT_FALSE(CharacterData::GetCharacterUnlockTry("C8"));
}

TEST(HeroSavedState, UnlockCountsAndReportsEachHeroOnce) {
    testkit::GameHarness h;
    std::vector<std::string> events;
    // The hook is reached through the class and outlives this test, while the lambda refers to the
    // local vector. It must be cleared before that vector goes out of scope.
    CharacterData::postAnalyticsEvent = [&](const std::string& e) { events.push_back(e); };
    CharacterData::SetCharacterUnlock("C4");
    CharacterData::SetCharacterUnlock("C4");
    CharacterData::SetCharacterUnlock(CharacterID::C5);
    CharacterData::SetCharacterUnlock(CharacterID::C4);
    CharacterData::SetCharacterUnlock("C16");
    CharacterData::SetCharacterUnlock(CharacterID::None);
    CharacterData::postAnalyticsEvent = nullptr;
    // Only the first unlock of C4 by name posts an event. C5, unlocked through its id, is counted
    // but not posted; the repeats of C4, the unknown C16 and None change nothing.
    EXPECT_EQ(events, std::vector<std::string>{"UnlockCharacter_C4"});
    EXPECT_EQ(GameData::CountHeroUnlock(), 2);
    EXPECT_TRUE(CharacterData::GetCharacterUnlock("C5"));
    CharacterData::SetCharacterUnlock("C6");  // no receiver: logged only
    EXPECT_EQ(GameData::CountHeroUnlock(), 3);
}

// The search runs upward from C2, so a gap at the start wins: owning 3, 4 and 5 gives 2. With all
// ten owned it stays on 11, and owning C1 or C12 to C15 has no influence.
TEST(HeroSavedState, SmarthinkPicksTheFirstMissingOfC2ToC11) {
    struct {
        std::vector<int> owned;
        const char* want;
    } cases[] = {
        {{2, 3}, "4"},
        {{3, 4, 5}, "2"},
        {{2, 3, 4, 5, 6, 7, 8, 9, 10}, "11"},
        {{2, 3, 4, 5, 6, 7, 8, 9, 10, 11}, "11"},
        {{1, 12, 13, 14, 15}, "2"},
    };
    for (auto& c : cases) {
        // A new harness for each case keeps the heroes unlocked by the previous row from affecting
        // this one.
        testkit::GameHarness h;
        for (int n : c.owned) CharacterData::SetCharacterUnlock(CharacterID(n));
        EXPECT_EQ(CharacterData::Smarthink(), c.want);
    }
}

TEST(HeroSavedState, HeroNamesByIndex) {
    struct {
        int index;
        // The index is one below the hero number, so 0 is C1 and -1 lands on None. Anything
        // outside -1 to 14 gives an empty text.
        const char* want;
    } cases[] = {{0, "C1"}, {4, "C5"}, {14, "C15"}, {-1, "None"}, {15, ""}, {-2, ""}, {1000, ""}};
    for (auto& c : cases) EXPECT_EQ(CharacterData::IcharIDToString(c.index), c.want) << c.index;
    // The round trip starts at 0, which is None, so None is a name that parses; the lookups below
    // show that case matters and that names end at C15.
    for (int n = 0; n <= 15; ++n) EXPECT_EQ(CharacterIDFromName(Name(CharacterID(n))), CharacterID(n));
    EXPECT_FALSE(CharacterIDFromName("c1"));
    EXPECT_FALSE(CharacterIDFromName("C16"));
    EXPECT_STREQ(Name(WeaponID::W17), "W17");
    EXPECT_STREQ(Name(BodyID::FootL), "FootL");
    EXPECT_STREQ(Name(BodyID::LegTR), "LegTR");
    EXPECT_STREQ(Name(ClassChar::Enemy), "Enemy");
    EXPECT_STREQ(Name(TYPE_UNLOCK::ShareTwitter), "ShareTwitter");
    EXPECT_STREQ(Name(TYPE_CHAR::Rogue), "Rogue");
}
