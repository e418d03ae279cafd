// Skill sounds.
#include "game/combat/skills/AudioPowManager.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "game/shell/saved/SettingData.h"

namespace game {

// Plays a hero's skill sounds from a private copy of that hero's bank. Awake creates the source
// and reads the sound setting, which later setting events refresh; Play finds nothing until
// LoadData has succeeded.
void AudioPowManager::Awake() {
    ads = gameObject()->AddComponent<engine::AudioSource>();
    ads->loop = false;
    OnChangeSetting();
    _OnChangeSetting.Add(EventID::ChangeSetting, [this](const EventParam&) { OnChangeSetting(); });
}

void AudioPowManager::OnChangeSetting() {
    SettingData::ReadSound(bOn, fValueVolume);
}

void AudioPowManager::LoadData(const std::string& charID) {
    std::string bank = path + "Pow" + charID;
    auto shared = engine::Resources::Load<AudioData>(bank);
    if (!shared) {
        spdlog::error("AudioPowManager Pow{} not found", charID);
        // Dropping the old bank keeps the previous hero's sounds from playing for this one.
        audioData.reset();
        return;
    }
    audioData = *shared;  // the players bind sources to their own copy, never to the shared bank
    for (auto& s : audioData->Sounds) s.audioSource.reset();
}

void AudioPowManager::Play(const std::string& name) {
    if (!bOn) return;
    Sound* s = nullptr;
    // A one-sound bank ignores the name, so even an unknown name plays; an empty bank goes to the
    // lookup.
    if (audioData && audioData->Sounds.size() == 1)
        s = &audioData->Sounds.front();
    else if (audioData)
        s = audioData->Find(name);
    if (!s) {
        spdlog::error("AudioPowManager {} not found", name);
        return;
    }
    s->PlayOneShotOn(ads.get(), fValueVolume);
}

}  // namespace game
