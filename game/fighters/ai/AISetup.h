// Joins the enemy AI, its arm grab and its trap avoidance to every enemy built from the templates, and registers
// the AI's own templates ("AInguvkl", "TriggerObject").
#pragma once

namespace game {

struct AISetup {
    /// Adds the fighter template extension (a second call replaces the first) and the templates.
    static void Register();
    /// Takes the extension away again (tests).
    static void Unregister();
};

}  // namespace game
