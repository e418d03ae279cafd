// The campaign fight scene "Main" (build index 2): the arena, the camera, the router, the player's health bar,
// the hero from the player spawner, the enemies from the level's line-up, and the fight's end.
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
    /// How far above the middle of the camera's view the win effect bursts, world units.
    static constexpr float kWinEffectRise = 1.5f;
    /// Where the hero and the enemy stand at the start (their roots), world units.
    static constexpr engine::Vec2 kPlayerStart{-4, kFloorTop + 2.75f};
    static constexpr engine::Vec2 kEnemyStart{4, kFloorTop + 2.75f};
    /// The far spawn point on the right (its mirror is the one on the left).
    static constexpr engine::Vec2 kEnemyFar{10, kFloorTop + 2.75f};

    /// Registers the scene under "Main" at its build index.
    static void Register();
    /// Builds the scene's objects (the scene builder).
    static void Build();
    /// The hero the player fights with: the tried hero in a trial, else the selected one ("None" counts as C1).
    static CharacterID SelectedHero();
};

}  // namespace game
