// Plays the menu music: one track at a time at the user's music volume; switching music off pauses it,
// on again resumes it.
#pragma once
#include "game/shell/audio/MusicPlayer.h"

namespace game {

class MusicMenuManager : public MusicPlayer<MusicMenuManager> {
public:
    static constexpr const char* kBank = "AudioData/MusicMenuData";
};

}  // namespace game
