// Shared fixture of the ads and leaderboard tests: a headless game whose profile settings choose how the
// ad and leaderboard stand-ins behave, and a recorder of result callbacks with the real time of each call.
#pragma once
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "engine/store/Settings.h"
#include "game/services/AllInOne.h"
#include "support/GameHarness.h"

namespace servicestest {

/// Every result a callback received, with the real time it arrived.
struct Results {
    std::vector<bool> values;
    std::vector<double> times;
    std::function<void(bool)> Callback() {
        return [this](bool v) {
            values.push_back(v);
            times.push_back(engine::Time::realtimeSinceStartup);
        };
    }
};

/// A headless game for one case; the fixture below holds one, table tests make one per row.
class ServicesWorld {
public:
    testkit::GameHarness h;

    /// Writes the profile's settings override and reads the settings again.
    void Configure(const nlohmann::json& settings) {
        std::ofstream(h.dataDir() + "/settings.json") << settings.dump();
        engine::Settings::Reload();
    }
    /// Ads that fill at once and play `countdown` real seconds with `outcome`.
    void ConfigureAds(const std::string& outcome, float countdown = 2, float loadDelay = 0.5f, float fillRate = 1) {
        Configure({{"ads", {{"outcome", outcome}, {"countdown", countdown}, {"loadDelay", loadDelay}, {"fillRate", fillRate}}}});
    }
    game::AllInOne* Facade() {
        game::AllInOne::RegisterTemplate();
        return game::AllInOne::Instance();
    }
    /// Frames of 1/60 s of real time until `seconds` have passed, at the given time scale.
    void Advance(double seconds, float timeScale = 1) {
        engine::Time::timeScale = timeScale;
        h.AdvanceSeconds(seconds);
    }
};

class ServicesTest : public ::testing::Test, public ServicesWorld {};

}  // namespace servicestest
