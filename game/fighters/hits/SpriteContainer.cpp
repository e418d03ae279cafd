// A sprite container added to a limb after its defence cache started hands itself over.
#include "game/fighters/hits/SpriteContainer.h"

#include "engine/core/GameObject.h"
#include "game/fighters/hits/CacheDefence.h"

namespace game {

void SpriteContainer::Awake() {
    if (auto* cache = GetComponent<CacheDefence>(); cache && !cache->sprContainer) cache->sprContainer = this;
}

}  // namespace game
