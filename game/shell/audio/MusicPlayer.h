// What the fight and menu music players share: one background track at a time from a music bank, at the
// user's music volume; switching music off pauses the track, on again resumes it.
#pragma once
#include <algorithm>
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "game/shell/audio/AudioData.h"
#include "game/shell/core/EventDispatcher.h"
#include "game/shell/core/Singleton.h"
#include "game/shell/saved/SettingData.h"

namespace game {

/// T names its bank in `T::kBank`.
template <class T>
class MusicPlayer : public Singleton<T> {
public:
    /// The music bank (a private copy).
    AudioData audioData;
    /// The background source.
    engine::Ref<engine::AudioSource> ads;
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
    void Play(const std::string& name) {
        if (!bOn) return;
        Sound* s = Find(name);
        auto* src = ads.get();
        if (!s || !src) return;
        sNameBG = name;
        s->audioSource = src;
        src->clip = s->clip;
        src->volume = s->fVolume * fValueVolume;
        src->pitch = s->fPitch;
        src->loop = s->loop;
        src->Play();
        bPlayingBG = true;
    }
    /// Stops the background track.
    void Stop() {
        bPlayingBG = false;
        if (auto* src = ads.get()) src->Stop();
    }
    /// Holds the background track where it is.
    void Pause() {
        bPlayingBG = false;
        if (auto* src = ads.get()) src->Pause();
    }
    /// Re-reads "OnMusic" and "VolumeMusic": resumes a paused track, moves its volume to the new level, pauses
    /// it when music is off or its volume is 0.
    void OnChangeSetting() {
        ReadSettings();
        if (fValueVolume <= 0) {
            Pause();
            return;
        }
        if (!bPlayingBG) {
            bPlayingBG = true;
            if (auto* src = ads.get()) src->UnPause();
        }
        if (Sound* s = audioData.Find(sNameBG))
            if (auto* src = ads.get()) src->volume = s->fVolume * fValueVolume;
        if (!bOn) Pause();
    }

    void Awake() override {
        ads = this->gameObject()->template AddComponent<engine::AudioSource>();
        audioData = AudioData::LoadCopy(T::kBank);
        ReadSettings();
        _OnChangeSetting.Add(EventID::ChangeSetting, [this](const EventParam&) { OnChangeSetting(); });
    }
    void OnDestroy() override { _OnChangeSetting.Clear(); }

protected:
    /// The named sound of the bank; an unknown name logs and gives null.
    Sound* Find(const std::string& name) {
        Sound* s = audioData.Find(name);
        if (!s) spdlog::info("{} {}not found", TypeNameOf<T>(), name);
        return s;
    }

private:
    void ReadSettings() {
        bOn = SettingData::OnMusic();
        fValueVolume = std::clamp(SettingData::VolumeMusic() / 100.f, 0.f, 1.f);
        if (fValueVolume <= 0) bOn = false;
    }
};

}  // namespace game
