// The remote configuration over the remote-settings stand-in: its flags from a fetched answer, the loading
// scene's update popup, and the rate-us popup with its stars, its analytics event and the store page.
#include <gtest/gtest.h>

#include <algorithm>

#include <fstream>
#include <nlohmann/json.hpp>

#include "ServicesTestSupport.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/platform/Analytics.h"
#include "engine/platform/Device.h"
#include "engine/platform/EventFile.h"
#include "engine/platform/RemoteSettings.h"
#include "game/services/MrkRemote.h"
#include "game/services/UIRateUS.h"
#include "game/services/UpdateCantro.h"
#include "game/shell/core/BadLogic.h"
#include "game/shell/saved/GameData.h"
#include "support/ShellGame.h"

using namespace game;

namespace {

// The temporary stream closes at the end of the statement, so the text is complete on disk before
// a fetch reads it. Opening it again truncates the file, so a later call replaces the whole
// answer.
void WriteRemote(const std::string& dataDir, const nlohmann::json& answer) {
    std::ofstream(dataDir + "/remote-settings.json") << answer.dump();
}

/// A remote-configuration component as the game places it, for a game of version `version`.
MrkRemote* Remote(const std::string& version) {
    // The version is set after the component is added and before the tests fetch; it is what the
    // announced version is compared with when the answer arrives.
    auto* go = engine::GameObject::Create("MrkRemote");
    auto* m = go->AddComponent<MrkRemote>();
    m->defaultVersion = version;
    return m;
}

std::vector<std::string> AnalyticsNames() {
    std::vector<std::string> out;
    std::ifstream in(engine::EventFile::Path());
    for (std::string line; std::getline(in, line);) {
        auto e = nlohmann::json::parse(line, nullptr, false);
        if (e.value("service", "") == "analytics") out.push_back(e.value("name", ""));
    }
    return out;
}

// The list of opened addresses may hold entries from before, so the callers take the count first
// and compare with it afterwards.
size_t StorePagesOpened() {
    size_t n = 0;
    // The comparison adds 1 for a match and 0 otherwise.
    for (const auto& url : engine::Device::OpenedURLs()) n += url == "market://details?id=com.ragdollarena.game";
    return n;
}

}  // namespace

// ShowRate runs against intuition: 0 turns it on, while 99 or no value leaves it off. 1.0.10 beats
// 1.0.9 because 10 is greater than 9 as a number, although it sorts lower as text. UpdateInfo
// counts only with a newer version: for the same version its "x" is dropped, and a newer version
// without it gives "New".
TEST(RemoteConfig, FlagsFromTheFetchedAnswer) {
    struct Case {
        const char* what;
        nlohmann::json answer;
        bool showRate, update;
        std::string info;
    } cases[] = {
        {"ShowRate absent", nlohmann::json::object(), false, false, ""},
        {"ShowRate 0 turns it on", {{"ShowRate", 0}}, true, false, ""},
        {"ShowRate 99 is off", {{"ShowRate", 99}}, false, false, ""},
        {"1.1.0 is newer than 1.0.9", {{"UpdateVersion", "1.1.0"}}, false, true, "New"},
        {"1.0.10 is newer than 1.0.9", {{"UpdateVersion", "1.0.10"}, {"UpdateInfo", "Faster fights"}}, false, true, "Faster fights"},
        {"the same version", {{"UpdateVersion", "1.0.9"}, {"UpdateInfo", "x"}}, false, false, ""},
        {"an older version", {{"UpdateVersion", "1.0.8"}}, false, false, ""},
        {"not a version", {{"UpdateVersion", "x.y"}}, false, false, ""},
        {"a number too large", {{"UpdateVersion", "99999999999999999999.0"}}, false, false, ""},
        {"a version of the wrong type", {{"UpdateVersion", 2}}, false, false, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        servicestest::ServicesWorld w;
        WriteRemote(w.h.dataDir(), c.answer);
        w.Configure({{"remote", {{"source", "remote-settings.json"}}}});
        auto* remote = Remote("1.0.9");
        EXPECT_TRUE(BadLogic::GameStared);
        engine::RemoteSettings::Instance()->Fetch();
        // The answer is delivered in a later frame, not inside Fetch.
        w.h.Step(2);
        // Several cases expect the same flags as before the fetch, so they would also pass if no
        // answer had come. This check rules that out.
        ASSERT_EQ(engine::RemoteSettings::Instance()->CompletedFetches(), 1);
        EXPECT_EQ(MrkRemote::ShowRate, c.showRate);
        EXPECT_EQ(MrkRemote::UpdateVersion, c.update);
        EXPECT_EQ(MrkRemote::InfoUpdate, c.info);
        EXPECT_TRUE(MrkRemote::ShowZombie);
        // None of the answers has TimeResetADS_AD, so the component's default applies.
        EXPECT_EQ(MrkRemote::TimeResetADS, remote->defaultTimeResetADS);
    }
}

TEST(RemoteConfig, LaterFetchesAndASecondComponent) {
    servicestest::ServicesWorld w;
    WriteRemote(w.h.dataDir(), {{"UpdateVersion", "2.0"}, {"ShowZombie", false}, {"TimeResetADS_AD", 30}});
    Remote("1.0.9");
    auto* settings = engine::RemoteSettings::Instance();
    settings->Fetch();
    w.h.Step(2);
    EXPECT_TRUE(MrkRemote::UpdateVersion);
    EXPECT_FALSE(MrkRemote::ShowZombie);
    EXPECT_EQ(MrkRemote::TimeResetADS, 30);
    // A second component in a later scene changes nothing and follows nothing.
    auto* second = Remote("9.9.9");
    // The flag was judged against 1.0.9. Against 9.9.9 the announced 2.0 would be older, so a
    // second component that judged again would clear it.
    EXPECT_TRUE(MrkRemote::UpdateVersion);
    // A later answer that is not a version leaves the update flag as it was; the other keys still apply.
    WriteRemote(w.h.dataDir(), {{"UpdateVersion", "abc"}, {"ShowRate", 1}});
    settings->Fetch();
    w.h.Step(2);
    // The two kinds of key behave differently: an unreadable version keeps the earlier verdict,
    // while a flag that is missing from the answer goes back to its default, as ShowZombie does
    // below.
    EXPECT_TRUE(MrkRemote::UpdateVersion);
    EXPECT_TRUE(MrkRemote::ShowRate);
    EXPECT_TRUE(MrkRemote::ShowZombie) << "absent: its default";
    // The handler is called by hand because the second component does not follow the fetches.
    second->OnFetchCompleted();
    EXPECT_TRUE(MrkRemote::UpdateVersion) << "the second copy does not judge with its own version";
}

TEST(RemoteConfig, SourcesThatCannotBeRead) {
    struct Case {
        const char* what;
        std::string source;
        std::string fileText;  // written as "remote-settings.json"
    } cases[] = {
        {"a path out of the profile", "../remote-settings.json", "{\"ShowRate\":0}"},
        {"no such file", "missing.json", ""},
        {"not a JSON object", "remote-settings.json", "[1,2]"},
        {"not JSON", "remote-settings.json", "{\"ShowRate\":"},
        {"no answer from the address", "http://127.0.0.1:1/remote.json", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        servicestest::ServicesWorld w;
        // The file is written for each case, whatever the source names. In the first case it holds
        // a good answer inside the profile, while the source points one folder above it.
        std::ofstream(w.h.dataDir() + "/remote-settings.json") << c.fileText;
        w.Configure({{"remote", {{"source", c.source}}}});
        auto* remote = Remote("1.0.0");
        // This default differs from the value before any answer. If a failed fetch applied the
        // defaults, ShowRate would become true and the last check would catch it.
        remote->DefaultShowRate = true;
        engine::RemoteSettings::Instance()->Fetch();
        // Real time has to pass here, as the attempt to reach the address may take longer than a
        // few frames.
        w.Advance(2);
        EXPECT_EQ(engine::RemoteSettings::Instance()->CompletedFetches(), 0);
        EXPECT_FALSE(MrkRemote::UpdateVersion);
        EXPECT_FALSE(MrkRemote::ShowRate) << "the value before the answer";
    }
}

TEST(RemoteConfig, LoadingSceneOffersTheUpdateOnlyForANewerVersion) {
    struct Case {
        std::string remoteVersion;
        // The first case announces the running version itself, which is not newer and so must not
        // be offered.
        bool offered;
    } cases[] = {{engine::Device::AppVersion(), false}, {"9.9", true}, {"0.1", false}, {"abc", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.remoteVersion);
        shelltest::ShellGame g;
        // The answer is in place before the first scene loads, because the game does its own fetch
        // while starting.
        WriteRemote(g.s.h.dataDir(), {{"UpdateVersion", c.remoteVersion}, {"UpdateInfo", "Faster fights"}});
        TutorialData::SetbStartTutorial(false);
        engine::SceneManager::LoadScene(FirstSceneName());
        g.s.h.AdvanceSeconds(2);
        auto* popup = engine::FindObjectOfType<UpdateCantro>();
        ASSERT_EQ(popup != nullptr, c.offered);
        // Without an offer the start must go on to the menu by itself, and there is no popup to
        // test further.
        if (!c.offered) {
            EXPECT_EQ(shelltest::ShellGame::Active(), "Menu");
            continue;
        }
        EXPECT_EQ(shelltest::ShellGame::Active(), "Preload") << "the menu waits for the answer";
        EXPECT_EQ(popup->textUpdate->text, "Faster fights");
        popup->ClickLater();
        // Choosing "later" also counts as having dealt with the update, and it is what lets the
        // menu load.
        EXPECT_TRUE(GameData::CheckUpdate());
        EXPECT_TRUE(g.RunUntilActive("Menu", 2));
    }
}

TEST(RemoteConfig, UpdateButtonOpensTheStorePageOnce) {
    servicestest::ServicesWorld w;
    UpdateCantro::RegisterTemplate();
    int answers = 0;
    // Adding the bool counts only the true answers, so 1 below means one call with true.
    ASSERT_TRUE(UpdateCantro::Open([&](bool b) { answers += b; }));
    w.h.Step(2);
    auto* popup = engine::FindObjectOfType<UpdateCantro>();
    ASSERT_TRUE(popup);
    const size_t before = StorePagesOpened();
    popup->ClickUpdate();
    EXPECT_EQ(answers, 1);
    EXPECT_EQ(StorePagesOpened(), before + 1);
    EXPECT_TRUE(GameData::CheckUpdate());
    // The popup is switched off but still exists, which is why the test can press its button a
    // second time.
    EXPECT_FALSE(popup->gameObject()->activeSelf());
    // A package id that is not one opens nothing.
    w.Configure({{"links", {{"packageId", "x y;rm"}}}});
    // This press covers two rules at once: a malformed package id opens no store page, and the
    // callback that has already run is not called again.
    popup->ClickUpdate();
    EXPECT_EQ(StorePagesOpened(), before + 1);
    EXPECT_EQ(answers, 1) << "the callback runs once";
}

TEST(RemoteConfig, RateUsStarsEventAndStorePage) {
    struct Case {
        // The index starts at 0, so index 3 is four stars and posts "user_rate_4". The store opens
        // from four stars up; with no star chosen nothing is posted.
        int star;  // index chosen, -1: none
        std::vector<std::string> events;
        bool store;
    } cases[] = {
        {-1, {}, false}, {0, {"user_rate_1"}, false}, {2, {"user_rate_3"}, false}, {3, {"user_rate_4"}, true}, {4, {"user_rate_5"}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.star);
        servicestest::ServicesWorld w;
        // Analytics drops what is posted before its start, so without this no case would find its
        // event.
        engine::Analytics::Instance()->Init();
        UIRateUS::RegisterTemplate();
        auto* popup = UIRateUS::Open(nullptr);
        ASSERT_TRUE(popup);
        // The popup gets a second to finish opening before its buttons are used.
        w.Advance(1);
        ASSERT_EQ(popup->listBtn.size(), 5u);
        if (c.star >= 0) {
            popup->listBtn[size_t(c.star)]->Click();
            // A choice lights its own star and the ones before it: index 2 lights 0, 1 and 2 and
            // leaves 3 and 4 dark.
            for (int i = 0; i < 5; ++i) EXPECT_EQ(popup->listBtn[size_t(i)]->IsLit(), i <= c.star) << i;
            EXPECT_EQ(popup->starRate, c.star + 1);
        }
        const size_t before = StorePagesOpened();
        // The popup is destroyed when it closes. The Ref turns false then, whereas the plain
        // pointer would dangle and must not be used after the wait.
        engine::Ref<UIRateUS> ref(popup);
        popup->Confirm();
        popup->Confirm();  // a second press while it closes counts nothing
        EXPECT_EQ(AnalyticsNames(), c.events);
        EXPECT_EQ(StorePagesOpened(), before + (c.store ? 1 : 0));
        EXPECT_FALSE(GameData::RateUSNow()) << "saved once the popup has closed";
        w.Advance(2);
        // This holds for the case without a star too: closing the popup is enough to save it.
        EXPECT_TRUE(GameData::RateUSNow());
        EXPECT_FALSE(ref) << "the closed popup goes";
    }
}

TEST(RemoteConfig, RateUsOfferRule) {
    servicestest::ServicesWorld w;
    Remote("1.0.0");
    // Set directly, without a fetch, to test the rule alone. The offer needs the remote flag, an
    // argument of at least 5 and a popup that has not been closed before.
    MrkRemote::ShowRate = true;
    EXPECT_FALSE(UIRateUS::ShouldOffer(4));
    EXPECT_TRUE(UIRateUS::ShouldOffer(5));
    MrkRemote::ShowRate = false;
    EXPECT_FALSE(UIRateUS::ShouldOffer(5));
    MrkRemote::ShowRate = true;
    GameData::SetRateUSNow(true);
    EXPECT_FALSE(UIRateUS::ShouldOffer(50)) << "once closed it is not offered again";
}

TEST(RemoteConfig, SettingsRatingButtonOpensTheRateUsPopup) {
    shelltest::ShellGame g;
    g.LaunchToMenu();
    engine::Analytics::Instance()->Init();
    // Additive loading keeps the menu in place under the settings.
    engine::SceneManager::LoadScene(int(SceneName::Setting), engine::LoadSceneMode::Additive);
    g.s.h.Step(2);
    g.Click(shelltest::ShellGame::Find("BtnRate"));
    // The popup needs time to open before its stars can be found and clicked.
    g.s.h.AdvanceSeconds(1);
    auto* popup = engine::FindObjectOfType<UIRateUS>();
    ASSERT_TRUE(popup);
    const size_t before = StorePagesOpened();
    g.Click(shelltest::ShellGame::Find("Star5"));
    EXPECT_EQ(popup->starRate, 5);
    g.Click(shelltest::ShellGame::Find("BtnConfirm"));
    g.s.h.AdvanceSeconds(1);
    // The game's own start may post events of its own (the first hero's unlock); the popup posts one.
    auto names = AnalyticsNames();
    EXPECT_EQ(std::count(names.begin(), names.end(), "user_rate_5"), 1);
    // Counting by prefix also catches an event for a different number of stars, which the exact
    // count above would miss.
    EXPECT_EQ(std::count_if(names.begin(), names.end(), [](const std::string& n) { return n.rfind("user_rate", 0) == 0; }), 1);
    EXPECT_EQ(StorePagesOpened(), before + 1);
    EXPECT_FALSE(engine::FindObjectOfType<UIRateUS>());
    EXPECT_TRUE(GameData::RateUSNow());
    EXPECT_TRUE(shelltest::ShellGame::Loaded("Setting")) << "the settings stay open";
}
