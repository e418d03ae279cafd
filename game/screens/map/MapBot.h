// The --autoplay bot on the map screen: it pages through the maps, takes the chests that open, goes to the map of
// the level to play, opens that level's pre-fight popup, buys a boost when the gems allow, and starts the fight (now
// and then for a rewarded video, with FIGHT when the video brings no fight).
// On the menu, `Due` tells the menu's bot when to come here instead of pressing CAMPAIGN.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace game {

class MapBot : public engine::Behaviour {
public:
    /// Gems the bot keeps after a boost.
    static constexpr int kGemReserve = 10;
    /// The menu's bot plays the next level from the map every this many levels, and whenever a chest is due.
    static constexpr int kEveryLevels = 2;
    /// Past the level tutorial, the bot starts the fight of every this many levels for a video when one is ready.
    static constexpr int kVideoEveryLevels = 4;
    /// Real seconds the bot gives a video to bring the fight before it presses FIGHT.
    static constexpr float kVideoWaitSeconds = 20;

    /// The map screen is worth a visit before the next fight: its level tutorial is still to be followed, a passed
    /// chest of the next level's map is still closed, or the next level is a multiple of kEveryLevels.
    static bool Due();
    /// The fight of the level to play is started for a video (when the popup offers one).
    static bool UsesVideo();

    void Start() override;

private:
    engine::Routine Play();
    engine::Routine CloseChests();
};

}  // namespace game
