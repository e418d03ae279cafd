// The preference store and the save-game store: typed round trips, defaults, odd keys, persistence.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>

#include "StoreTestSupport.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/store/SaveGameStore.h"
#include "engine/store/SecurePrefs.h"
#include "support/Harness.h"

using namespace engine;
using nlohmann::json;

namespace {
// The explicit length of 10 covers "nul", the NUL byte and "inside" (3 + 1 + 6). Without it the
// string would end at the NUL and no longer show whether a store cuts values there. The bytes 0xff
// and 0xfe never occur in UTF-8.
const std::string kOddBytes = std::string("nul\0inside", 10) + "\xff\xfe not utf-8";
}  // namespace

TEST(PlayerPrefs, RoundTripsEveryTypeAndGivesDefaultsForMissingKeys) {
    testkit::Harness h;
    EXPECT_EQ(PlayerPrefs::GetInt("missing"), 0);
    EXPECT_EQ(PlayerPrefs::GetInt("missing", -7), -7);
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("missing", 2.5f), 2.5f);
    EXPECT_EQ(PlayerPrefs::GetString("missing", "dflt"), "dflt");
    EXPECT_FALSE(PlayerPrefs::HasKey("missing"));

    // Each pass overwrites the same key. The default of 42 is none of the stored values, so a lost
    // write reads as 42 and fails instead of passing by chance.
    for (int v : {0, 1, -1, INT_MAX, INT_MIN}) {
        PlayerPrefs::SetInt("i", v);
        EXPECT_EQ(PlayerPrefs::GetInt("i", 42), v);
    }
    // The extremes catch a lossy conversion: the smallest denormal would collapse to 0 and
    // infinity might not parse back. NaN could not be checked this way, since it never compares
    // equal to itself.
    for (float v : {0.f, 0.1f, -1234.5678f, std::numeric_limits<float>::max(), std::numeric_limits<float>::denorm_min(),
                    std::numeric_limits<float>::infinity()}) {
        PlayerPrefs::SetFloat("f", v);
        EXPECT_EQ(PlayerPrefs::GetFloat("f", 42.f), v);  // bit-exact, not approximately
    }
    // The empty string must come back as itself and not as "dflt": a stored empty value is
    // different from a missing key.
    for (const std::string& v :
         {std::string(), std::string("plain"), std::string("ünïcødé ✓ 漢字"), kOddBytes, std::string(100000, 'x')}) {
        PlayerPrefs::SetString("s", v);
        EXPECT_EQ(PlayerPrefs::GetString("s", "dflt"), v);
    }
    EXPECT_TRUE(PlayerPrefs::HasKey("s"));
}

// Reads do not convert between types: the text "5" is not parsed to 5, nor is the int 5 widened to
// 5.f. Every default here differs from the stored value, so a conversion would show.
TEST(PlayerPrefs, KeyStoredWithAnotherTypeReadsAsDefault) {
    testkit::Harness h;
    PlayerPrefs::SetInt("asInt", 5);
    PlayerPrefs::SetFloat("asFloat", 5.f);
    PlayerPrefs::SetString("asString", "5");
    EXPECT_EQ(PlayerPrefs::GetFloat("asInt", -1.f), -1.f);
    EXPECT_EQ(PlayerPrefs::GetString("asInt", "d"), "d");
    EXPECT_EQ(PlayerPrefs::GetInt("asFloat", -1), -1);
    EXPECT_EQ(PlayerPrefs::GetString("asFloat", "d"), "d");
    EXPECT_EQ(PlayerPrefs::GetInt("asString", -1), -1);
    EXPECT_EQ(PlayerPrefs::GetFloat("asString", -1.f), -1.f);
    // A new write of another type replaces the old value.
    PlayerPrefs::SetString("asInt", "now text");
    // The key holds one value with one type, so after the text write nothing of the int 5 is left
    // and the int read falls back to -1.
    EXPECT_EQ(PlayerPrefs::GetInt("asInt", -1), -1);
    EXPECT_EQ(PlayerPrefs::GetString("asInt"), "now text");
}

// The three stores share the key "a" with the values 1, 10 and 20. A delete that reached into
// another store would therefore be noticed by the reads at the end.
TEST(PlayerPrefs, DeleteKeyAndDeleteAllTouchOnlyPreferences) {
    testkit::Harness h;
    PlayerPrefs::SetInt("a", 1);
    PlayerPrefs::SetInt("b", 2);
    SaveGameStore::SetInt("a", 10);
    SecurePrefs::SetInt("a", 20);

    PlayerPrefs::DeleteKey("a");
    // Deleting a key that does not exist must pass quietly and leave "b" alone.
    PlayerPrefs::DeleteKey("never-there");
    EXPECT_FALSE(PlayerPrefs::HasKey("a"));
    EXPECT_EQ(PlayerPrefs::GetInt("a", -1), -1);
    EXPECT_EQ(PlayerPrefs::GetInt("b"), 2);

    PlayerPrefs::DeleteAll();
    PlayerPrefs::Save();
    EXPECT_FALSE(PlayerPrefs::HasKey("b"));
    EXPECT_EQ(SaveGameStore::GetInt("a"), 10);
    EXPECT_EQ(SecurePrefs::GetInt("a"), 20);
}

TEST(SaveGameStore, RoundTripsEveryTypeAndRejectsMismatchedReads) {
    testkit::Harness h;
    EXPECT_EQ(SaveGameStore::GetInt("none", 3), 3);
    EXPECT_TRUE(SaveGameStore::GetBool("none", true));
    EXPECT_EQ(SaveGameStore::GetString("none", "d"), "d");
    EXPECT_EQ(SaveGameStore::GetFloat("none", 1.5f), 1.5f);
    // With no default given, a missing document reads as JSON null.
    EXPECT_TRUE(SaveGameStore::GetJson("none").is_null());
    // The parentheses around the second argument are needed: the preprocessor does not treat
    // braces as grouping, so the comma inside them would split the macro's arguments.
    EXPECT_EQ(SaveGameStore::GetJson("none", json{{"d", 1}}), (json{{"d", 1}}));

    SaveGameStore::SetInt("int", INT_MIN);
    SaveGameStore::SetBool("yes", true);
    SaveGameStore::SetBool("no", false);
    SaveGameStore::SetString("str", kOddBytes);
    SaveGameStore::SetFloat("flt", -0.6666667f);
    // The null member "flags" has to survive as a member, because the whole document is compared
    // after the round trip.
    json doc = {{"heroes", {{{"id", 3}, {"level", 12}, {"name", "Zoë"}}}}, {"gold", 12500}, {"ratio", 0.25}, {"flags", nullptr}};
    SaveGameStore::SetJson("doc", doc);
    SaveGameStore::SetJson("scalar", 7);

    EXPECT_EQ(SaveGameStore::GetInt("int"), INT_MIN);
    EXPECT_TRUE(SaveGameStore::GetBool("yes"));
    // The default is the opposite of the stored value, so false can only come from the store.
    EXPECT_FALSE(SaveGameStore::GetBool("no", true));
    EXPECT_EQ(SaveGameStore::GetString("str"), kOddBytes);
    EXPECT_EQ(SaveGameStore::GetFloat("flt"), -0.6666667f);
    EXPECT_EQ(SaveGameStore::GetJson("doc"), doc);
    EXPECT_EQ(SaveGameStore::GetJson("scalar"), json(7));

    // Bools and ints are both integers underneath; each still reads only as its own type.
    EXPECT_EQ(SaveGameStore::GetInt("yes", -1), -1);
    // INT_MIN is not zero, so reading it as a bool by conversion would give true and fail here.
    EXPECT_FALSE(SaveGameStore::GetBool("int", false));
    EXPECT_EQ(SaveGameStore::GetString("doc", "d"), "d");
    EXPECT_TRUE(SaveGameStore::GetJson("str").is_null());
    EXPECT_EQ(SaveGameStore::GetFloat("int", 9.f), 9.f);

    // Strings that are not UTF-8 inside a document are replaced rather than failing the save.
    SaveGameStore::SetJson("badText", json{{"name", "\xff\xfe"}});
    // By default nlohmann's dump throws on bytes that are not UTF-8. Only the member's presence is
    // checked, so the replacement text itself is not fixed by this test.
    EXPECT_TRUE(SaveGameStore::GetJson("badText").contains("name"));

    SaveGameStore::DeleteKey("doc");
    EXPECT_FALSE(SaveGameStore::HasKey("doc"));
    EXPECT_TRUE(SaveGameStore::HasKey("yes"));
}

TEST(SaveGameStore, StoredJsonThatNoLongerParsesReadsAsDefault) {
    testkit::Harness h;
    SaveGameStore::SetJson("doc", json{{"a", 1}});
    storetest::RawDb raw(h.dataDir());
    // The new text lacks its closing brace. The row keeps its key and type, so the read gets as
    // far as parsing and fails there.
    ASSERT_TRUE(raw.Exec("UPDATE save_game SET value = '{\"a\": 1' WHERE key = 'doc'")) << raw.error;
    // Capturing starts after the edit, so the single message counted below comes from the read.
    storetest::LogCapture log;
    EXPECT_EQ(SaveGameStore::GetJson("doc", json("fallback")), json("fallback"));
    EXPECT_EQ(log.Count("\"doc\""), 1);
}

TEST(Stores, ValuesPersistAcrossRunsOfTheSameProfileInWalMode) {
    testkit::TempDir profile;
    engine::WorldConfig cfg;
    cfg.dataDir = profile.path;
    {
        // The inner scope ends the first run. The values read further down must then come from the
        // files in the profile, not from memory.
        testkit::Harness h(cfg);
        PlayerPrefs::SetInt("coins", 12500);
        PlayerPrefs::SetString("name", "Ragnar");
        SaveGameStore::SetJson("level", json{{"stage", 4}});
        SecurePrefs::SetFloat("gems", 3.5f);
    }
    {
        storetest::RawDb raw(profile.path);
        // SQLite records WAL mode in the database file itself, so a separate connection opened
        // after the run still sees it.
        EXPECT_EQ(raw.Scalar("PRAGMA journal_mode"), "wal");
    }
    testkit::Harness h(cfg);
    EXPECT_EQ(PlayerPrefs::GetInt("coins"), 12500);
    EXPECT_EQ(PlayerPrefs::GetString("name"), "Ragnar");
    EXPECT_EQ(SaveGameStore::GetJson("level"), (json{{"stage", 4}}));
    EXPECT_EQ(SecurePrefs::GetFloat("gems"), 3.5f);
}

TEST(Stores, KeysWithQuotesSqlUnicodeAndEmptyStringsAreJustKeys) {
    testkit::Harness h;
    // Keys pasted into SQL text would break a statement or drop a table. The pair "nul\0tail" and
    // "nul" must stay apart: a store that cut keys at the NUL would end with 13 rows instead of
    // 14.
    const std::vector<std::string> keys = {
        "",
        "plain",
        "it's",
        "\"double\"",
        "a;b;c",
        "'; DROP TABLE prefs; --",
        "'); DELETE FROM save_game; --",
        "Robert'); DROP TABLE secure_prefs;--",
        "player.Zoë.漢字.🥊",
        "%_*?[]\\",
        std::string("nul\0tail", 8),
        std::string("nul"),
        " spaced ",
        "\n\t",
    };
    // All writes come before the first read, so two keys that collide overwrite each other and
    // show up. Key 5, for example, holds 105, "save5" and 205 in the three stores.
    for (size_t i = 0; i < keys.size(); ++i) {
        PlayerPrefs::SetInt(keys[i], int(i) + 100);
        SaveGameStore::SetString(keys[i], "save" + std::to_string(i));
        SecurePrefs::SetInt(keys[i], int(i) + 200);
    }
    for (size_t i = 0; i < keys.size(); ++i) {
        // The trace gives the index because several keys print badly or not at all.
        SCOPED_TRACE("key #" + std::to_string(i));
        EXPECT_EQ(PlayerPrefs::GetInt(keys[i], -1), int(i) + 100);
        EXPECT_EQ(SaveGameStore::GetString(keys[i]), "save" + std::to_string(i));
        EXPECT_EQ(SecurePrefs::GetInt(keys[i], -1), int(i) + 200);
    }
    storetest::RawDb raw(h.dataDir());
    EXPECT_EQ(raw.Scalar("SELECT count(*) FROM prefs"), std::to_string(keys.size()));
    EXPECT_EQ(raw.Scalar("SELECT count(*) FROM save_game"), std::to_string(keys.size()));
    EXPECT_EQ(raw.Scalar("SELECT count(*) FROM secure_prefs"), std::to_string(keys.size()));

    for (auto& k : keys) PlayerPrefs::DeleteKey(k);
    EXPECT_EQ(raw.Scalar("SELECT count(*) FROM prefs"), "0");
    // Key 5 is the one that spells out DROP TABLE prefs. Its save-game value must outlive the
    // deletion of every preference.
    EXPECT_EQ(SaveGameStore::GetString(keys[5]), "save5");
}

TEST(Stores, WithoutAWorldReadsGiveDefaultsAndWritesAreDropped) {
    // A world left over from another test would accept the writes and make the checks below
    // meaningless.
    ASSERT_EQ(World::Current(), nullptr);
    // An earlier test may already have used up the once-only message, so it is re-armed before
    // counting.
    Log::ResetOnce();
    storetest::LogCapture log;
    PlayerPrefs::SetInt("k", 1);
    SaveGameStore::SetBool("k", true);
    SecurePrefs::SetString("k", "v");
    EXPECT_EQ(PlayerPrefs::GetInt("k", 9), 9);
    EXPECT_FALSE(SaveGameStore::GetBool("k"));
    EXPECT_EQ(SecurePrefs::GetString("k", "d"), "d");
    EXPECT_FALSE(PlayerPrefs::HasKey("k"));
    PlayerPrefs::DeleteAll();
    // Eight calls across three stores share one message.
    EXPECT_EQ(log.Count("no engine is running"), 1);
}

TEST(Stores, WithoutAProfileFolderValuesLiveInMemoryOnly) {
    storetest::LogCapture log;
    {
        World w;  // no data dir
        PlayerPrefs::SetInt("k", 5);
        SecurePrefs::SetInt("k", 6);
        EXPECT_EQ(PlayerPrefs::GetInt("k"), 5);
        EXPECT_EQ(SecurePrefs::GetInt("k"), 6);
        EXPECT_FALSE(World::Current()->GetSystem<StoreDatabase>().Persistent());
    }
    // Both stores wrote values, yet the warning is given once.
    EXPECT_EQ(log.Count("nothing persists"), 1);
    World w;
    // The 5 went away with the first world; the second one starts empty.
    EXPECT_EQ(PlayerPrefs::GetInt("k", -1), -1);
}
