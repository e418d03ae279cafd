// The loading scene "Preload" (build position 0): backgrounds, splash, loading bar and tip.
#pragma once

namespace game {

struct PreloadScene {
    /// Registers the scene at its build position.
    static void Register();
    /// The scene builder.
    static void Build();
};

}  // namespace game
