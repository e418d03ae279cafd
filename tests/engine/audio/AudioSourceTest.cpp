// AudioSource playback on the engine's frame clock, as the headless probe sees it, and the audio device path.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "support/Harness.h"

using namespace engine;

namespace {

// Every sample is 0.5, so summed voices are easy to predict. The frame count is cut down to a
// whole number: 0.0157 s at 1000 Hz becomes 15 frames.
std::shared_ptr<const AudioClip> Clip(const std::string& name, float seconds, int rate = 1000) {
    return AudioClip::Create(name, rate, 1, std::vector<float>(size_t(seconds * float(rate)), 0.5f));
}

// GoogleTest builds a new fixture for each test, so each one starts with its own harness. Tests
// set up sources, step the harness in frames of 1/60 s, then read the result from the source, from
// the probe's event list or from the mixer's voices.
class AudioSourceTest : public ::testing::Test {
protected:
    // The clip may be left null for a source that plays only one-shots.
    AudioSource* Source(const std::string& name, std::shared_ptr<const AudioClip> clip = nullptr) {
        auto* s = GameObject::Create(name)->AddComponent<AudioSource>();
        s->clip = std::move(clip);
        return s;
    }
    AudioSystem& Audio() { return h.world().GetSystem<AudioSystem>(); }
    std::vector<AudioEvent> Events(AudioEvent::Kind kind) {
        std::vector<AudioEvent> out;
        for (auto& e : Audio().Probe())
            if (e.kind == kind) out.push_back(e);
        return out;
    }
    /// Real seconds from a clip's Play to its Finish, as the probe recorded them.
    double PlayedFor(const std::string& clip) {
        // -1 marks an event not seen, and a missing Play or Finish makes the result -1. If the
        // clip was played more than once, the last Play and the last Finish count.
        double start = -1, end = -1;
        for (auto& e : Audio().Probe()) {
            if (e.clip != clip) continue;
            if (e.kind == AudioEvent::Kind::Play) start = e.realTime;
            if (e.kind == AudioEvent::Kind::Finish) end = e.realTime;
        }
        return start >= 0 && end >= 0 ? end - start : -1;
    }
    testkit::Harness h;
};

}  // namespace

TEST_F(AudioSourceTest, PlaysForTheClipLengthDividedByPitch) {
    struct Case {
        float pitch;
        double seconds;
    } cases[] = {{1, 1.0}, {2, 0.5}, {0.5f, 2.0}, {1.5f, 2.0 / 3.0}};
    for (auto& c : cases) {
        SCOPED_TRACE(c.pitch);
        // Every case uses the same clip name, so events left from the case before would spoil the
        // count of Play events below.
        Audio().ClearProbe();
        auto* s = Source("voice", Clip("second", 1));
        s->pitch = c.pitch;
        s->Play();
        EXPECT_TRUE(s->isPlaying());
        // Stops two frames short of the expected end; the three steps after it go one frame past.
        // At pitch 2 the end is at frame 30, so the source must still play at frame 28 and be done
        // at frame 31.
        h.AdvanceSeconds(c.seconds - 2.0 / 60);
        EXPECT_TRUE(s->isPlaying());
        h.Step(3);
        EXPECT_FALSE(s->isPlaying());
        EXPECT_NEAR(PlayedFor("second"), c.seconds, 1.5 / 60);
        ASSERT_EQ(Events(AudioEvent::Kind::Play).size(), 1u);
        EXPECT_FLOAT_EQ(Events(AudioEvent::Kind::Play)[0].pitch, c.pitch);
        h.world().DestroyImmediate(s->gameObject());
    }
}

TEST_F(AudioSourceTest, PlaybackRunsOnRealTimeNotGameTime) {
    auto* s = Source("ui", Clip("click", 0.5f));
    // Game time stands still from here on, so progress of the sound can only come from real time.
    Time::timeScale = 0;
    s->Play();
    h.AdvanceSeconds(0.25);
    EXPECT_NEAR(s->time(), 0.25, 1.5 / 60);
    h.AdvanceSeconds(0.3);
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioSourceTest, LoopingKeepsPlayingPastItsLengthUntilLoopIsCleared) {
    auto* s = Source("music", Clip("theme", 1));
    s->loop = true;
    s->Play();
    h.AdvanceSeconds(2.5);
    EXPECT_TRUE(s->isPlaying());
    // 2.5 s into a clip of 1 s is the middle of the third pass. The two wraps before it record no
    // Finish event.
    EXPECT_NEAR(s->time(), 0.5, 1.5 / 60);
    EXPECT_TRUE(Events(AudioEvent::Kind::Finish).empty());
    EXPECT_TRUE(Events(AudioEvent::Kind::Play)[0].loop);

    s->loop = false;  // applies to the playing clip: it ends at its next end
    // The position goes from 0.5 to 0.95, still short of the end; the next 0.1 s passes it.
    h.AdvanceSeconds(0.45);
    EXPECT_TRUE(s->isPlaying());
    h.AdvanceSeconds(0.1);
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(Events(AudioEvent::Kind::Finish).size(), 1u);
}

TEST_F(AudioSourceTest, TwoMusicStreamsOverlap) {
    auto* background = Source("music", Clip("theme", 3));
    auto* sting = Source("sting", Clip("victory", 2));
    background->loop = true;
    background->Play();
    h.AdvanceSeconds(1);
    sting->Play();
    h.AdvanceSeconds(1);
    auto playing = Audio().Playing();
    ASSERT_EQ(playing.size(), 2u);
    EXPECT_EQ(playing[0].clip, "theme");
    EXPECT_EQ(playing[1].clip, "victory");
    EXPECT_NEAR(playing[0].time, 2, 1.5 / 60);
    EXPECT_NEAR(playing[1].time, 1, 1.5 / 60);
    // The sting reaches 2.5 s, past its 2 s. The looping background reaches 3.5 s and wraps at 3 s
    // to 0.5.
    h.AdvanceSeconds(1.5);
    EXPECT_FALSE(sting->isPlaying());
    EXPECT_TRUE(background->isPlaying());
    EXPECT_NEAR(background->time(), 0.5, 1.5 / 60);

    // Both are really mixed: their levels add up in the output.
    sting->Play();
    // 32 stereo frames fill the 64 floats. Each voice holds a constant 0.5, so any sample of the
    // mix is 1.0 while both play.
    std::vector<float> out(64);
    Audio().Mixer().Mix(out.data(), 32, 1000);
    EXPECT_FLOAT_EQ(out[10], 1.f);
}

TEST_F(AudioSourceTest, TheProbeSeesOneShotsWithTheirVolumes) {
    auto* s = Source("fighter");
    s->volume = 0.8f;
    // A one-shot's own volume is multiplied by the source's: 0.8 * 0.5 = 0.4. The kick below gives
    // none and plays at 0.8.
    s->PlayOneShot(Clip("punch", 0.2f), 0.5f);
    h.Step();
    s->PlayOneShot(Clip("kick", 0.3f));
    // A null clip is ignored, which is why only two Play events are expected.
    s->PlayOneShot(nullptr);
    EXPECT_TRUE(s->isPlaying());
    auto plays = Events(AudioEvent::Kind::Play);
    ASSERT_EQ(plays.size(), 2u);
    EXPECT_EQ(plays[0].clip, "punch");
    EXPECT_EQ(plays[0].source, "fighter");
    EXPECT_TRUE(plays[0].oneShot);
    EXPECT_FALSE(plays[0].loop);
    EXPECT_FLOAT_EQ(plays[0].volume, 0.4f);
    EXPECT_FLOAT_EQ(plays[1].volume, 0.8f);
    // Events carry the time of their frame, so sounds started one step apart differ by exactly one
    // frame.
    EXPECT_NEAR(plays[1].realTime - plays[0].realTime, 1.0 / 60, 1e-9);

    h.AdvanceSeconds(0.5);
    auto finished = Events(AudioEvent::Kind::Finish);
    ASSERT_EQ(finished.size(), 2u);
    EXPECT_FALSE(s->isPlaying());
    Audio().ClearProbe();
    EXPECT_TRUE(Audio().Probe().empty());
}

TEST_F(AudioSourceTest, VolumeAndMuteChangesApplyToWhatIsPlaying) {
    auto* s = Source("music", Clip("theme", 5));
    s->Play();
    s->PlayOneShot(Clip("cheer", 5), 0.5f);
    // Playing() shows the new volume without a step. The one-shot keeps its own factor, giving 0.4
    // * 0.5 = 0.2.
    s->volume = 0.4f;
    auto playing = Audio().Playing();
    ASSERT_EQ(playing.size(), 2u);
    EXPECT_FLOAT_EQ(playing[0].volume, 0.4f);
    EXPECT_FLOAT_EQ(playing[1].volume, 0.2f);
    s->mute = true;
    // The mixer's voices are checked after a step, because source settings are passed on to them
    // as the frame runs.
    h.Step();
    for (auto& v : Audio().Mixer().Voices()) EXPECT_EQ(v.params.gain, 0.f);
    EXPECT_TRUE(s->isPlaying());  // muted, not stopped
    s->volume = 7;                // out of range: full volume
    s->mute = false;
    EXPECT_FLOAT_EQ(Audio().Playing()[0].volume, 1.f);
}

// The system sends a voice only the settings that changed: each change, also one back to a value the voice
// had before, reaches the mixer by the end of the frame it was made in.
TEST_F(AudioSourceTest, EachSettingChangeReachesTheMixerInItsFrame) {
    auto* s = Source("music", Clip("theme", 30));
    s->loop = true;
    s->volume = 1;
    s->Play();
    h.Step();
    // The cases build on each other and must stay in this order: all change the same source, and
    // each row expects the settings left by the rows above. The volume set while muted, for
    // example, first shows as gain 0.25 in the row that unmutes.
    const struct {
        const char* change;
        std::function<void()> apply;
        float gain, pitch;
        bool loop;
    } cases[] = {
        {"volume down", [&] { s->volume = 0.5f; }, 0.5f, 1, true},
        {"volume back up", [&] { s->volume = 1; }, 1, 1, true},
        {"muted", [&] { s->mute = true; }, 0, 1, true},
        {"volume while muted", [&] { s->volume = 0.25f; }, 0, 1, true},
        {"unmuted", [&] { s->mute = false; }, 0.25f, 1, true},
        {"pitch up", [&] { s->pitch = 2; }, 0.25f, 2, true},
        {"pitch out of range", [&] { s->pitch = 50; }, 0.25f, AudioMixer::kMaxPitch, true},
        {"pitch back", [&] { s->pitch = 1; }, 0.25f, 1, true},
        {"loop off", [&] { s->loop = false; }, 0.25f, 1, false},
        {"loop on", [&] { s->loop = true; }, 0.25f, 1, true},
        {"no change", [] {}, 0.25f, 1, true},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.change);
        c.apply();
        h.Step();
        auto voices = Audio().Mixer().Voices();
        // The clip loops or has most of its 30 s left, so its voice cannot end during the cases.
        ASSERT_EQ(voices.size(), 1u);
        EXPECT_FLOAT_EQ(voices[0].params.gain, c.gain);
        EXPECT_FLOAT_EQ(voices[0].params.pitch, c.pitch);
        EXPECT_EQ(voices[0].params.loop, c.loop);
    }
}

// Sounds that end in a row of frames, or together, or at once (started at their end), are each collected
// in the frame they end in.
TEST_F(AudioSourceTest, SoundsEndingInFollowingFramesAreEachCollected) {
    auto* s = Source("fighter");
    // Taking a millisecond off makes each sound end inside its frame and not on the boundary,
    // where rounding could move it to the next one. The first lasts about 15 ms of a frame of 16.7
    // ms.
    for (int i = 0; i < 3; ++i) s->PlayOneShot(Clip("hit" + std::to_string(i), (i + 1) / 60.f - 0.001f));
    s->PlayOneShot(Clip("hit2b", 3 / 60.f - 0.001f));
    std::vector<size_t> finishedAfter;
    for (int f = 0; f < 4; ++f) {
        h.Step();
        finishedAfter.push_back(Events(AudioEvent::Kind::Finish).size());
    }
    // The counts are running totals: one sound ends in each of the first two frames, hit2 and
    // hit2b end together in the third, and the fourth adds nothing.
    EXPECT_EQ(finishedAfter, (std::vector<size_t>{1, 2, 4, 4}));
    EXPECT_FALSE(s->isPlaying());

    auto* music = Source("music", Clip("theme", 1));
    music->SetTime(5);  // while stopped, past the end: the next Play is over at once
    music->Play();
    h.Step();
    EXPECT_EQ(Events(AudioEvent::Kind::Finish).size(), 5u);
    EXPECT_FALSE(music->isPlaying());
}

TEST_F(AudioSourceTest, PauseHoldsStopEndsAndTimeSeeks) {
    auto* s = Source("music", Clip("theme", 2));
    s->Play();
    s->PlayOneShot(Clip("cheer", 2));
    h.AdvanceSeconds(0.5);
    s->Pause();
    h.AdvanceSeconds(1);
    EXPECT_FALSE(s->isPlaying());
    EXPECT_NEAR(s->time(), 0.5, 1.5 / 60);
    // Pause holds the one-shot as well as the clip.
    for (auto& p : Audio().Playing()) EXPECT_TRUE(p.paused);
    s->UnPause();
    h.AdvanceSeconds(0.5);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_NEAR(s->time(), 1.0, 1.5 / 60);

    s->SetTime(1.75f);
    // No step is needed: a seek on a playing source shows at once.
    EXPECT_NEAR(s->time(), 1.75, 1e-6);
    s->Stop();
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(s->time(), 0.f);
    EXPECT_EQ(Events(AudioEvent::Kind::Stop).size(), 2u);  // the clip and the one-shot
    EXPECT_TRUE(Audio().Playing().empty());

    s->SetTime(1.5f);  // while stopped: where the next Play starts
    s->Play();
    EXPECT_NEAR(s->time(), 1.5, 1e-6);
    // 1.5 + 0.6 = 2.1 s, past the end of the 2 s clip.
    h.AdvanceSeconds(0.6);
    EXPECT_FALSE(s->isPlaying());

    s->Play();  // Play restarts from the beginning once played through
    EXPECT_NEAR(s->time(), 0, 1e-6);
    s->Play();  // and when already playing
    // Only the second Play adds a Stop event, as it cuts off a playing clip. The first followed a
    // clip that had ended by itself.
    EXPECT_EQ(Events(AudioEvent::Kind::Stop).size(), 3u);
}

TEST_F(AudioSourceTest, PlayOnAwakeAndDisablingOrDestroyingTheSource) {
    auto* ambience = Source("ambience", Clip("wind", 5));
    // Setting this after the component was added is early enough, because it is acted on in the
    // first step.
    ambience->playOnAwake = true;
    ambience->loop = true;
    EXPECT_FALSE(ambience->isPlaying());
    h.Step();  // Start
    EXPECT_TRUE(ambience->isPlaying());
    // Deactivating the object stops the sound at once, without waiting for a step.
    ambience->gameObject()->SetActive(false);
    EXPECT_FALSE(ambience->isPlaying());
    EXPECT_EQ(Events(AudioEvent::Kind::Stop).size(), 1u);
    ambience->Play();  // a disabled source cannot play
    EXPECT_FALSE(ambience->isPlaying());
    ambience->gameObject()->SetActive(true);  // re-enabled: plays again
    EXPECT_TRUE(ambience->isPlaying());

    auto* s = Source("doomed", Clip("scream", 5));
    s->Play();
    Destroy(s->gameObject());
    // After these steps the destroyed source's sound is gone and only the looping ambience
    // remains.
    h.Step(2);
    EXPECT_EQ(Audio().Playing().size(), 1u);
    EXPECT_EQ(Events(AudioEvent::Kind::Stop).back().clip, "scream");

    auto* empty = Source("empty");
    empty->Play();  // no clip: nothing happens
    EXPECT_FALSE(empty->isPlaying());
}

namespace {
/// Picks the SDL audio driver for one test.
struct AudioDriver {
    // Must be created before the harness, since SDL reads the variable when audio is opened.
    // Locals are destroyed in reverse order, so the variable is removed only after the harness is
    // gone.
    explicit AudioDriver(const char* name) { setenv("SDL_AUDIODRIVER", name, 1); }
    ~AudioDriver() { unsetenv("SDL_AUDIODRIVER"); }
};
// A run that is not headless asks for a real output device, which the fixture's default harness is
// not set up to do here.
WorldConfig Windowed() {
    WorldConfig cfg;
    cfg.headless = false;
    return cfg;
}
}  // namespace

TEST(AudioDevice, PlaybackFollowsTheDeviceClock) {
    AudioDriver driver("dummy");
    testkit::Harness h(Windowed());
    auto& audio = h.world().GetSystem<AudioSystem>();
    if (!audio.DeviceOpen()) GTEST_SKIP() << "SDL's dummy audio driver is not available";
    auto* s = GameObject::Create("music")->AddComponent<AudioSource>();
    s->clip = Clip("theme", 0.3f, 48000);
    s->Play();
    // The engine's frames go much faster than real time here; the sound still lasts 0.3 s of device time.
    auto start = std::chrono::steady_clock::now();
    // 60 frames are a full second of engine time, more than three times the clip's length. Still
    // playing afterwards shows that the frame clock is not what moves the sound.
    h.Step(60);
    EXPECT_TRUE(s->isPlaying());
    // Stepping lets the system notice the end, and the sleep gives the device real time to play.
    // The 5 s limit keeps a stalled device from hanging the test.
    while (s->isPlaying() && std::chrono::steady_clock::now() - start < std::chrono::seconds(5)) {
        h.Step();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_FALSE(s->isPlaying());
    // The bound is below 0.3 s because a device takes samples in blocks, ahead of what has been
    // heard.
    EXPECT_GE(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), 0.2);
}

TEST(AudioDevice, WithoutADeviceTheGameRunsSilentlyOnTheFrameClock) {
    // SDL has no driver of this name, so opening fails even on a machine with working audio.
    AudioDriver driver("no-such-driver");
    testkit::Harness h(Windowed());
    auto& audio = h.world().GetSystem<AudioSystem>();
    EXPECT_FALSE(audio.DeviceOpen());
    auto* s = GameObject::Create("music")->AddComponent<AudioSource>();
    s->clip = Clip("theme", 0.5f);
    s->Play();
    // With no device, stepping alone must carry the sound past its 0.5 s and record its Finish
    // event.
    h.AdvanceSeconds(0.55);
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(audio.Probe().back().kind, AudioEvent::Kind::Finish);
}
