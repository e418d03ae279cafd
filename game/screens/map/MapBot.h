// The --autoplay bot on the map screen: it pages through the maps, takes the chests that open, goes to the map of
// the level to play, opens that level's pre-fight popup, buys a boost when the gems allow, and starts the fight.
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

    /// The map screen is worth a visit before the next fight: its level tutorial is still to be followed, a passed
    /// chest of the next level's map is still closed, or the next level is a multiple of kEveryLevels.
    static bool Due();

    void Start() override;

private:
    engine::Routine Play();
    engine::Routine CloseChests();
};

}  // namespace game
