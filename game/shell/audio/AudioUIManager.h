// Plays the sounds of the user interface by exact name on one shared source, as one-shots that overlap,
// at the user's sound volume and only while sound is on.
#pragma once
#include <string>

#include "engine/audio/AudioSource.h"
#include "game/shell/audio/AudioData.h"
#include "game/shell/core/EventDispatcher.h"
#include "game/shell/core/Singleton.h"

namespace game {

class AudioUIManager : public Singleton<AudioUIManager> {
public:
    /// The bank "AudioData/AudioUIData" (a private copy).
    AudioData audioData;
    /// The one shared source (loop off).
    engine::Ref<engine::AudioSource> ads;
    /// UI sounds are allowed.
    bool bOn = true;
    /// The user's sound volume as a factor 0..1.
    float fValueVolume = 0.8f;
    /// The ChangeSetting listener, removed with the player.
    EventSubscriptions _OnChangeSetting;

    /// Plays the named UI sound once when sound is on; an unknown name only logs.
    void Play(const std::string& soundName);
    /// Re-reads "OnSound" and "VolumeSound"; a volume of 0 switches the UI sounds off.
    void OnChangeSetting();

    void Awake() override;
    void OnDestroy() override { _OnChangeSetting.Clear(); }

    static constexpr const char* kBank = "AudioData/AudioUIData";
};

}  // namespace game
