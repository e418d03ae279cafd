// UI sounds. Until the sound banks are loaded the names are only logged.
#include "game/shell/AudioUIManager.h"

namespace game {

void AudioUIManager::Play(const std::string& soundName) { spdlog::debug("UI sound \"{}\"", soundName); }

}  // namespace game
