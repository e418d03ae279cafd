// The public face of the cross-promotion module: start the download pass, choose the game of a full-screen promo,
// show and hide promos.
#pragma once
#include <string>
#include <vector>

#include "game/services/promo/CrossPromoFlag.h"

namespace game::PelmarSDK::CrossPromotion {

class PromoController;

struct PSDK {
    struct CrossPromotion {
        static constexpr const char* PromoDownloader = "[PromoDownloader]";
        static constexpr const char* QuorvelPromoCanvas = "QuorvelPromoCanvas";

        /// The list last received (memory only).
        static std::vector<CrossGameItem>& CrossGameItems() { return PromoRunState::Current().CrossGameItems; }
        /// Games recently chosen for a fixed promo (memory only).
        static std::vector<PromoLastShow>& PromoLastShows() { return PromoRunState::Current().PromoLastShows; }

        /// Drops installed games from the cache, ends a running pass and starts a new one.
        static void InitCrossPromotion();
        /// Chooses a cached game with shows left, not recently shown and with its fixed video in the cache, and asks
        /// the promo canvas's controller to show it.
        static void ShowFixedPromo();
        static bool IsLastShow(const CrossGameItem& promoInfo);
        /// The controller of "QuorvelPromoCanvas"; null (warning "Promo Canvas not initial") without one.
        static PromoController* GetPromoController();
        static void ShowFloatPromo();
        static void HideFixedPromo();
        static void HideFloatPromo();
        /// Removes the recent shows whose capping has run out: `Capping` real seconds after their last show (at
        /// once for one never shown). `now` is real seconds since the start of the run.
        static void DropCappedShows(double now);
    };
};

}  // namespace game::PelmarSDK::CrossPromotion
