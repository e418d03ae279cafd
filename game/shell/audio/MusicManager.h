// Plays the fight music: one background track at a time (starting one replaces the last at once) and short
// stingers over it, at the user's music volume; switching music off pauses the track, on again resumes it.
#pragma once
#include <string>

#include "game/shell/audio/MusicPlayer.h"

namespace game {

class MusicManager : public MusicPlayer<MusicManager> {
public:
    /// The stinger source.
    engine::Ref<engine::AudioSource> adsOneShot;

    /// Plays the named clip once over the background track; an unknown name only logs.
    void PlayOneShot(const std::string& name);
    /// The fight-start stinger "ThoiKen1".."ThoiKen3", drawn at random.
    void PlayStartFight();

    void Awake() override;

    static constexpr const char* kBank = "AudioData/MusicData";
};

}  // namespace game
