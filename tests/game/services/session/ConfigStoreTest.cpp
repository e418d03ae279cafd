// The account's configuration store and its saved social values: defaults saved at once on a fresh profile, the
// saved record read back after a restart, damaged fields read as defaults without losing the saved text, and the
// social account values read once and sent as saved; the session start reads the store.
#include <gtest/gtest.h>

#include "SessionTestSupport.h"
#include "engine/core/GameObject.h"
#include "engine/store/SaveGameStore.h"
#include "game/services/session/ConfigManager.h"
#include "game/services/session/NetMonobehavior.h"
#include "support/LogCapture.h"

using namespace QVNet;
using nlohmann::json;

namespace {
// Checks how ConfigManager and the social values of AccountManager move between memory and the
// save. Tests put records straight into SaveGameStore, drop the manager with Reset, and look at
// what the next Instance() makes of them. Because a manager reads its record once and then answers
// from memory, a record written behind its back counts only after a Reset. The fixture therefore
// resets ConfigManager before and after each test, so no cached record passes from one to the
// next.
class ConfigStore : public sessiontest::SessionTest {
protected:
    ConfigStore() { ConfigManager::Reset(); }
    // A derived destructor runs before the base fixture's, so the manager is dropped while the
    // members of SessionTest still exist.
    ~ConfigStore() override { ConfigManager::Reset(); }
};
}  // namespace

TEST_F(ConfigStore, AFreshProfileSavesTheDefaultsAndASetSurvivesARestart) {
    // Without this precondition, a record left by an earlier run could pass for freshly saved
    // defaults.
    ASSERT_FALSE(engine::SaveGameStore::HasKey(ConfigManager::kKey));
    const ConfigData& d = ConfigManager::Instance().Data();
    EXPECT_EQ(d.levelToStartShowInterstitial, 5);
    EXPECT_EQ(d.percentToShowInterstitial, 0);
    // No setter has been called yet: the first read alone must have written both defaults.
    EXPECT_EQ(engine::SaveGameStore::GetJson(ConfigManager::kKey),
              (json{{"levelToStartShowInterstitial", 5}, {"percentToShowInterstitial", 0}}));
    // Called only for its effect. The first read of the extended record saves an empty object
    // under its own key.
    ConfigManager::Instance().ExtData();
    EXPECT_EQ(engine::SaveGameStore::GetJson(ConfigManager::kExtKey), json::object());

    // The values follow the field order: level 12, then 40 percent.
    ConfigManager::Instance().SetData({12, 40});
    ConfigManager::Reset();  // as after a restart
    EXPECT_EQ(ConfigManager::Instance().Data().levelToStartShowInterstitial, 12);
    EXPECT_EQ(ConfigManager::Instance().Data().percentToShowInterstitial, 40);
    // Two reads in a row on the one store: the value held in memory, whatever the store holds meanwhile.
    engine::SaveGameStore::SetJson(ConfigManager::kKey, json{{"levelToStartShowInterstitial", 1}});
    EXPECT_EQ(ConfigManager::Instance().Data().levelToStartShowInterstitial, 12);
}

TEST_F(ConfigStore, DamagedSavedFieldsReadAsDefaultsAndTheSavedTextStays) {
    struct Case {
        json saved;
        int level, percent;
        // A piece of text the log must contain; when it is empty, the row does not check the log.
        const char* logged;
    };
    // Damage is judged field by field, so a bad value costs only its own field. The text "8" gives
    // the default level 5 while the 30 percent beside it is kept, and 250 percent falls back to 0
    // while level 3 is kept. A fraction such as 3.5 and a number too large for an int, such as
    // 1e12, also give 5. A record that is not an object gives both defaults.
    const Case cases[] = {
        {json{{"levelToStartShowInterstitial", 8}}, 8, 0, ""},
        {json{{"levelToStartShowInterstitial", "8"}, {"percentToShowInterstitial", 30}}, 5, 30, "levelToStartShowInterstitial"},
        {json{{"levelToStartShowInterstitial", 3}, {"percentToShowInterstitial", 250}}, 3, 0, "percentToShowInterstitial"},
        {json{{"levelToStartShowInterstitial", 3.5}}, 5, 0, "levelToStartShowInterstitial"},
        {json{{"levelToStartShowInterstitial", 1e12}}, 5, 0, "levelToStartShowInterstitial"},
        {json::array({1, 2}), 5, 0, "is not a record"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.saved.dump());
        // The previous row's values are still in memory. Without this Reset, Data() would return
        // them and not look at the new record.
        ConfigManager::Reset();
        engine::SaveGameStore::SetJson(ConfigManager::kKey, c.saved);
        testkit::LogCapture log;
        const ConfigData& d = ConfigManager::Instance().Data();
        EXPECT_EQ(d.levelToStartShowInterstitial, c.level);
        EXPECT_EQ(d.percentToShowInterstitial, c.percent);
        // A complaint has to name both the damaged part and the key it was saved under.
        if (*c.logged) {
            EXPECT_TRUE(log.Has(c.logged));
            EXPECT_TRUE(log.Has(ConfigManager::kKey));
        }
        EXPECT_EQ(engine::SaveGameStore::GetJson(ConfigManager::kKey), c.saved) << "reading never overwrites the save";
    }
}

TEST_F(ConfigStore, SocialValuesAreNoneUntilSavedAndGoOutAsSaved) {
    auto& a = AccountManager::Instance();
    // A picture that was never saved is reported as no value at all, which differs from an empty
    // address.
    EXPECT_FALSE(a.FbImageUrl());
    auto payload = [&] {
        CSInitSession m;
        m.accountData = AccountManager::Instance().GetAccountData();  // the live account, also after a Reset
        return m.Encode()["accountData"]["clientData"];
    };
    // Values that were never saved still appear in the message, as null.
    EXPECT_TRUE(payload()["fbId"].is_null());
    EXPECT_TRUE(payload()["name"].is_null());
    engine::SaveGameStore::SetString("key_fb_image_url", "https://example.invalid/me.png");
    engine::SaveGameStore::SetString("key_fb_id", "fb-7");
    // The two strings above went into the store directly, so the account sees them only after it
    // is dropped and read again. The instance is fetched anew for the same reason.
    AccountManager::Reset();
    auto& b = AccountManager::Instance();
    EXPECT_EQ(b.FbImageUrl(), "https://example.invalid/me.png");
    EXPECT_EQ(payload()["fbId"], "fb-7");
    b.SetFbImageUrl("https://example.invalid/other.png");
    b.SetName("Ann");
    // The setter writes to the store at once, with no separate save call.
    EXPECT_EQ(engine::SaveGameStore::GetString("key_fb_image_url"), "https://example.invalid/other.png");
    AccountManager::Reset();
    EXPECT_EQ(AccountManager::Instance().FbImageUrl(), "https://example.invalid/other.png");
    EXPECT_EQ(payload()["name"], "Ann");
}

TEST_F(ConfigStore, TheSessionStartReadsTheStoreAndNamesThePictureOnlyAsSaved) {
    engine::SaveGameStore::SetString("key_fb_image_url", "https://example.invalid/private.png");
    testkit::LogCapture log;
    // Asking for the instance creates the component, and the frames that follow let it run its
    // start.
    ASSERT_TRUE(NetMonobehavior::Instance());
    h.Step(2);
    // Level 5 and 0 % are the defaults, since this profile has no saved configuration. Of the
    // picture, the line says only that one is saved, and the next check makes sure its address
    // stays out of the log.
    EXPECT_TRUE(log.Has("client config: interstitials from level 5, 0 %; social picture saved"));
    EXPECT_FALSE(log.Has("private.png"));
    // The start reads both records, and reading a missing one saves its defaults, so both keys now
    // exist.
    EXPECT_TRUE(engine::SaveGameStore::HasKey(ConfigManager::kKey));
    EXPECT_TRUE(engine::SaveGameStore::HasKey(ConfigManager::kExtKey));
    // The component is destroyed inside the test, with two more frames to carry that out, so it
    // does not stay behind for the next test.
    engine::Destroy(NetMonobehavior::Instance()->gameObject());
    h.Step(2);
}
