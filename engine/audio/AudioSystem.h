// The engine's audio service: the output device (window runs), the frame-clock playback (headless or
// without a device), and the probe that tells tests what played.
#pragma once
#include <SDL2/SDL.h>

#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioMixer.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"

namespace engine {

class AudioSource;

/// One entry of the probe: a sound that started, was stopped, or reached its end.
struct AudioEvent {
    enum class Kind { Play, Stop, Finish };
    Kind kind = Kind::Play;
    std::string clip;     // clip name (its resource path)
    std::string source;   // name of the AudioSource's object
    double realTime = 0;  // real seconds since start (Time::realtimeSinceStartup)
    float volume = 0;     // level heard: source volume x one-shot scale, 0 when muted
    float pitch = 1;
    bool loop = false;
    bool oneShot = false;
};

/// A sound that is playing or paused right now.
struct PlayingSound {
    std::string clip;
    std::string source;
    float volume = 0;  // level heard now, 0 when muted
    float pitch = 1;
    float time = 0;  // seconds into the clip
    bool loop = false;
    bool oneShot = false;
    bool paused = false;
};

/// Obtained with World::Current()->GetSystem<AudioSystem>(). Playback runs on real time: Time.timeScale
/// does not slow or stop sounds (the game pauses them explicitly).
class AudioSystem final : public System {
public:
    /// Opens the audio device unless the World is headless; a device that cannot be opened is logged
    /// and playback continues silently on the frame clock.
    AudioSystem();
    ~AudioSystem() override;
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    int Order() const override { return 50; }
    /// Moves playback on by the frame's real seconds (without a device), collects finished sounds.
    void BeginFrame() override;
    /// Applies the sources' volume, pitch, loop and mute changes made during the frame.
    void EndFrame() override;

    /// True when sound goes to a real output device.
    bool DeviceOpen() const { return device_ != 0; }

    /// What played since the last ClearProbe (oldest first; at most kProbeLimit entries are kept).
    const std::vector<AudioEvent>& Probe() const { return probe_; }
    void ClearProbe() { probe_.clear(); }
    static constexpr size_t kProbeLimit = 4096;
    /// The sounds playing or paused now, with the sources' latest settings applied.
    std::vector<PlayingSound> Playing();

    /// The mixer, to read and mix; a voice's settings come from its source (the system sends only changes).
    AudioMixer& Mixer() { return mixer_; }

    // Used by AudioSource ------------------------------------------------------
    /// Starts a voice for `source` and records its Play event; returns the voice id (0: nothing to play).
    uint64_t StartVoice(AudioSource* source, std::shared_ptr<const AudioClip> clip, float volumeScale, bool oneShot,
                        double startSeconds);
    /// Removes a voice and records its Stop event.
    void StopVoice(uint64_t id);
    /// Pushes the source's current settings to its voices.
    void Sync(AudioSource* source);

private:
    struct Owner {
        Ref<AudioSource> source;
        std::string sourceName;
        float volumeScale = 1;
        bool oneShot = false;
        /// What the mixer holds for the voice: the sync sends only a change.
        AudioMixer::Params applied;
        /// The source's settings as last looked at, bit for bit: while they stay, so does what they give.
        struct Settings {
            float volume = 0, pitch = 0;
            bool loop = false, mute = false, paused = false;
        } seen;
        bool seenValid = false;
    };
    AudioMixer::Params ParamsFor(const Owner& owner) const;
    /// Sends the owner's current settings to its voice when they differ from the ones it has.
    void Apply(uint64_t id, Owner& owner);
    void Record(AudioEvent::Kind kind, const Owner& owner, const AudioMixer::VoiceState& voice);
    void SyncAll();
    void OpenDevice();
    static void Callback(void* self, Uint8* stream, int bytes);

    AudioMixer mixer_;
    SDL_AudioDeviceID device_ = 0;
    int deviceRate_ = 0;
    bool subsystemUp_ = false;
    std::unordered_map<uint64_t, Owner> owners_;  // voice id -> who plays it
    std::vector<AudioEvent> probe_;
};

}  // namespace engine
