// Plays the sound effects of a fight by exact name, each effect on an audio source of its own, at the
// user's sound volume and only while sound is on.
#pragma once
#include <string>

#include "engine/core/Component.h"
#include "game/shell/audio/AudioData.h"
#include "game/shell/core/EventDispatcher.h"

namespace game {

class AudioManager : public engine::Behaviour {
public:
    /// The live manager; when there is none, one is made on a new persistent object "Singleton - AudioManager".
    /// Null only while the engine shuts down.
    static AudioManager* Instance();
    /// True when a manager exists.
    static bool HasInstance();

    /// The bank "AudioData/AudioData" (a private copy: each sound bound to its own source).
    AudioData audioData;
    /// Sound effects are allowed.
    bool bOn = true;
    /// The user's sound volume as a factor 0..1.
    float fValueVolume = 0.8f;
    /// The ChangeSetting listener, removed with the manager.
    EventSubscriptions _OnChangeSetting;
    /// "Punch1" started less than 0.25 s of real time ago.
    bool bBlockPunch = false;

    /// Restarts the named effect on its own source; an unknown name is silent. "Punch1" starts at most once per
    /// 0.25 s of real time.
    void Play(const std::string& name);
    /// "Kick1".."Kick3", drawn at random.
    void PlayKick();
    /// "TakeWP1".."TakeWP3", drawn at random.
    void PlayPickWP();
    /// "WP_Collision1".."WP_Collision6", drawn at random.
    void PlayWPCollision();
    /// "FM_Hurt1".."FM_Hurt4" for a female fighter (bSex true), else "M_Hurt1".."M_Hurt4"; a missing one logs.
    void PlayHurt(bool bSex);
    /// Re-reads "OnSound" and "VolumeSound"; a volume of 0 switches the effects off.
    void OnChangeSetting();

    void Awake() override;
    void OnDestroy() override;

    static constexpr const char* kBank = "AudioData/AudioData";

private:
    void PlaySound(Sound& s);
    static inline engine::Ref<AudioManager> instance;
};

}  // namespace game
