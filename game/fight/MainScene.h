// The campaign fight scene "Main" (build index 2): the arena, the camera, the router, the player's health bar,
// and, until the spawners take over, the selected hero and one enemy.
#pragma once
#include <string>

#include "engine/core/Math.h"
#include "game/shell/core/GameTypes.h"

namespace game {

struct MainScene {
    /// Top of the arena floor, world units (the fighters' "down" line is height 0, above it).
    static constexpr float kFloorTop = -2.6f;
    /// Inner faces of the side walls and the ceiling, world units.
    static constexpr float kHalfWidth = 13;
    static constexpr float kCeiling = 9;
    /// Half the height of the camera's view, world units.
    static constexpr float kViewHalfHeight = 5.4f;
    /// Where the hero and the enemy stand at the start (their roots), world units: the enemy enters at the spawn
    /// point farthest from the hero, so that the weapon it enters with lies beyond the hero's reach.
    static constexpr engine::Vec2 kPlayerStart{-4, kFloorTop + 2.75f};
    static constexpr engine::Vec2 kEnemyStart{10, kFloorTop + 2.75f};

    /// Registers the scene under "Main" at its build index.
    static void Register();
    /// Builds the scene's objects (the scene builder).
    static void Build();
    /// The hero the player fights with: the tried hero in a trial, else the selected one ("None" counts as C1).
    static CharacterID SelectedHero();
};

}  // namespace game
