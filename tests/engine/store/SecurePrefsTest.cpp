// The tamper-resistant store: values survive runs, and any value not signed by this profile's key for this
// key reads as the default, logged once, without leaking the secret or the value.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "StoreTestSupport.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/store/SecurePrefs.h"
#include "engine/store/StoreKey.h"
#include "support/Harness.h"

using namespace engine;

namespace {
// The final log search looks for this exact text, so it has to be something no ordinary message
// would contain.
const std::string kSecret = "s3cret-receipt-token";

// The profile folder belongs to the fixture and outlives each Harness. A test can end a run,
// change the files on disk and start another run on the same folder. GoogleTest builds a new
// fixture for each test, so profiles are not shared between tests.
class SecurePrefsTest : public ::testing::Test {
protected:
    engine::WorldConfig Config() const {
        engine::WorldConfig cfg;
        cfg.dataDir = profile.path;
        return cfg;
    }
    std::string KeyFile() const { return profile.path + "/" + StoreKey::kFileName; }
    testkit::TempDir profile;
};
}  // namespace

TEST_F(SecurePrefsTest, RoundTripsAcrossRunsWithAPrivateGeneratedKey) {
    // The capture is opened before the first run and spans both, so the searches at the end cover
    // the creation of the key as well as its reading.
    storetest::LogCapture log;
    {
        testkit::Harness h(Config());
        EXPECT_EQ(SecurePrefs::GetInt("gems", -1), -1);
        EXPECT_FALSE(SecurePrefs::HasKey("gems"));
        SecurePrefs::SetInt("gems", -42);
        SecurePrefs::SetFloat("ratio", 0.6666667f);
        SecurePrefs::SetString("receipt", kSecret);
        SecurePrefs::Save();
    }
    std::string keyText = storetest::ReadFile(KeyFile());
    ASSERT_EQ(keyText.size(), 65u);  // 32 random bytes in hex, then a newline
    struct stat st {};
    ASSERT_EQ(stat(KeyFile().c_str(), &st), 0);
    // The mask drops the file type bits and leaves the permissions: read and write for the owner,
    // nothing for others.
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    testkit::Harness h(Config());
    EXPECT_EQ(SecurePrefs::GetInt("gems"), -42);
    EXPECT_EQ(SecurePrefs::GetFloat("ratio"), 0.6666667f);
    EXPECT_EQ(SecurePrefs::GetString("receipt"), kSecret);
    EXPECT_TRUE(SecurePrefs::HasKey("receipt"));
    EXPECT_EQ(SecurePrefs::GetString("gems", "d"), "d");  // stored as an int
    EXPECT_EQ(storetest::ReadFile(KeyFile()), keyText);   // read back, not regenerated
    SecurePrefs::DeleteKey("gems");
    EXPECT_FALSE(SecurePrefs::HasKey("gems"));
    SecurePrefs::DeleteAll();
    EXPECT_FALSE(SecurePrefs::HasKey("receipt"));

    // Taking 64 characters leaves out the newline. With it, a key logged in the middle of a line
    // would be missed.
    EXPECT_EQ(log.Text().find(keyText.substr(0, 64)), std::string::npos);
    EXPECT_EQ(log.Text().find(kSecret), std::string::npos);
}

TEST_F(SecurePrefsTest, RowsChangedBehindTheStoresBackReadAsDefaultAndLogOnce) {
    struct Case {
        const char* what;
        const char* sql;
    } cases[] = {
        {"value edited", "UPDATE secure_prefs SET value = '999999' WHERE key = 'gems'"},
        {"type edited", "UPDATE secure_prefs SET type = 'string' WHERE key = 'gems'"},
        {"mac edited", "UPDATE secure_prefs SET mac = zeroblob(32) WHERE key = 'gems'"},
        {"mac truncated", "UPDATE secure_prefs SET mac = substr(mac, 1, 16) WHERE key = 'gems'"},
        {"mac stored as text", "UPDATE secure_prefs SET mac = hex(mac) WHERE key = 'gems'"},
        {"mac emptied", "UPDATE secure_prefs SET mac = x'' WHERE key = 'gems'"},
    };
    // All passes use the same profile. Setting "gems" at the start gives it a validly signed row
    // again, so each edit is judged by itself.
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        testkit::Harness h(Config());
        SecurePrefs::SetInt("gems", 50);
        SecurePrefs::SetInt("coins", 7);
        storetest::RawDb raw(profile.path);
        ASSERT_TRUE(raw.Exec(c.sql)) << raw.error;

        storetest::LogCapture log;
        EXPECT_EQ(SecurePrefs::GetInt("gems", -1), -1);
        // After the "type edited" case the row claims to be a string, so this is the read whose
        // type matches. Only a signature that also covers the type can turn it down.
        EXPECT_EQ(SecurePrefs::GetString("gems", "d"), "d");
        EXPECT_FALSE(SecurePrefs::HasKey("gems"));
        EXPECT_EQ(SecurePrefs::GetInt("coins"), 7);  // the untouched row still verifies
        // Three calls met the bad row, but it is reported once.
        EXPECT_EQ(log.Count("integrity check"), 1);
        // This matters for the "value edited" case: the rejected value must not be repeated in the
        // log.
        EXPECT_EQ(log.Text().find("999999"), std::string::npos);

        // A fresh write signs the value again.
        SecurePrefs::SetInt("gems", 51);
        EXPECT_EQ(SecurePrefs::GetInt("gems"), 51);
    }
}

// Type, value and mac are copied together, so the signature is genuine, but for "gems". The copies
// fail only because the signature also covers the key name. Otherwise "gems.cheap" would read 5000
// instead of the default -1.
TEST_F(SecurePrefsTest, ValueCopiedFromAnotherKeyReadsAsDefault) {
    testkit::Harness h(Config());
    SecurePrefs::SetInt("gems", 5000);
    SecurePrefs::SetInt("gems.cheap", 1);
    storetest::RawDb raw(profile.path);
    ASSERT_TRUE(
        raw.Exec("UPDATE secure_prefs SET (type, value, mac) = (SELECT type, value, mac FROM secure_prefs "
                 "WHERE key = 'gems') WHERE key = 'gems.cheap'"))
        << raw.error;
    // The same copy goes into a key the store never wrote, so a new row is checked as strictly as
    // an overwritten one.
    ASSERT_TRUE(raw.Exec("INSERT INTO secure_prefs SELECT 'gems.new', type, value, mac FROM secure_prefs WHERE key = 'gems'"))
        << raw.error;
    EXPECT_EQ(SecurePrefs::GetInt("gems.cheap", -1), -1);
    EXPECT_EQ(SecurePrefs::GetInt("gems.new", -1), -1);
    EXPECT_EQ(SecurePrefs::GetInt("gems"), 5000);
}

TEST_F(SecurePrefsTest, AProfileStartedWithAnotherStoreKeyReadsOldValuesAsDefault) {
    testkit::TempDir assets;
    // Each call rewrites the defaults file in the assets folder, so it has to be made right before
    // the Harness that should see that key.
    auto withKey = [&](const std::string& key) {
        storetest::WriteDefaults(assets.path, {{"store", {{"key", key}}}});
        auto cfg = Config();
        cfg.assetsDir = assets.path;
        return cfg;
    };
    {
        testkit::Harness h(withKey("alpha-key"));
        SecurePrefs::SetString("s", "from alpha");
    }
    EXPECT_FALSE(std::filesystem::exists(KeyFile()));  // a key from the settings is never copied to the profile
    {
        testkit::Harness h(withKey("alpha-key"));
        EXPECT_EQ(SecurePrefs::GetString("s"), "from alpha");
    }
    {
        testkit::Harness h(withKey("beta-key"));
        // The row signed under the first key is still in the database; it just does not verify
        // under this one.
        EXPECT_EQ(SecurePrefs::GetString("s", "d"), "d");
    }
    {
        testkit::Harness h(withKey(""));  // no key set: one is generated for the profile
        EXPECT_EQ(SecurePrefs::GetString("s", "d"), "d");
        // This replaces the old row with one signed by the generated key, which the step after the
        // key file's removal needs.
        SecurePrefs::SetString("s", "from generated");
    }
    // A lost key file gives a new key: the old values no longer verify.
    std::filesystem::remove(KeyFile());
    {
        testkit::Harness h(Config());
        EXPECT_EQ(SecurePrefs::GetString("s", "d"), "d");
        SecurePrefs::SetString("s", "from generated");
        EXPECT_EQ(SecurePrefs::GetString("s"), "from generated");
    }
    EXPECT_EQ(storetest::ReadFile(KeyFile()).size(), 65u);
}

// One run stores 500 under a good key. Each case then spoils the key file, plays a run that writes
// and deletes, puts the good key back and expects 500 again. The run with the spoiled key must
// therefore leave the signed rows on disk untouched.
TEST_F(SecurePrefsTest, AKeyThatCannotBeReadIsNeverReplacedAndItsValuesAreLeftAlone) {
    {
        testkit::Harness h(Config());
        SecurePrefs::SetInt("COIN", 500);
    }
    const std::string good = storetest::ReadFile(KeyFile());
    struct Case {
        const char* what;
        std::function<void()> spoil;
    } cases[] = {
        {"not hex at all", [&] { storetest::WriteFile(KeyFile(), "not hex at all"); }},
        {"a short file", [&] { storetest::WriteFile(KeyFile(), good.substr(0, 10)); }},
        {"a symbolic link to the real key",
         [&] {
             // The link leads to the correct key, so it can only be turned down for being a link,
             // not for its contents.
             storetest::WriteFile(KeyFile() + ".real", good);
             std::filesystem::remove(KeyFile());
             std::filesystem::create_symlink(KeyFile() + ".real", KeyFile());
         }},
        {"a folder",
         [&] {
             std::filesystem::remove(KeyFile());
             std::filesystem::create_directory(KeyFile());
         }},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.spoil();
        // symlink_status looks at the entry itself without following a link. The flag keeps the
        // folder case away from reads that need a file.
        const bool folder = std::filesystem::is_directory(std::filesystem::symlink_status(KeyFile()));
        const std::string spoiled = folder ? "" : storetest::ReadFile(KeyFile());
        {
            storetest::LogCapture log;
            // The capture exists before the Harness, so messages logged while the run starts are
            // caught too.
            testkit::Harness h(Config());
            EXPECT_EQ(SecurePrefs::GetInt("COIN", -1), -1);
            EXPECT_TRUE(SecurePrefs::SetInt("COIN", 1));  // kept in memory for this run only
            EXPECT_EQ(SecurePrefs::GetInt("COIN", -1), 1);
            // This clears the values held in memory for the run. The 500 on disk must outlast it,
            // as the last check of the loop confirms.
            SecurePrefs::DeleteAll();
            EXPECT_EQ(SecurePrefs::GetInt("COIN", -1), -1);
            EXPECT_TRUE(log.Has("store key file")) << log.Text();
            EXPECT_TRUE(log.Has("not saved")) << log.Text();
        }
        // The key is left as found, no new key appears, and with the key back the value is there.
        if (!folder) {
            EXPECT_EQ(storetest::ReadFile(KeyFile()), spoiled);
        }
        // The unusable key must not be renamed out of the way either.
        EXPECT_TRUE(storetest::FilesStartingWith(profile.path, "store.key.bad-").empty());
        // remove_all copes with a file, a folder or a link, and deletes a link rather than its
        // target. If the link stayed, the write below would go through it and the key file would
        // still be a link.
        std::filesystem::remove_all(KeyFile());
        // The ".real" file exists only after the link case; removing a missing file just returns
        // false.
        std::filesystem::remove(KeyFile() + ".real");
        storetest::WriteFile(KeyFile(), good);
        chmod(KeyFile().c_str(), 0600);
        testkit::Harness h(Config());
        EXPECT_EQ(SecurePrefs::GetInt("COIN"), 500);
    }
}

TEST_F(SecurePrefsTest, KeyFileWithLooseModeIsTightened) {
    {
        testkit::Harness h(Config());
        SecurePrefs::SetInt("x", 1);
    }
    ASSERT_EQ(chmod(KeyFile().c_str(), 0644), 0);
    testkit::Harness h(Config());
    // The value still verifies, so the key with the loose mode was used and not replaced by a new
    // one.
    EXPECT_EQ(SecurePrefs::GetInt("x"), 1);
    struct stat st {};
    ASSERT_EQ(stat(KeyFile().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST_F(SecurePrefsTest, WithoutAUsableKeyValuesWrittenLiveInMemoryForTheRun) {
    // The set-up is held as a function so that files are created when the case runs, not when the
    // table is built.
    struct Case {
        const char* what;
        std::function<std::string()> profile;  // the --data-dir of the run
        bool plainSaved;                       // the plain values still have their database
    } cases[] = {
        {"a data folder that is a file",
         [&] {
             storetest::WriteFile(profile.path + "/plain", "x");
             // Nothing can be created beneath a regular file, so this run has neither a key file
             // nor a database, and the plain values are lost as well.
             return profile.path + "/plain";
         },
         false},
        {"a garbage key in a new folder",
         [&] {
             std::filesystem::create_directory(profile.path + "/fresh");
             // Here only the key is unusable. The folder itself can be written, so the preferences
             // are saved while the secure values are not.
             storetest::WriteFile(profile.path + "/fresh/" + StoreKey::kFileName, "garbage");
             return profile.path + "/fresh";
         },
         true},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        engine::WorldConfig cfg;
        // The function is called once and both runs share its result, so the second run meets what
        // the first one left behind.
        cfg.dataDir = c.profile();
        {
            storetest::LogCapture log;
            testkit::Harness h(cfg);
            EXPECT_EQ(SecurePrefs::GetInt("LevelPlay", 1), 1);
            EXPECT_TRUE(SecurePrefs::SetInt("LevelPlay", 7));
            EXPECT_TRUE(SecurePrefs::SetString("name", "Neo"));
            EXPECT_EQ(SecurePrefs::GetInt("LevelPlay", 1), 7);  // two requests in a row read the same
            EXPECT_EQ(SecurePrefs::GetInt("LevelPlay", 1), 7);
            EXPECT_TRUE(SecurePrefs::HasKey("name"));
            SecurePrefs::DeleteKey("name");
            EXPECT_FALSE(SecurePrefs::HasKey("name"));
            EXPECT_TRUE(log.Has("live in memory")) << log.Text();
            PlayerPrefs::SetInt("OnMusic", 0);  // the plain values play on too
            EXPECT_EQ(PlayerPrefs::GetInt("OnMusic", 1), 0);
        }
        testkit::Harness h(cfg);  // the next run starts from the defaults again
        EXPECT_EQ(SecurePrefs::GetInt("LevelPlay", 1), 1);
        // The first run stored 0 and the default is 1. The case with a database gives 0 and the
        // one without gives 1.
        EXPECT_EQ(PlayerPrefs::GetInt("OnMusic", 1), c.plainSaved ? 0 : 1);
    }
}

// The test goes through five runs: values saved under the old key, a new key with the old values
// set aside, the new key again, the old key restored, and a last run showing that the restore is
// not repeated.
TEST_F(SecurePrefsTest, ValuesOfADeletedKeyAreKeptAsideAndComeBackWithTheKey) {
    {
        testkit::Harness h(Config());
        SecurePrefs::SetInt("COIN", 12500);
        SecurePrefs::SetString("LevelPlay", "14");
    }
    const std::string oldKey = storetest::ReadFile(KeyFile());
    std::filesystem::remove(KeyFile());
    std::string aside;
    {
        storetest::LogCapture log;
        testkit::Harness h(Config());
        EXPECT_EQ(SecurePrefs::GetInt("COIN", -1), -1);
        SecurePrefs::SetInt("COIN", 300);  // the new start is signed with the new key
        auto files = storetest::FilesStartingWith(profile.path, "secure-values.unverified-");
        // Both old values share one file. The assertion stops the test here because the next line
        // takes the first entry.
        ASSERT_EQ(files.size(), 1u);
        aside = files[0];
        EXPECT_TRUE(log.Has(aside)) << "the log names the file";
        EXPECT_TRUE(log.Has("To restore them")) << log.Text();
        // The message explains how to restore the values but must not print the key.
        EXPECT_EQ(log.Text().find(oldKey.substr(0, 64)), std::string::npos);
        struct stat st {};
        ASSERT_EQ(stat(aside.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0600u);
    }
    {
        testkit::Harness h(Config());  // the new key: the kept file stays as it is
        EXPECT_EQ(SecurePrefs::GetInt("COIN"), 300);
        EXPECT_TRUE(std::filesystem::exists(aside));
    }
    storetest::WriteFile(KeyFile(), oldKey);  // the player puts the old key back
    chmod(KeyFile().c_str(), 0600);
    {
        testkit::Harness h(Config());
        // The restored 12500 takes the place of the 300 that was written under the new key.
        EXPECT_EQ(SecurePrefs::GetInt("COIN"), 12500);
        EXPECT_EQ(SecurePrefs::GetString("LevelPlay"), "14");
        EXPECT_FALSE(std::filesystem::exists(aside));  // read back once
    }
    {
        testkit::Harness h(Config());
        // This write is what exposes a second restore: reading the kept file again would bring
        // back 12500.
        SecurePrefs::SetInt("COIN", 12600);
    }
    testkit::Harness again(Config());
    EXPECT_EQ(SecurePrefs::GetInt("COIN"), 12600) << "a restored file is not read a second time";
}

TEST_F(SecurePrefsTest, ARowTheKeyCannotCheckIsKeptAsideBeforeAWriteReplacesIt) {
    testkit::Harness h(Config());
    SecurePrefs::SetInt("gems", 50);
    storetest::RawDb raw(profile.path);
    ASSERT_TRUE(raw.Exec("UPDATE secure_prefs SET value = '999' WHERE key = 'gems'")) << raw.error;
    // No read comes between the edit and this write, so the write itself has to notice that the
    // old row does not verify.
    SecurePrefs::SetInt("gems", 51);
    EXPECT_EQ(SecurePrefs::GetInt("gems"), 51);
    auto files = storetest::FilesStartingWith(profile.path, "secure-values.unverified-");
    ASSERT_EQ(files.size(), 1u);
    // The file holds the edited value in double quotes, so the content that was overwritten can
    // still be found.
    EXPECT_NE(storetest::ReadFile(files[0]).find("\"999\""), std::string::npos);
}
