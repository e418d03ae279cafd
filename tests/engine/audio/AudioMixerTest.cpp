// The software mixer: voices summed, gain, resampling for pitch and rate, looping, stereo and clipping.
#include <gtest/gtest.h>

#include "engine/audio/AudioMixer.h"

using namespace engine;

namespace {
// At the default rate of 1000 a frame lasts one millisecond, so frame counts turn directly into
// clip times.
std::shared_ptr<const AudioClip> Constant(float value, int frames, int rate = 1000) {
    return AudioClip::Create("dc", rate, 1, std::vector<float>(size_t(frames), value));
}
/// 0, 0.001, 0.002 ...: each output sample tells which clip position was read.
std::shared_ptr<const AudioClip> Ramp(int frames, int rate = 1000) {
    std::vector<float> d(static_cast<size_t>(frames));
    for (int i = 0; i < frames; ++i) d[size_t(i)] = float(i) / 1000.f;
    return AudioClip::Create("ramp", rate, 1, d);
}
// The output is interleaved stereo: frame k is at out[2 * k] and out[2 * k + 1]. The buffer starts
// at 99, so a sample the mixer failed to write, or added to instead of overwriting, would show.
std::vector<float> Mix(AudioMixer& m, int frames, int rate = 1000) {
    std::vector<float> out(size_t(frames) * 2, 99.f);
    m.Mix(out.data(), frames, rate);
    return out;
}
}  // namespace

TEST(AudioMixer, SumsVoicesWithTheirGainsAndClips) {
    AudioMixer m;
    uint64_t a = m.Start(Constant(0.25f, 100), {});
    m.Start(Constant(0.5f, 100), {.gain = 0.5f});
    auto out = Mix(m, 10);
    for (float v : out) EXPECT_FLOAT_EQ(v, 0.5f);  // 0.25 + 0.5 * 0.5, both channels

    m.Set(a, {.gain = 4});  // 1.0 + 0.25 goes past full scale
    out = Mix(m, 10);
    EXPECT_FLOAT_EQ(out[0], 1.f);

    m.Set(a, {.gain = 1, .paused = true});
    out = Mix(m, 10);
    EXPECT_FLOAT_EQ(out[0], 0.25f);
    // Two mixes of 10 frames at 1000 Hz give 0.02 s; the third, paused, adds nothing.
    EXPECT_NEAR(m.Get(a)->time, 0.02, 1e-9);  // paused voices hold their place
}

TEST(AudioMixer, PitchAndSampleRateResample) {
    struct Case {
        float pitch;
        // The step is pitch * clipRate / outRate. In the last case that is 2 * 2000 / 1000 = 4, so
        // output frame 31 reads clip frame 124 and gets 0.124.
        int clipRate, outRate;
        double step;  // clip frames per output frame
    } cases[] = {{1, 1000, 1000, 1}, {2, 1000, 1000, 2}, {0.5f, 1000, 1000, 0.5}, {1, 1000, 2000, 0.5}, {2, 2000, 1000, 4}};
    for (auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "pitch " << c.pitch << " " << c.clipRate << "->" << c.outRate);
        AudioMixer m;
        uint64_t id = m.Start(Ramp(400, c.clipRate), {.pitch = c.pitch});
        auto out = Mix(m, 50, c.outRate);
        // With a step of 0.5, frame 7 falls on position 3.5 and must give 0.0035, a value between
        // two clip samples.
        for (int k : {1, 7, 31}) EXPECT_NEAR(out[size_t(2 * k)], c.step * k / 1000.0, 1e-5);
        EXPECT_NEAR(m.Get(id)->time, 50 * c.step / c.clipRate, 1e-9);
    }
}

TEST(AudioMixer, EndsOrLoopsAtTheEndOfTheClip) {
    AudioMixer m;
    uint64_t once = m.Start(Ramp(10), {.pitch = 2});
    // Gain 0 keeps this voice out of the sums below while its position still moves.
    uint64_t looped = m.Start(Ramp(10), {.gain = 0, .loop = true});
    auto out = Mix(m, 8);
    EXPECT_NEAR(out[2 * 4], 0.008, 1e-6);
    EXPECT_FLOAT_EQ(out[2 * 5], 0.f);  // finished after 5 output frames
    EXPECT_TRUE(m.Get(once)->finished);
    EXPECT_NEAR(m.Get(looped)->time, 0.008, 1e-9);
    Mix(m, 5);
    // 8 + 5 = 13 frames into a clip of 10 leaves position 3.
    EXPECT_NEAR(m.Get(looped)->time, 0.003, 1e-9);  // wrapped around
    EXPECT_FALSE(m.Get(looped)->finished);

    // A finished voice can still be queried until TakeFinished hands it over and removes it.
    auto finished = m.TakeFinished();
    ASSERT_EQ(finished.size(), 1u);
    EXPECT_EQ(finished[0].id, once);
    EXPECT_FALSE(m.Get(once));
}

TEST(AudioMixer, StereoKeepsItsSidesAndMonoFeedsBoth) {
    AudioMixer m;
    m.Start(AudioClip::Create("lr", 1000, 2, {0.5f, -0.25f, 0.5f, -0.25f, 0.5f, -0.25f}), {});
    m.Start(Constant(0.1f, 3), {});
    auto out = Mix(m, 2);
    EXPECT_FLOAT_EQ(out[0], 0.6f);
    EXPECT_FLOAT_EQ(out[1], -0.15f);
}

TEST(AudioMixer, AdvanceMovesTimeWithoutOutput) {
    AudioMixer m;
    uint64_t slow = m.Start(Constant(1, 1000), {.pitch = 0.5f});
    uint64_t fast = m.Start(Constant(1, 1000), {.pitch = 2});
    // Clip time moves by the seconds given times the pitch: 0.125 s for slow and 0.5 s for fast.
    // The second call brings fast to 1.0 s, the end of its clip.
    m.Advance(0.25);
    EXPECT_NEAR(m.Get(slow)->time, 0.125, 1e-9);
    EXPECT_NEAR(m.Get(fast)->time, 0.5, 1e-9);
    m.Advance(0.25);
    EXPECT_TRUE(m.Get(fast)->finished);
    EXPECT_FALSE(m.Get(slow)->finished);
    // Start offsets and seeks are in seconds of the clip.
    uint64_t late = m.Start(Constant(1, 1000), {}, 0.75);
    EXPECT_NEAR(m.Get(late)->time, 0.75, 1e-9);
    m.Seek(late, 0.1);
    EXPECT_NEAR(m.Get(late)->time, 0.1, 1e-9);
    // A null clip starts no voice and gives id 0.
    EXPECT_EQ(m.Start(nullptr, {}), 0u);
}
