// The menu scene "Menu" (build position 1): the hub between fights.
#pragma once

namespace game {

struct MenuScene {
    /// Registers the scene at its build position.
    static void Register();
    /// The scene builder.
    static void Build();
};

}  // namespace game
