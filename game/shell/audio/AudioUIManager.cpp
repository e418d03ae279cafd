// User-interface sounds.
#include "game/shell/audio/AudioUIManager.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "game/shell/saved/SettingData.h"

namespace game {

// Plays interface sounds from a private bank through a single source added in Awake. The settings
// are read once at the start and again on each ChangeSetting event, and Play uses the values last
// read.
void AudioUIManager::Awake() {
    ads = gameObject()->AddComponent<engine::AudioSource>();
    ads->loop = false;
    audioData = AudioData::LoadCopy(kBank);
    OnChangeSetting();
    _OnChangeSetting.Add(EventID::ChangeSetting, [this](const EventParam&) { OnChangeSetting(); });
}

void AudioUIManager::OnChangeSetting() {
    SettingData::ReadSound(bOn, fValueVolume);
}

void AudioUIManager::Play(const std::string& soundName) {
    // Tested before the lookup, so unknown names are not logged while sound is off.
    if (!bOn) return;
    Sound* s = audioData.Find(soundName);
    if (!s) {
        spdlog::info("AudioUIManager {} not found", soundName);
        return;
    }
    s->PlayOneShotOn(ads.get(), fValueVolume);
}

}  // namespace game
