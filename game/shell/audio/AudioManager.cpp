// Fight sound effects.
#include "game/shell/audio/AudioManager.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "game/shell/core/TaskUtil.h"
#include "game/shell/saved/SettingData.h"

namespace game {

// Plays fight effects from a bank in which each sound has its own audio source, so different
// effects overlap while a repeat restarts its own. Instance() creates the persistent object on
// demand, and Awake registers it, loads the bank and builds the sources. Play and PlayHurt look a
// sound up and hand it to PlaySound, which applies the current volume.
AudioManager* AudioManager::Instance() {
    if (auto* m = instance.get()) return m;
    auto* w = engine::World::Current();
    if (!w || w->IsQuitting()) return nullptr;
    engine::GameObject::Create("Singleton - AudioManager")->AddComponent<AudioManager>();
    return instance.get();
}

bool AudioManager::HasInstance() { return bool(instance); }

void AudioManager::Awake() {
    if (instance && instance.get() != this) {
        engine::Destroy(gameObject());
        return;
    }
    instance = this;
    engine::DontDestroyOnLoad(gameObject());
    audioData = AudioData::LoadCopy(kBank);
    // The loop runs by reference because PlaySound later takes the source from the bank entry
    // itself. Clip, pitch and loop are set once here, the volume at each play.
    for (auto& s : audioData.Sounds) {
        auto* src = gameObject()->AddComponent<engine::AudioSource>();
        src->clip = s.clip;
        src->pitch = s.fPitch;
        src->loop = s.loop;
        s.audioSource = src;
    }
    OnChangeSetting();
    _OnChangeSetting.Add(EventID::ChangeSetting, [this](const EventParam&) { OnChangeSetting(); });
}

void AudioManager::OnDestroy() {
    _OnChangeSetting.Clear();
    if (instance.get() == this) instance.reset();
}

void AudioManager::OnChangeSetting() {
    // Sources already sounding are not touched; the new level applies from the next play.
    SettingData::ReadSound(bOn, fValueVolume);
}

void AudioManager::PlaySound(Sound& s) {
    auto* src = s.audioSource.get();
    if (!src) return;
    src->volume = s.fVolume * fValueVolume;
    src->Play();
}

void AudioManager::Play(const std::string& name) {
    if (!bOn) return;
    Sound* s = audioData.Find(name);
    if (!s) return;
    if (name == "Punch1") {
        // Blocked punches are dropped, not queued: calls at 0, 0.1 and 0.3 s start the sound at 0
        // and 0.3 s.
        if (bBlockPunch) return;
        bBlockPunch = true;
        // Without its reset (an inactive manager) the guard would hold for good: then it is not set.
        if (!TaskUtil::Schedule(
                this, [this] { bBlockPunch = false; }, 0.25f))
            bBlockPunch = false;
    }
    PlaySound(*s);
}

void AudioManager::PlayKick() { Play("Kick" + std::to_string(engine::Random::Range(1, 4))); }
void AudioManager::PlayPickWP() { Play("TakeWP" + std::to_string(engine::Random::Range(1, 4))); }
void AudioManager::PlayWPCollision() { Play("WP_Collision" + std::to_string(engine::Random::Range(1, 7))); }

void AudioManager::PlayHurt(bool bSex) {
    if (!bOn) return;
    std::string name = std::string(bSex ? "FM_" : "M_") + "Hurt" + std::to_string(engine::Random::Range(1, 5));
    // Looks the name up itself because Play would stay silent about a missing one.
    if (Sound* s = audioData.Find(name))
        PlaySound(*s);
    else
        spdlog::info("Hurt {} not found", name);
}

}  // namespace game
