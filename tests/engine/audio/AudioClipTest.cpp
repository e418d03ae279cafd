// Sound recipes (length, loudness, sweeps, envelopes, layers) and clip loading from WAV, Ogg and recipe files.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/audio/AudioClip.h"
#include "engine/audio/SoundRecipe.h"
#include "support/Harness.h"
#include "support/BuildPaths.h"

using namespace engine;

namespace {

/// Loudness of the samples between two times (seconds) of a mono clip.
struct Level {
    float peak = 0, rms = 0;
};
Level Measure(const AudioClip& clip, double from = 0, double to = 1e9) {
    int a = int(std::clamp(from * clip.frequency(), 0.0, double(clip.samples())));
    int b = int(std::clamp(to * clip.frequency(), 0.0, double(clip.samples())));
    Level l;
    double sum = 0;
    for (int i = a; i < b; ++i) {
        float v = clip.Data()[size_t(i) * size_t(clip.channels())];
        l.peak = std::max(l.peak, std::abs(v));
        sum += double(v) * v;
    }
    l.rms = b > a ? float(std::sqrt(sum / (b - a))) : 0.f;
    return l;
}

/// Rising zero crossings per second between two times: the frequency of a simple wave.
double Frequency(const AudioClip& clip, double from, double to) {
    int a = int(from * clip.frequency()), b = int(to * clip.frequency());
    int crossings = 0;
    for (int i = a + 1; i < b; ++i)
        if (clip.Data()[size_t(i) - 1] < 0 && clip.Data()[size_t(i)] >= 0) ++crossings;
    return crossings / (to - from);
}

std::shared_ptr<const AudioClip> Render(const char* json) { return SoundRecipe::Render("test", nlohmann::json::parse(json)); }

testkit::Harness FixtureWorld() {
    engine::WorldConfig cfg;
    cfg.assetsDir = testkit::FixturesDir() + "/audio";
    return testkit::Harness(cfg);
}

}  // namespace

TEST(SoundRecipe, RendersToTheExpectedLengthAndLoudness) {
    struct Case {
        const char* recipe;
        float length;
        int frequency;
        float peak, rmsLow, rmsHigh;
    } cases[] = {
        // A sine's RMS is peak / sqrt(2); a square's equals its peak; a triangle's and a saw's is peak / sqrt(3).
        {R"({"length":1,"peak":0.5,"layers":[{"wave":"sine","freq":440}]})", 1.f, 44100, 0.5f, 0.34f, 0.36f},
        {R"({"length":0.5,"sampleRate":22050,"peak":0.8,"layers":[{"wave":"square","freq":100}]})", 0.5f, 22050, 0.8f, 0.77f,
         0.81f},
        {R"({"length":0.25,"peak":0.9,"layers":[{"wave":"triangle","freq":200,"attack":0,"release":0}]})", 0.25f, 44100, 0.9f,
         0.50f, 0.54f},
        {R"({"length":0.25,"peak":0.9,"layers":[{"wave":"saw","freq":200,"attack":0,"release":0}]})", 0.25f, 44100, 0.9f, 0.50f,
         0.54f},
        // White noise spreads evenly over -1..1, so its RMS is about peak / sqrt(3).
        {R"({"length":0.5,"peak":1,"layers":[{"wave":"noise"}]})", 0.5f, 44100, 1.f, 0.52f, 0.62f},
        // Without a length, the clip ends with its last layer; two equal layers still normalise to the peak.
        {R"({"peak":0.7,"layers":[{"wave":"sine","freq":300,"length":0.3},{"wave":"sine","freq":300,"start":0.1,"length":0.4}]})",
         0.5f, 44100, 0.7f, 0.3f, 0.5f},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.recipe);
        auto clip = Render(c.recipe);
        ASSERT_TRUE(clip);
        EXPECT_NEAR(clip->length(), c.length, 1e-3);
        EXPECT_EQ(clip->frequency(), c.frequency);
        EXPECT_EQ(clip->channels(), 1);
        EXPECT_EQ(clip->samples(), int(std::lround(c.length * c.frequency)));
        Level l = Measure(*clip);
        EXPECT_NEAR(l.peak, c.peak, 1e-4);
        EXPECT_GT(l.rms, c.rmsLow);
        EXPECT_LT(l.rms, c.rmsHigh);
    }
}

TEST(SoundRecipe, SweepEnvelopeAndStartOffsetShapeTheSound) {
    // Exponential sweep from 200 Hz to 800 Hz: 200 Hz at the start, 400 Hz halfway, 800 Hz at the end.
    auto sweep = Render(R"({"length":1,"layers":[{"wave":"sine","freq":200,"freqEnd":800}]})");
    ASSERT_TRUE(sweep);
    EXPECT_NEAR(Frequency(*sweep, 0.0, 0.1), 214, 20);
    EXPECT_NEAR(Frequency(*sweep, 0.45, 0.55), 400, 25);
    EXPECT_NEAR(Frequency(*sweep, 0.9, 1.0), 750, 50);

    // Attack 0.1 s, decay 0.1 s to sustain 0.25, release 0.2 s at the end of a 1 s layer.
    auto env = Render(
        R"({"length":1,"peak":1,"layers":[{"wave":"square","freq":50,"attack":0.1,"decay":0.1,"sustain":0.25,"release":0.2}]})");
    ASSERT_TRUE(env);
    EXPECT_LT(Measure(*env, 0, 0.02).peak, 0.25f);              // rising
    EXPECT_NEAR(Measure(*env, 0.095, 0.105).peak, 1.f, 0.05f);  // top of the attack
    EXPECT_NEAR(Measure(*env, 0.3, 0.7).peak, 0.25f, 0.01f);    // sustain
    EXPECT_LT(Measure(*env, 0.99, 1.0).peak, 0.02f);            // released

    // A layer placed at 0.3 s for 0.2 s: silence around it.
    auto offset = Render(R"({"length":0.8,"layers":[{"wave":"sine","freq":500,"start":0.3,"length":0.2}]})");
    ASSERT_TRUE(offset);
    EXPECT_EQ(Measure(*offset, 0, 0.3).peak, 0.f);
    EXPECT_GT(Measure(*offset, 0.32, 0.48).rms, 0.5f);
    EXPECT_EQ(Measure(*offset, 0.5, 0.8).peak, 0.f);
}

TEST(SoundRecipe, NoiseIsRepeatableAndFollowsItsSeed) {
    const char* a = R"({"length":0.1,"seed":5,"layers":[{"wave":"noise"}]})";
    const char* b = R"({"length":0.1,"seed":6,"layers":[{"wave":"noise"}]})";
    EXPECT_EQ(Render(a)->Data(), Render(a)->Data());
    EXPECT_NE(Render(a)->Data(), Render(b)->Data());
}

TEST(SoundRecipe, SamplesAreMadeOnFirstUseOrAtLoadWhileADeviceWillPlayThem) {
    const char* recipe = R"({"length":0.25,"sampleRate":8000,"layers":[{"wave":"saw","freq":300}]})";
    auto later = Render(recipe);
    ASSERT_TRUE(later);
    EXPECT_FALSE(later->Prepared());  // nothing synthesised yet: a run without a device never pays for it
    EXPECT_EQ(later->samples(), 2000);
    EXPECT_NEAR(later->length(), 0.25f, 1e-6);
    AudioClip::SetRenderAtLoad(true);
    auto now = Render(recipe);
    AudioClip::SetRenderAtLoad(false);
    EXPECT_TRUE(now->Prepared());
    EXPECT_EQ(later->Data(), now->Data());  // the same samples either way
    EXPECT_TRUE(later->Prepared());
    EXPECT_EQ(later->Data().size(), 2000u);
}

TEST(SoundRecipe, BadRecipesGiveNullOrFallBack) {
    EXPECT_FALSE(Render(R"({"layers":[]})"));                            // no length at all
    EXPECT_FALSE(Render(R"({"length":"long"})"));                        // wrong type
    EXPECT_FALSE(Render(R"({"length":1,"layers":{"wave":"sine"}})"));    // layers not a list
    EXPECT_FALSE(Render(R"([1,2,3])"));                                  // not an object
    auto odd = Render(R"({"length":0.1,"layers":[{"wave":"kazoo"}]})");  // unknown wave: plays a sine
    ASSERT_TRUE(odd);
    EXPECT_GT(Measure(*odd).rms, 0.5f);
    auto silent = Render(R"({"length":0.1,"layers":[{"wave":"sine","volume":0}]})");
    ASSERT_TRUE(silent);
    EXPECT_EQ(Measure(*silent).peak, 0.f);
}

TEST(AudioClipLoad, RecipesFromTheAssetsFolderAreCachedAndMissingOnesAreNull) {
    auto h = FixtureWorld();
    auto tone = AudioClip::Load("tone");
    ASSERT_TRUE(tone);
    EXPECT_EQ(tone->name(), "tone");
    EXPECT_NEAR(tone->length(), 0.5f, 1e-4);
    EXPECT_EQ(tone->frequency(), 22050);
    EXPECT_NEAR(Measure(*tone).peak, 0.6f, 1e-4);
    EXPECT_EQ(AudioClip::Load("tone"), tone);  // one shared copy

    auto punch = AudioClip::Load("punch");
    ASSERT_TRUE(punch);
    EXPECT_NEAR(punch->length(), 0.25f, 1e-3);

    EXPECT_FALSE(AudioClip::Load("no_such_sound"));
    EXPECT_FALSE(AudioClip::Load("no_such_sound"));
    EXPECT_FALSE(AudioClip::Load("bad_type"));
    EXPECT_FALSE(AudioClip::Load("empty"));
    EXPECT_TRUE(AudioClip::Load("odd_wave"));
}

TEST(AudioClipLoad, ARecipeClipIsMadeOnceForTheProcessAndAgainWhenItsFileChanges) {
    testkit::TempDir assets;
    std::filesystem::create_directories(assets.path + "/sounds");
    const std::string file = assets.path + "/sounds/hum.json";
    const char* half = R"({"length":0.5,"sampleRate":8000,"layers":[{"wave":"sine","freq":200}]})";
    const char* quarter = R"({"length":0.25,"sampleRate":8000,"layers":[{"wave":"sine","freq":200}]})";
    std::ofstream(file) << half;
    engine::WorldConfig cfg;
    cfg.assetsDir = assets.path;
    std::shared_ptr<const AudioClip> first, changed;
    {
        testkit::Harness h(cfg);
        first = AudioClip::Load("hum");
        ASSERT_TRUE(first);
        EXPECT_FALSE(first->Prepared());  // headless: nothing synthesised until something reads the samples
        EXPECT_EQ(first->Data().size(), 4000u);
    }
    {
        testkit::Harness h(cfg);  // a new World with an empty asset cache: the same clip, already synthesised
        EXPECT_EQ(AudioClip::Load("hum"), first);
        EXPECT_TRUE(first->Prepared());
    }
    std::ofstream(file) << quarter;
    {
        testkit::Harness h(cfg);
        changed = AudioClip::Load("hum");
        ASSERT_TRUE(changed);
        EXPECT_NE(changed, first);
        EXPECT_EQ(changed->samples(), 2000);
    }
    // A broken file gives null (and is not kept); mended, it loads again.
    std::ofstream(file) << "{ not json";
    {
        testkit::Harness h(cfg);
        EXPECT_FALSE(AudioClip::Load("hum"));
    }
    std::ofstream(file) << quarter;
    {
        testkit::Harness h(cfg);
        EXPECT_EQ(AudioClip::Load("hum"), changed);
    }
}

namespace {
void WriteWav16(const std::string& file, int rate, int channels, const std::vector<int16_t>& samples) {
    std::ofstream out(file, std::ios::binary);
    auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    uint32_t bytes = uint32_t(samples.size() * 2);
    out.write("RIFF", 4);
    u32(36 + bytes);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1);
    u16(uint16_t(channels));
    u32(uint32_t(rate));
    u32(uint32_t(rate * channels * 2));
    u16(uint16_t(channels * 2));
    u16(16);
    out.write("data", 4);
    u32(bytes);
    out.write(reinterpret_cast<const char*>(samples.data()), bytes);
}
}  // namespace

TEST(AudioClipLoad, WavFilesDecodeAndWinOverRecipes) {
    testkit::TempDir assets;
    std::filesystem::create_directories(assets.path + "/sounds");
    // 0.1 s of stereo at 8000 Hz: left at +half scale, right at -quarter scale.
    std::vector<int16_t> pcm;
    for (int i = 0; i < 800; ++i) pcm.insert(pcm.end(), {16384, -8192});
    WriteWav16(assets.path + "/beep.wav", 8000, 2, pcm);
    std::ofstream(assets.path + "/sounds/beep.json") << R"({"length":3,"layers":[{"wave":"sine"}]})";
    std::ofstream(assets.path + "/broken.wav") << "RIFF but not really";

    engine::WorldConfig cfg;
    cfg.assetsDir = assets.path;
    testkit::Harness h(cfg);
    auto beep = AudioClip::Load("beep");
    ASSERT_TRUE(beep);
    EXPECT_EQ(beep->channels(), 2);
    EXPECT_EQ(beep->frequency(), 8000);
    EXPECT_EQ(beep->samples(), 800);
    EXPECT_NEAR(beep->length(), 0.1f, 1e-6);
    EXPECT_NEAR(beep->Data()[0], 0.5f, 1e-3);
    EXPECT_NEAR(beep->Data()[1], -0.25f, 1e-3);
    EXPECT_FALSE(AudioClip::Load("broken"));
}

TEST(AudioClipLoad, OggVorbisFilesDecode) {
    if (std::system("command -v ffmpeg >/dev/null 2>&1") != 0) GTEST_SKIP() << "ffmpeg is not on PATH";
    testkit::TempDir assets;
    std::string cmd = "ffmpeg -loglevel error -y -f lavfi -i sine=frequency=440:duration=0.5:sample_rate=44100 -c:a libvorbis " +
                      assets.path + "/hum.ogg";
    if (std::system(cmd.c_str()) != 0) GTEST_SKIP() << "ffmpeg could not make an Ogg Vorbis file";
    std::ofstream(assets.path + "/garbage.ogg") << "OggS? no";

    engine::WorldConfig cfg;
    cfg.assetsDir = assets.path;
    testkit::Harness h(cfg);
    auto hum = AudioClip::Load("hum");
    ASSERT_TRUE(hum);
    EXPECT_EQ(hum->frequency(), 44100);
    EXPECT_EQ(hum->channels(), 1);
    EXPECT_NEAR(hum->length(), 0.5f, 0.02f);
    EXPECT_NEAR(Frequency(*hum, 0.1, 0.4), 440, 10);
    EXPECT_GT(Measure(*hum).rms, 0.05f);
    EXPECT_FALSE(AudioClip::Load("garbage"));
}
