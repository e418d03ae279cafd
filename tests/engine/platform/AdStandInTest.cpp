// The ad stand-in's own rules: checked settings, a service without a key, loads that wait real time and retry.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/Time.h"
#include "engine/platform/AdMediation.h"
#include "engine/store/Settings.h"
#include "support/Harness.h"
#include "support/LogCapture.h"

using engine::AdMediation;
using engine::AdOutcome;

namespace {
// Replaces the whole settings file in the harness's data folder with a single "ads" object. The
// temporary stream closes at the end of its statement, so the file is complete when Reload runs.
void Override(testkit::Harness& h, const nlohmann::json& ads) {
    std::ofstream(h.dataDir() + "/settings.json") << nlohmann::json{{"ads", ads}}.dump();
    engine::Settings::Reload();
}
}  // namespace

TEST(AdStandIn, SettingsOutOfRangeFallBackWithTheirField) {
    struct Case {
        nlohmann::json ads;
        const char* field;
    };
    const Case cases[] = {
        {{{"fillRate", 1.5}}, "ads.fillRate"},
        {{{"loadDelay", -2}}, "ads.loadDelay"},
        {{{"countdown", -1}}, "ads.countdown"},
        {{{"outcome", "sometimes"}}, "ads.outcome"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field);
        testkit::Harness h;
        testkit::LogCapture log;
        Override(h, c.ads);
        auto o = engine::AdStandInOptions::FromSettings();
        EXPECT_TRUE(log.Has(c.field));
        const engine::AdStandInOptions defaults;
        EXPECT_EQ(o.fillRate, defaults.fillRate);
        EXPECT_EQ(o.loadDelay, defaults.loadDelay);
        EXPECT_EQ(o.countdown, defaults.countdown);
        // Names the value instead of reading it from the defaults, so a changed default outcome
        // fails here.
        EXPECT_EQ(o.outcome, AdOutcome::Watched);
    }
    testkit::Harness h;
    // Values in range are taken as they are; 0.25 has an exact float form, so plain equality will
    // do.
    Override(h, {{"fillRate", 0.25}, {"outcome", "skipped"}, {"loadDelay", 3}, {"countdown", 7}});
    auto o = engine::AdStandInOptions::FromSettings();
    EXPECT_EQ(o.fillRate, 0.25f);
    EXPECT_EQ(o.outcome, AdOutcome::Skipped);
    EXPECT_EQ(o.loadDelay, 3.0f);
    EXPECT_EQ(o.countdown, 7.0f);
}

TEST(AdStandIn, WithoutKeyNothingLoads) {
    testkit::Harness h;
    testkit::LogCapture log;
    auto* ads = AdMediation::Instance();
    ads->Init("");
    h.AdvanceSeconds(5);
    EXPECT_FALSE(ads->IsInitialized());
    EXPECT_FALSE(ads->IsRewardedVideoAvailable());
    EXPECT_TRUE(log.Has("ads.appKey"));
}

TEST(AdStandIn, LoadsWaitRealTimeAndRetryUntilFilled) {
    testkit::Harness h;
    testkit::LogCapture log;
    engine::Time::timeScale = 0;
    auto* ads = AdMediation::Instance();
    // With an attempt each second and none filled, 3.5 s hold the attempts at 1, 2 and 3 s: three
    // log lines, although the time scale is 0.
    ads->options.loadDelay = 1;
    ads->options.fillRate = 0;
    int reports = 0;
    // Adding the bool counts only the reports of true.
    ads->events.rewardedAvailabilityChanged = [&](bool available) { reports += available; };
    ads->Init("0badc0de");
    h.AdvanceSeconds(3.5);
    EXPECT_FALSE(ads->IsRewardedVideoAvailable());
    EXPECT_EQ(log.Count("no rewarded video to fill"), 3);
    // Changed after Init and still used, as the fill rate is read at each attempt. The fourth
    // attempt, at 4 s, falls within the 0.9 s that follow, which end at 4.4 s.
    ads->options.fillRate = 1;
    h.AdvanceSeconds(0.9);
    EXPECT_TRUE(ads->IsRewardedVideoAvailable()) << "the next attempt, paused or not";
    EXPECT_EQ(reports, 1);
    EXPECT_FALSE(log.Has("0badc0de"));
}
