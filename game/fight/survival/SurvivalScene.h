// The survival fight scene (build index 14): the campaign's arena, router, fighters, items, traps and weapons, with
// the survival bookkeeping, the turns of enemies, the survival HUD, the revival and the result in place of the
// level's line-up and the win and lose screens.
#pragma once

namespace game {

struct SurvivalScene {
    /// Registers the scene and its templates (the revival offer, the result).
    static void Register();
    static void Build();
};

}  // namespace game
