// Joins the finishing cinematic, the victory pose and the rotate-type last hit to the player's hero built from
// the fighter templates, and registers the finish banner and last-hit panel templates.
#pragma once

namespace game {

struct FinishSetup {
    /// Adds the fighter template extension (a second call replaces the first) and the two UI templates.
    static void Register();
    /// Takes the extension away again (tests).
    static void Unregister();
};

}  // namespace game
