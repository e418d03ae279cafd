// Builds the campaign fight's enemy HUD on the fight screen and hands it to the enemy bookkeeping: the enemy
// health bar at the top right, the queue of enemy avatars under it and the off-screen pointer on the side edges.
#pragma once

namespace engine {
class Transform;
}

namespace game {

class EnemyManager;

struct EnemyHUD {
    /// Slots of the queue (the longest line-up has five enemies).
    static constexpr int kSlots = 5;
    /// Builds the widgets under `hud` (a full-screen UI rectangle) and binds them to `manager`.
    static void Build(engine::Transform* hud, EnemyManager& manager);
};

}  // namespace game
