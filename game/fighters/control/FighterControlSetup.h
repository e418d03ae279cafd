// Joins the limb hit handlers, the motion and ground sensing, the arm locks and the player's steering to every
// fighter built from the templates.
#pragma once

namespace game {

struct FighterControlSetup {
    /// Adds the fighter template extension (a second call replaces the first) and the legs' sensor hook.
    static void Register();
    /// Takes both away again (tests).
    static void Unregister();
};

}  // namespace game
