// Plays the fight music: one background track at a time (starting one replaces the last at once) and short
// stingers over it, at the user's music volume; switching music off pauses the track, on again resumes it.
#pragma once
#include <string>

#include "engine/audio/AudioSource.h"
#include "game/shell/AudioData.h"
#include "game/shell/EventDispatcher.h"
#include "game/shell/Singleton.h"

namespace game {

class MusicManager : public Singleton<MusicManager> {
public:
    /// The bank "AudioData/MusicData" (a private copy).
    AudioData audioData;
    /// The background source.
    engine::Ref<engine::AudioSource> ads;
    /// The stinger source.
    engine::Ref<engine::AudioSource> adsOneShot;
    /// Music is allowed.
    bool bOn = true;
    /// The user's music volume as a factor 0..1.
    float fValueVolume = 0.8f;
    /// The ChangeSetting listener, removed with the player.
    EventSubscriptions _OnChangeSetting;
    /// The background track counts as playing.
    bool bPlayingBG = false;
    /// Name of the last background track started.
    std::string sNameBG;

    /// Starts the named background track from its beginning (also when it already plays); nothing while music
    /// is off (and nothing is remembered for later); an unknown name only logs.
    void Play(const std::string& name);
    /// Plays the named clip once over the background track; an unknown name only logs.
    void PlayOneShot(const std::string& name);
    /// The fight-start stinger "ThoiKen1".."ThoiKen3", drawn at random.
    void PlayStartFight();
    /// Stops the background track.
    void Stop();
    /// Holds the background track where it is.
    void Pause();
    /// Re-reads "OnMusic" and "VolumeMusic": resumes a paused track, moves its volume to the new level, pauses
    /// it when music is off or its volume is 0.
    void OnChangeSetting();

    void Awake() override;
    void OnDestroy() override { _OnChangeSetting.Clear(); }

    static constexpr const char* kBank = "AudioData/MusicData";
};

}  // namespace game
