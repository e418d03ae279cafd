// Fight music.
#include "game/shell/audio/MusicManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"

namespace game {

// Adds stingers to the shared music player: the base Awake prepares the bank, settings and
// background source, and a second source lets one-shots play over the track.
void MusicManager::Awake() {
    MusicPlayer::Awake();
    adsOneShot = gameObject()->AddComponent<engine::AudioSource>();
}

void MusicManager::PlayOneShot(const std::string& name) {
    if (!bOn) return;
    Sound* s = Find(name);
    if (s) s->PlayOneShotOn(adsOneShot.get(), fValueVolume);
}

void MusicManager::PlayStartFight() { PlayOneShot("ThoiKen" + std::to_string(engine::Random::Range(1, 4))); }

}  // namespace game
