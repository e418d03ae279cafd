// The hero card screen's layout: fifteen cards in a masked row (the centre card, two on each side, the others
// waiting out of sight), the paging buttons and the close button, over the hero screen.
#pragma once

namespace engine {
class Transform;
}

namespace game {

class CardSelectCharacterManager;

struct HeroCards {
    /// Builds the screen under `parent` (a full-screen UI object); the carousel starts when the frame ends.
    static CardSelectCharacterManager* Build(engine::Transform* parent);
};

}  // namespace game
