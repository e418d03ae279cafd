// Plays the menu music: one track at a time at the user's music volume; switching music off pauses it,
// on again resumes it.
#pragma once
#include <string>

#include "engine/audio/AudioSource.h"
#include "game/shell/AudioData.h"
#include "game/shell/EventDispatcher.h"
#include "game/shell/Singleton.h"

namespace game {

class MusicMenuManager : public Singleton<MusicMenuManager> {
public:
    /// The bank "AudioData/MusicMenuData" (a private copy).
    AudioData audioData;
    /// The background source.
    engine::Ref<engine::AudioSource> ads;
    /// Music is allowed.
    bool bOn = true;
    /// The user's music volume as a factor 0..1.
    float fValueVolume = 0.8f;
    /// The ChangeSetting listener, removed with the player.
    EventSubscriptions _OnChangeSetting;
    /// The track counts as playing.
    bool bPlayingBG = false;
    /// Name of the last track started.
    std::string sNameBG;

    /// Starts the named track from its beginning; nothing while music is off; an unknown name only logs.
    void Play(const std::string& name);
    /// Stops the track.
    void Stop();
    /// Holds the track where it is.
    void Pause();
    /// Re-reads "OnMusic" and "VolumeMusic" (as MusicManager does).
    void OnChangeSetting();

    void Awake() override;
    void OnDestroy() override { _OnChangeSetting.Clear(); }

    static constexpr const char* kBank = "AudioData/MusicMenuData";
};

}  // namespace game
