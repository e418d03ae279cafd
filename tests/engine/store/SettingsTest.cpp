// Settings: defaults from the assets folder, overrides from the profile folder, typed reads of dotted keys.
#include <gtest/gtest.h>

#include "StoreTestSupport.h"
#include "engine/store/Settings.h"
#include "support/Harness.h"

using namespace engine;
using nlohmann::json;

namespace {
// Checks Settings reads against two temporary folders, one holding the defaults settings.json and
// the other an optional override of the same name. A Harness built from the config brings up the
// World that the reads depend on, so files are written before it is constructed, or picked up
// later through Settings::Reload. Reads take a dotted path and a fallback. The tests pin which
// override values win, which are logged and dropped, and what comes back when a file is bad or no
// World exists.
const json kDefaults = {
    {"server", {{"address", "ws://127.0.0.1:3000"}, {"port", 3000}, {"timeout", 2.5}, {"tls", false}}},
    {"ads", {{"fillRate", 1}, {"outcome", "reward"}, {"nested", {{"deep", "yes"}}}}},
    {"optional", nullptr},
    {"list", {1, 2, 3}},
};

class SettingsTest : public ::testing::Test {
protected:
    // gtest calls this before the test body, so the defaults are on disk before any Harness
    // starts. Nothing goes into the profile folder here: without WriteOverride a test runs on the
    // defaults alone.
    void SetUp() override { storetest::WriteDefaults(assets.path, kDefaults); }
    engine::WorldConfig Config() const {
        engine::WorldConfig cfg;
        cfg.assetsDir = assets.path;
        cfg.dataDir = profile.path;
        return cfg;
    }
    void WriteOverride(const std::string& text) const { storetest::WriteFile(profile.path + "/settings.json", text); }
    // gtest builds a new fixture for each test, so no test sees another's files. The folders also
    // outlive the Harness, which is a local of the test body.
    testkit::TempDir assets, profile;
};
}  // namespace

TEST_F(SettingsTest, TypedReadsOfDefaults) {
    testkit::Harness h(Config());
    EXPECT_EQ(Settings::GetString("server.address"), "ws://127.0.0.1:3000");
    EXPECT_EQ(Settings::GetInt("server.port"), 3000);
    EXPECT_FLOAT_EQ(Settings::GetFloat("server.timeout"), 2.5f);
    EXPECT_FLOAT_EQ(Settings::GetFloat("server.port"), 3000.f);  // any number reads as a float
    // The fallback is the opposite of the stored value, so false can only have come from the file.
    EXPECT_FALSE(Settings::GetBool("server.tls", true));
    EXPECT_EQ(Settings::GetString("ads.nested.deep"), "yes");
    ASSERT_NE(Settings::Find("list"), nullptr);
    EXPECT_EQ(*Settings::Find("list"), json({1, 2, 3}));
    EXPECT_TRUE(Settings::Find("server")->is_object());

    // Missing keys, wrong types and malformed paths give the caller's default.
    EXPECT_EQ(Settings::GetInt("server.timeout", -1), -1);  // 2.5 is not a whole number
    EXPECT_EQ(Settings::GetString("server.port", "d"), "d");
    EXPECT_TRUE(Settings::GetBool("server.address", true));
    EXPECT_EQ(Settings::GetInt("server.nope", 7), 7);
    EXPECT_EQ(Settings::GetString("server.address.deeper", "d"), "d");
    // Covers an empty path, empty segments at either end, a missing parent and an array index: a
    // path steps through object keys only.
    for (const char* bad : {"", ".", "server.", ".server", "nope.address", "list.0"})
        EXPECT_EQ(Settings::Find(bad), nullptr) << bad;
}

TEST_F(SettingsTest, OverridesChangeKnownKeysOnly) {
    WriteOverride(R"({
        "server": {"address": "wss://play.example:443", "port": 4000.0, "tls": "yes", "secretExtra": 1},
        "ads": {"nested": {"deep": "no", "deeper": 1}, "fillRate": 0.5},
        "optional": {"now": "set"},
        "list": [9],
        "unknownTop": {"a": 1}
    })");
    // Starts before the Harness so that messages logged while the files load are caught.
    storetest::LogCapture log;
    testkit::Harness h(Config());
    EXPECT_EQ(Settings::GetString("server.address"), "wss://play.example:443");
    EXPECT_EQ(Settings::GetInt("server.port"), 4000);  // an integral float reads as an int
    EXPECT_FALSE(Settings::GetBool("server.tls", true)) << "a string cannot replace a boolean";
    EXPECT_FLOAT_EQ(Settings::GetFloat("ads.fillRate"), 0.5f);
    EXPECT_EQ(Settings::GetString("ads.nested.deep"), "no");
    EXPECT_EQ(Settings::GetString("ads.outcome"), "reward");  // untouched sibling
    EXPECT_EQ(Settings::GetString("optional.now"), "set");    // a null default takes any value
    // An array is replaced as a whole: [9] takes the place of [1, 2, 3] instead of being merged
    // into it.
    EXPECT_EQ(*Settings::Find("list"), json({9}));
    for (const char* ignored : {"server.secretExtra", "ads.nested.deeper", "unknownTop"}) {
        EXPECT_EQ(Settings::Find(ignored), nullptr) << ignored;
        // The quotes are part of the match, so "unknownTop" would not be counted inside a longer
        // path such as "unknownTop.a".
        EXPECT_EQ(log.Count(std::string("\"") + ignored + "\""), 1) << ignored;
    }
    EXPECT_EQ(log.Count("\"server.tls\""), 1);
    EXPECT_EQ(log.Text().find("play.example"), std::string::npos) << "values stay out of the log";
}

TEST_F(SettingsTest, MalformedFilesAreLoggedAndIgnored) {
    struct Case {
        const char* what;
        const char* defaults;  // null: keep kDefaults
        const char* override;  // null: no override file
        const char* wantAddress;
    } cases[] = {
        {"override not JSON", nullptr, "{\"server\": {\"address\": ", "ws://127.0.0.1:3000"},
        {"override is an array", nullptr, "[1, 2]", "ws://127.0.0.1:3000"},
        {"override empty", nullptr, "", "ws://127.0.0.1:3000"},
        {"defaults not JSON", "{oops", R"({"server": {"address": "x"}})", "fallback"},
        {"defaults missing", "", nullptr, "fallback"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        testkit::TempDir a, p;
        engine::WorldConfig cfg;
        cfg.assetsDir = a.path;
        cfg.dataDir = p.path;
        // Null writes kDefaults, non-empty text is written as it stands, and an empty string
        // writes no file, which is the "defaults missing" case.
        if (!c.defaults)
            storetest::WriteDefaults(a.path, kDefaults);
        else if (*c.defaults)
            storetest::WriteFile(a.path + "/settings.json", c.defaults);
        // Here only null means no file. The empty string still creates a settings.json with
        // nothing in it.
        if (c.override) storetest::WriteFile(p.path + "/settings.json", c.override);
        storetest::LogCapture log;
        testkit::Harness h(cfg);
        // A bad override leaves the defaults in force. With unreadable defaults no key is known,
        // so even the valid override's "x" is dropped and the caller's fallback comes back.
        EXPECT_EQ(Settings::GetString("server.address", "fallback"), c.wantAddress);
        EXPECT_NE(log.Text().find("settings.json"), std::string::npos) << "the bad file is named in the log";
    }
}

TEST_F(SettingsTest, ReloadRereadsTheFiles) {
    testkit::Harness h(Config());
    EXPECT_EQ(Settings::GetInt("server.port"), 3000);
    WriteOverride(R"({"server": {"port": 3100}})");
    EXPECT_EQ(Settings::GetInt("server.port"), 3000);  // read once per World
    Settings::Reload();
    EXPECT_EQ(Settings::GetInt("server.port"), 3100);
}

TEST(Settings, WithoutAWorldEveryReadGivesTheDefault) {
    // A World still current from elsewhere would answer the reads below, so the test stops here if
    // there is one.
    ASSERT_EQ(World::Current(), nullptr);
    EXPECT_EQ(Settings::GetString("server.address", "d"), "d");
    EXPECT_EQ(Settings::Find("server"), nullptr);
    Settings::Reload();
}

TEST(Settings, ShippedDefaultsParseAndHoldNoStoreKey) {
    testkit::Harness h;  // the build's own assets folder
    EXPECT_FALSE(Settings::GetString("server.address").empty());
    // The key is a setting a profile may set; shipped empty, so each profile generates its own.
    EXPECT_EQ(Settings::GetString("store.key", "unset"), "");
}
