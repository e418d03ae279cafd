// The promo canvas's controller: holds every promo back until the downloads have ended and something is ready,
// then creates the full-screen promo or reveals the float promos.
#pragma once
#include "engine/core/Routine.h"
#include "game/services/promo/CrossGameItem.h"
#include "game/shell/core/Singleton.h"

namespace game::PelmarSDK::CrossPromotion {

class PromoController : public PSDK_Singleton<PromoController> {
public:
    /// Set on a canvas of a premium player: the canvas hides itself.
    bool userPremium = false;

    void Start() override;
    void LateUpdate() override;

    /// Starts the fixed request for the item unless one is already waiting.
    void ShowFixedPromo(const CrossGameItem& promoInfo);
    void ShowFloatPromo();
    /// True when the canvas's first child is a promo of that kind.
    bool IsPromoTypeExisted(PromoType promoType) const;
    void ShowChildByType(PromoType promoType, bool show);
    void DestroyChildByType(PromoType promoType);

    bool TryingToShowFixed() const { return _tryToShowFixed; }

private:
    engine::Routine FixedRequest(CrossGameItem promoInfo);
    engine::Routine FloatRequest();
    bool _tryToShowFixed = false;
};

}  // namespace game::PelmarSDK::CrossPromotion
