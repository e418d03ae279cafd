// The cross-promotion module's run state: the flags of CrossPromoFlag, the list last received and the recent fixed
// shows. It lives with the running engine, so every start of the game (and every test world) begins at the defaults.
#pragma once
#include <limits>
#include <vector>

#include "engine/core/World.h"
#include "game/services/promo/CrossGameItem.h"

namespace game::PelmarSDK::CrossPromotion {

/// A game recently chosen for a fixed promo.
struct PromoLastShow {
    CrossGameItem GameItem;
    /// Real seconds since the start of the run when its fixed promo was last created; minus infinity until then.
    double LastShow = -std::numeric_limits<double>::infinity();
};

/// Held by the World as one of its systems; reached through CrossPromoFlag and PSDK::CrossPromotion.
struct PromoRunState final : engine::System {
    bool ShowFloatPromo = false;
    bool ShowFixedPromo = true;
    bool ReadyToShowPromo = false;
    bool NoInternet = false;
    bool IsDownloading = false;
    std::vector<CrossGameItem> CrossGameItems;
    std::vector<PromoLastShow> PromoLastShows;

    /// The running engine's state (a throw-away default without one).
    static PromoRunState& Current();
};

/// Thin views onto the run state, under the names the module uses.
struct CrossPromoFlag {
    static bool& ShowFloatPromo() { return PromoRunState::Current().ShowFloatPromo; }
    static bool& ShowFixedPromo() { return PromoRunState::Current().ShowFixedPromo; }
    static bool& ReadyToShowPromo() { return PromoRunState::Current().ReadyToShowPromo; }
    static bool& NoInternet() { return PromoRunState::Current().NoInternet; }
    static bool& IsDownloading() { return PromoRunState::Current().IsDownloading; }
};

}  // namespace game::PelmarSDK::CrossPromotion
