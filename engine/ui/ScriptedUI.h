// Scripted pointer input aimed at UI objects, for tests and autoplay drivers: it presses where a player would
// (the centre of the object's rectangle), so whatever covers the object gets the press instead, as in play.
// Like all scripted input it takes effect at the next frame.
#pragma once
#include "engine/core/Math.h"

namespace engine {

class GameObject;
class Component;

class ScriptedUI {
public:
    /// Pointer down and up at the centre of the object's rectangle; false (logged) for an object without a
    /// rectangle or an inactive one.
    static bool Click(GameObject* go);
    static bool Click(const Component* c);
    /// Pointer down at the object's centre, `steps` moves to centre + `screenDelta` (pixels), then up there.
    static bool Drag(GameObject* go, Vec2 screenDelta, int steps = 4);
    static bool Drag(const Component* c, Vec2 screenDelta, int steps = 4);
    /// The centre of the object's rectangle in screen pixels (y up); {-1, -1} when it has none.
    static Vec2 CenterOf(GameObject* go);
};

}  // namespace engine
