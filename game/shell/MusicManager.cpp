// Fight music.
#include "game/shell/MusicManager.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "game/shell/SettingData.h"

namespace game {

// Drives the fight music from a private bank through two sources, one for the background track and
// one for stingers. Awake adds the sources, loads the bank and reads the settings, so the play
// calls have nothing to play before it has run. OnChangeSetting later refreshes the flag and
// volume factor that both play calls read.
void MusicManager::Awake() {
    ads = gameObject()->AddComponent<engine::AudioSource>();
    adsOneShot = gameObject()->AddComponent<engine::AudioSource>();
    audioData = AudioData::LoadCopy(kBank);
    bOn = SettingData::OnMusic();
    fValueVolume = std::clamp(SettingData::VolumeMusic() / 100.f, 0.f, 1.f);
    if (fValueVolume <= 0) bOn = false;
    _OnChangeSetting.Add(EventID::ChangeSetting, [this](const EventParam&) { OnChangeSetting(); });
}

void MusicManager::Play(const std::string& name) {
    if (!bOn) return;
    Sound* s = audioData.Find(name);
    if (!s) {
        spdlog::info("MusicManager {}not found", name);
        return;
    }
    auto* src = ads.get();
    if (!src) return;
    // Kept so that OnChangeSetting can find this track's own level again when the user's volume
    // moves.
    sNameBG = name;
    s->audioSource = src;
    src->clip = s->clip;
    // A sound level of 0.5 at a user volume of 80 gives 0.5 * 0.8 = 0.4.
    src->volume = s->fVolume * fValueVolume;
    src->pitch = s->fPitch;
    src->loop = s->loop;
    src->Play();
    bPlayingBG = true;
}

void MusicManager::PlayOneShot(const std::string& name) {
    if (!bOn) return;
    Sound* s = audioData.Find(name);
    if (!s) {
        spdlog::info("MusicManager {}not found", name);
        return;
    }
    auto* src = adsOneShot.get();
    if (!src || !s->clip) return;
    s->audioSource = src;
    src->volume = s->fVolume * fValueVolume;
    src->pitch = s->fPitch;
    src->PlayOneShot(s->clip);
}

void MusicManager::PlayStartFight() { PlayOneShot("ThoiKen" + std::to_string(engine::Random::Range(1, 4))); }

void MusicManager::Stop() {
    bPlayingBG = false;
    if (auto* src = ads.get()) src->Stop();
}

void MusicManager::Pause() {
    bPlayingBG = false;
    if (auto* src = ads.get()) src->Pause();
}

void MusicManager::OnChangeSetting() {
    bOn = SettingData::OnMusic();
    fValueVolume = std::clamp(SettingData::VolumeMusic() / 100.f, 0.f, 1.f);
    if (fValueVolume <= 0) {
        bOn = false;
        Pause();
        return;
    }
    if (!bPlayingBG) {
        bPlayingBG = true;
        if (auto* src = ads.get()) src->UnPause();
    }
    if (Sound* s = audioData.Find(sNameBG))
        if (auto* src = ads.get()) src->volume = s->fVolume * fValueVolume;
    // With music off but the volume above 0, the code above has just resumed a held track, so this
    // pause must come last.
    if (!bOn) Pause();
}

}  // namespace game
