// The tamper-resistant store: values survive runs, and any value not signed by this profile's key for this
// key reads as the default, logged once, without leaking the secret or the value.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "StoreTestSupport.h"
#include "engine/store/SecurePrefs.h"
#include "engine/store/StoreKey.h"
#include "support/Harness.h"

using namespace engine;

namespace {
const std::string kSecret = "s3cret-receipt-token";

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
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        testkit::Harness h(Config());
        SecurePrefs::SetInt("gems", 50);
        SecurePrefs::SetInt("coins", 7);
        storetest::RawDb raw(profile.path);
        ASSERT_TRUE(raw.Exec(c.sql)) << raw.error;

        storetest::LogCapture log;
        EXPECT_EQ(SecurePrefs::GetInt("gems", -1), -1);
        EXPECT_EQ(SecurePrefs::GetString("gems", "d"), "d");
        EXPECT_FALSE(SecurePrefs::HasKey("gems"));
        EXPECT_EQ(SecurePrefs::GetInt("coins"), 7);  // the untouched row still verifies
        EXPECT_EQ(log.Count("integrity check"), 1);
        EXPECT_EQ(log.Text().find("999999"), std::string::npos);

        // A fresh write signs the value again.
        SecurePrefs::SetInt("gems", 51);
        EXPECT_EQ(SecurePrefs::GetInt("gems"), 51);
    }
}

TEST_F(SecurePrefsTest, ValueCopiedFromAnotherKeyReadsAsDefault) {
    testkit::Harness h(Config());
    SecurePrefs::SetInt("gems", 5000);
    SecurePrefs::SetInt("gems.cheap", 1);
    storetest::RawDb raw(profile.path);
    ASSERT_TRUE(
        raw.Exec("UPDATE secure_prefs SET (type, value, mac) = (SELECT type, value, mac FROM secure_prefs "
                 "WHERE key = 'gems') WHERE key = 'gems.cheap'"))
        << raw.error;
    ASSERT_TRUE(raw.Exec("INSERT INTO secure_prefs SELECT 'gems.new', type, value, mac FROM secure_prefs WHERE key = 'gems'"))
        << raw.error;
    EXPECT_EQ(SecurePrefs::GetInt("gems.cheap", -1), -1);
    EXPECT_EQ(SecurePrefs::GetInt("gems.new", -1), -1);
    EXPECT_EQ(SecurePrefs::GetInt("gems"), 5000);
}

TEST_F(SecurePrefsTest, AProfileStartedWithAnotherStoreKeyReadsOldValuesAsDefault) {
    testkit::TempDir assets;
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
        EXPECT_EQ(SecurePrefs::GetString("s", "d"), "d");
    }
    {
        testkit::Harness h(withKey(""));  // no key set: one is generated for the profile
        EXPECT_EQ(SecurePrefs::GetString("s", "d"), "d");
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
        const bool folder = std::filesystem::is_directory(std::filesystem::symlink_status(KeyFile()));
        const std::string spoiled = folder ? "" : storetest::ReadFile(KeyFile());
        {
            storetest::LogCapture log;
            testkit::Harness h(Config());
            EXPECT_EQ(SecurePrefs::GetInt("COIN", -1), -1);
            EXPECT_FALSE(SecurePrefs::SetInt("COIN", 1));  // nothing is written this session
            SecurePrefs::DeleteAll();
            EXPECT_TRUE(log.Has("store key file")) << log.Text();
            EXPECT_TRUE(log.Has("not saved")) << log.Text();
        }
        // The key is left as found, no new key appears, and with the key back the value is there.
        if (!folder) {
            EXPECT_EQ(storetest::ReadFile(KeyFile()), spoiled);
        }
        EXPECT_TRUE(storetest::FilesStartingWith(profile.path, "store.key.bad-").empty());
        std::filesystem::remove_all(KeyFile());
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
    EXPECT_EQ(SecurePrefs::GetInt("x"), 1);
    struct stat st {};
    ASSERT_EQ(stat(KeyFile().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}
