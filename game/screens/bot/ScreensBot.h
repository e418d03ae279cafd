// The --autoplay bot's round of the menu's screens: before the campaign button is pressed, it visits the screens
// a player would look at between fights (claims the achievements that are complete, buys an item in the shop
// when coins allow), each with real clicks on their buttons, then lets the level picker start the next fight. A
// promotion that comes up on the menu is watched a moment and closed first.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace game {

class ScreensBot : public engine::Behaviour {
public:
    /// One visit: whether it is due now, and the routine that plays it (it opens the screen and closes it again).
    struct Errand {
        std::string name;
        std::function<bool()> due;
        std::function<engine::Routine(ScreensBot&)> play;
    };

    /// Coins the bot keeps for heroes and upgrades; it shops only with what lies above.
    static constexpr int kCoinReserve = 300;

    /// The live bot, or null; the level picker waits while it is busy.
    static ScreensBot* Instance() { return instance_.get(); }
    /// The round is still under way, or a promotion covers the menu.
    static bool Busy();
    /// A full-screen promotion is up.
    static bool PromoUp();

    std::vector<Errand> errands;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    /// Presses the centre of the first live object named `name`; false (logged) when there is none.
    static bool Press(const std::string& name);

private:
    /// No other screen, cover or bot visit is on the menu.
    static bool MenuIsFree();
    engine::Routine Round();
    /// Closes each full-screen promotion that comes up on the menu once its clip has played a moment.
    engine::Routine ClosePromos();
    bool done_ = false;
    static inline engine::Ref<ScreensBot> instance_;
};

}  // namespace game
