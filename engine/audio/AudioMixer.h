// The software mixer: the voices that are sounding, resampled (pitch) and summed into stereo output.
// Thread-safe: the audio device's callback mixes while the main thread starts, changes and stops voices.
#pragma once
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace engine {

class AudioMixer {
public:
    /// Pitch factors outside this range are clamped.
    static constexpr float kMinPitch = 0.1f, kMaxPitch = 3.f;
    /// How a voice sounds; the owner updates it whenever its settings change.
    struct Params {
        float gain = 1;   // linear level, 0 silent
        float pitch = 1;  // playback rate factor (2: an octave up, twice as fast)
        bool loop = false;
        bool paused = false;
    };
    /// A voice as seen from outside.
    struct VoiceState {
        uint64_t id = 0;
        std::shared_ptr<const AudioClip> clip;
        Params params;
        double time = 0;  // seconds into the clip
        bool finished = false;
    };

    /// Starts a voice at `startSeconds` into the clip; returns its id (0 when the clip is null).
    uint64_t Start(std::shared_ptr<const AudioClip> clip, const Params& params, double startSeconds = 0);
    /// Changes how a playing voice sounds (no-op for unknown ids).
    void Set(uint64_t id, const Params& params);
    /// Moves a voice to `seconds` into its clip.
    void Seek(uint64_t id, double seconds);
    /// Removes a voice at once.
    void Remove(uint64_t id);
    /// State of a voice, or nothing when it is unknown (removed or collected).
    std::optional<VoiceState> Get(uint64_t id) const;
    /// Every voice still held (finished ones until they are collected).
    std::vector<VoiceState> Voices() const;
    /// Removes and returns the voices that reached their end (at once, without the lock, while none did).
    std::vector<VoiceState> TakeFinished();

    /// Moves every unpaused voice on by `seconds` of playback without producing sound (no device).
    void Advance(double seconds);
    /// Writes `frames` stereo frames (interleaved L, R) at `rate` Hz into `out`, moving the voices on.
    void Mix(float* out, int frames, int rate);

private:
    struct Voice {
        uint64_t id;
        std::shared_ptr<const AudioClip> clip;
        Params params;
        double position = 0;  // sample frames into the clip
        bool finished = false;
    };
    void Move(Voice& v, double frames);
    static VoiceState StateOf(const Voice& v);
    Voice* Find(uint64_t id);

    mutable std::mutex mutex_;
    // Set (under the lock) when a voice reaches its end; TakeFinished clears it before it collects.
    std::atomic<bool> finishedWaiting_{false};
    std::vector<Voice> voices_;
    uint64_t nextId_ = 1;
};

}  // namespace engine
