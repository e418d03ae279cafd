// The side marker effect: one growing circle for the player's side and one for the enemies', one at a time.
#pragma once
#include <array>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "game/fighters/view/CirlceMrk.h"

namespace game {

class Mrk : public engine::Behaviour {
public:
    /// Published when created (unless a live one is already published).
    static inline engine::Ref<Mrk> Instance;
    /// Index 0: the player's circle, 1: the enemies'.
    std::array<engine::Ref<CirlceMrk>, 2> circles;
    /// A circle is growing.
    bool played = false;

    void Awake() override;
    /// Grows the player's circle at a world position, unless a circle grows already.
    void Player(engine::Vec2 pos);
    /// Grows the enemies' circle at a world position, unless a circle grows already.
    void Enemy(engine::Vec2 pos);
    /// A circle has grown: the next one may start.
    void Done();

private:
    void PlayCircle(int index, engine::Vec2 pos);
};

}  // namespace game
