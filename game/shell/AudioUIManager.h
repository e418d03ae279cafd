// Plays the UI sounds by exact name.
#pragma once
#include <string>

#include "game/shell/Singleton.h"

namespace game {

class AudioUIManager : public Singleton<AudioUIManager> {
public:
    /// Plays the named UI sound once when sound is on; an unknown name only logs.
    void Play(const std::string& soundName);
};

}  // namespace game
