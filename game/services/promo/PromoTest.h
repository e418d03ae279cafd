// The scene component that starts the cross-promotion module, with the four show and hide calls for the scene's
// buttons. The menu holds one when a promotion server is set (app/).
#pragma once
#include "engine/core/Component.h"

namespace game::PelmarSDK::CrossPromotion {

class PromoTest : public engine::Behaviour {
public:
    /// Set by the scene: show one fixed promo once this start's download pass has made something ready.
    bool showFixedWhenReady = false;
    /// Set by the scene: reveal the scene's float promos once this start's download pass has made something ready.
    bool showFloatWhenReady = false;

    void Awake() override;
    void Start() override;

    void ShowFixed();
    void ShowFloat();
    void HideFixed();
    void HideFloat();
};

}  // namespace game::PelmarSDK::CrossPromotion
