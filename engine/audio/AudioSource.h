// AudioSource: a component that plays a clip (looping or not) and one-shots over it. 2D: no spatial effects.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"

namespace engine {

class AudioSystem;

class AudioSource final : public Behaviour {
public:
    /// The clip Play() starts; changing it does not affect a clip already playing.
    std::shared_ptr<const AudioClip> clip;
    /// Level 0..1; changes apply to what is playing, one-shots included.
    float volume = 1;
    /// Playback rate and pitch factor, 0.1..3 (2: twice as fast, an octave up); applies to what is playing.
    float pitch = 1;
    /// Play() repeats the clip until stopped; applies to the playing clip.
    bool loop = false;
    /// Play the clip when the source starts, and again whenever it is re-enabled.
    bool playOnAwake = false;
    /// Silences the source without stopping it (playback time keeps moving).
    bool mute = false;

    /// Starts the clip from the beginning (or from the time set while stopped); restarts it when playing.
    void Play();
    /// Stops the clip and the source's one-shots.
    void Stop();
    /// Holds the clip and the one-shots where they are.
    void Pause();
    /// Resumes after Pause.
    void UnPause();
    /// Plays `oneShot` once over whatever plays, at volume x volumeScale; Stop and Pause apply to it too.
    void PlayOneShot(std::shared_ptr<const AudioClip> oneShot, float volumeScale = 1);

    /// True while the clip or a one-shot of this source sounds (false when paused or stopped).
    bool isPlaying() const;
    /// Seconds into the playing clip (while stopped: where the next Play starts).
    float time() const;
    /// Moves the playing clip to `seconds` (while stopped: the next Play starts there).
    void SetTime(float seconds);

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class AudioSystem;
    AudioSystem* System(bool create) const;
    /// The voice ended by itself (called by the audio system).
    void ForgetVoice(uint64_t id);

    uint64_t main_ = 0;
    std::vector<uint64_t> oneShots_;
    bool paused_ = false;
    bool startedOnce_ = false;
    float startTime_ = 0;
};

}  // namespace engine
