// The --autoplay bot: drives the player's joystick through the scripted axes so that the hero walks at the
// nearest enemy still in the fight once the fight has started (demos, headless looks at fights). It changes
// nothing else. Each bot draws its swing rhythm from the seeded random source, so that different seeds play
// different fights.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
}

namespace game {

class StatusKv;

class AutoPlay : public engine::Behaviour {
public:
    /// Set by --autoplay: every player's hero built from now on gets the bot.
    static inline bool bEnabled = false;

    /// The stick the bot gives for a hero at `self` and an enemy root at `target` (world units), at game time `t`
    /// (seconds): full toward the enemy, bobbing up and down once within 3 units so the limbs swing into it.
    /// The bob is sin(`rate` x t + `phase`), `rate` in radians per game second, `phase` in radians.
    static engine::Vec2 StickToward(engine::Vec2 self, engine::Vec2 target, double t, float phase = 0, float rate = 6);

    /// Bob rhythm of this bot, drawn when it starts: radians, and radians per game second.
    float phase = 0, rate = 6;

    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    bool driving_ = false;
    engine::Ref<StatusKv> status_;  // this fighter's status once found (looked for again when gone)
    engine::Ref<engine::GameObject> marker_;  // the tutorial's marker once found (it is hidden when reached, not destroyed)
};

}  // namespace game
