// The skill sound bank: loads the current hero's bank of skill sounds ("AudioData/Pow/Pow" + hero id) and plays
// them by name on one source, at the user's sound volume and only while sound is on. Kept across scenes.
#pragma once
#include <optional>
#include <string>

#include "engine/audio/AudioSource.h"
#include "game/shell/audio/AudioData.h"
#include "game/shell/core/EventDispatcher.h"
#include "game/shell/core/Singleton.h"

namespace game {

class AudioPowManager : public Singleton<AudioPowManager> {
public:
    /// The bank of the hero last loaded (a private copy); none before the first load or after a missing one.
    std::optional<AudioData> audioData;
    /// The manager's single source (loop off).
    engine::Ref<engine::AudioSource> ads;
    /// Folder of the banks.
    std::string path = "AudioData/Pow/";
    /// Skill sounds are played.
    bool bOn = true;
    /// The user's sound volume as a factor 0..1.
    float fValueVolume = 0.8f;
    /// The ChangeSetting listener, removed with the manager.
    EventSubscriptions _OnChangeSetting;

    /// Makes the bank of hero `charID` current; a missing bank is logged and leaves the manager without one.
    void LoadData(const std::string& charID);
    /// Plays one sound once: the one named exactly `name`, or the only sound of a one-sound bank.
    void Play(const std::string& name);
    /// Re-reads "OnSound" and "VolumeSound"; a volume of 0 turns the skill sounds off.
    void OnChangeSetting();

    void Awake() override;
    void OnDestroy() override { _OnChangeSetting.Clear(); }
};

}  // namespace game
