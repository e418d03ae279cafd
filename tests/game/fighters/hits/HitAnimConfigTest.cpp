// The hit-flash settings: every authored asset, and the fallbacks that keep a flash from running for ever.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Resources.h"
#include "game/fighters/hits/HitAnimConfig.h"
#include "support/GameHarness.h"

using namespace game;

// The first test reads the real settings and checks each one's raw JSON, then sees that Load gives
// the same colour and shares its result. The second writes its own settings to a temporary folder
// and goes through Load to see what replaces each bad part. The harness is given the asset folder,
// so it has to exist before anything is loaded.
TEST(HitAnimConfig, EveryAuthoredAssetFlashesAndEnds) {
    testkit::GameHarness h;
    // The bare prefix is the shared asset; adding the name of an id gives that character's own, as
    // in Config/HitAnimConfigC7.
    std::vector<std::string> paths{HitAnimConfig::kPathPrefix};
    for (int i = 1; i <= 15; ++i) paths.push_back(std::string(HitAnimConfig::kPathPrefix) + Name(CharacterID(i)));
    for (auto& path : paths) {
        auto j = engine::Resources::LoadJson(path);
        ASSERT_TRUE(j) << path;
        HitAnimConfig c;
        // Parsed directly, not through Load, whose fallbacks would hide a broken asset.
        ASSERT_NO_THROW(from_json(*j, c)) << path;
        ASSERT_TRUE(j->contains("colorHit") && j->contains("speedMultiplier") && j->contains("curve")) << path;
        EXPECT_GT(c.speedMultiplier, 0) << path;
        EXPECT_FLOAT_EQ(c.curve.Evaluate(0), 0) << path;  // the flash starts fully visible
        // Measured along the curve, not in seconds: a finish of 1 at speed 3 lasts about 0.33
        // seconds, inside the limits below.
        float finish = c.FinishTime();
        ASSERT_GE(finish, 0) << path;
        // A first hit keeps the fighter unhittable for a short, visible moment of game time.
        float seconds = finish / c.speedMultiplier;
        EXPECT_GT(seconds, 0.1f) << path;
        EXPECT_LT(seconds, 0.6f) << path;
        EXPECT_EQ(c.colorHit.a, 1) << path;
    }
    auto c7 = HitAnimConfig::Load(CharacterID::C7);
    auto j7 = engine::Resources::LoadJson("Config/HitAnimConfigC7");
    HitAnimConfig expect;
    from_json(*j7, expect);
    EXPECT_EQ(c7->colorHit, expect.colorHit);
    EXPECT_EQ(HitAnimConfig::Load(CharacterID::C7), c7);  // shared
}

namespace {
void Write(const std::filesystem::path& file, const std::string& text) {
    std::filesystem::create_directories(file.parent_path());
    // The temporary stream closes at the end of this statement, so the text is on disk before a
    // harness loads it.
    std::ofstream(file) << text;
}
}  // namespace

TEST(HitAnimConfig, BadOrMissingSettingsFallBack) {
    testkit::TempDir assets;
    auto cfgDir = std::filesystem::path(assets.path) / "Config";
    // Green and speed 3 mark the shared asset, so a fallback to it can be told from the blue of
    // the characters' own files.
    Write(cfgDir / "HitAnimConfig.json", R"({"colorHit": "#00FF00", "speedMultiplier": 3, "curve": [[0, 0], [1, 1]]})");
    Write(cfgDir / "HitAnimConfigC1.json", R"({"colorHit": "#0000FF", "speedMultiplier": 2, "curve": [[0, 0], [1, 0.8]]})");
    Write(cfgDir / "HitAnimConfigC2.json", R"({"colorHit": "#0000FF", "speedMultiplier": 0, "curve": [[0, 0], [1, 1]]})");
    Write(cfgDir / "HitAnimConfigC3.json", R"({"colorHit": "#0000FF", "speedMultiplier": )");
    Write(cfgDir / "HitAnimConfigC4.json", R"({"colorHit": "blue"})");
    Write(cfgDir / "HitAnimConfigC6.json", R"({"curve": []})");
    engine::WorldConfig wc;
    wc.assetsDir = assets.path;
    {
        testkit::GameHarness h(wc);
        // A bad value is replaced singly by the built-in one, while an unreadable file gives way
        // to the shared asset as a whole.
        const HitAnimConfig builtIn;
        auto c1 = HitAnimConfig::Load(CharacterID::C1);  // curve stops at 0.8: replaced, colour kept
        EXPECT_EQ(c1->colorHit, engine::Color(0, 0, 1, 1));
        EXPECT_GE(c1->FinishTime(), 0);
        auto c2 = HitAnimConfig::Load(CharacterID::C2);  // a speed of 0 would never advance
        EXPECT_EQ(c2->speedMultiplier, builtIn.speedMultiplier);
        auto c6 = HitAnimConfig::Load(CharacterID::C6);  // no keys at all
        EXPECT_GE(c6->FinishTime(), 0);
        for (auto id : {CharacterID::C3, CharacterID::C4, CharacterID::C5, CharacterID::None}) {
            auto c = HitAnimConfig::Load(id);  // unreadable or absent: the shared asset
            ASSERT_TRUE(c);
            EXPECT_EQ(c->colorHit, engine::Color(0, 1, 0, 1)) << Name(id);
            EXPECT_EQ(c->speedMultiplier, 3) << Name(id);
        }
    }
    // No file was written for C9, so without the shared one only built-in values remain, and they
    // too must give a flash that ends.
    std::filesystem::remove(cfgDir / "HitAnimConfig.json");
    {
        testkit::GameHarness h(wc);
        auto c = HitAnimConfig::Load(CharacterID::C9);
        ASSERT_TRUE(c);
        EXPECT_GT(c->speedMultiplier, 0);
        EXPECT_GE(c->FinishTime(), 0);
    }
}
