// Starting the cross-promotion module from a scene.
#include "game/services/promo/PromoTest.h"

#include "engine/core/GameObject.h"
#include "game/services/promo/CrossPromoFlag.h"
#include "game/services/promo/CrossPromotion.h"
#include "game/services/promo/PromoDownloadController.h"

namespace game::PelmarSDK::CrossPromotion {

namespace {
engine::Routine ShowWhenReady(PromoTest* self) {
    // The pass ends with its controller gone, or stays on an empty list (NoInternet).
    while (!CrossPromoFlag::ReadyToShowPromo() && !CrossPromoFlag::NoInternet() &&
           engine::GameObject::Find(PSDK::CrossPromotion::PromoDownloader))
        co_await engine::NextFrame{};
    // The loop also ends when the pass failed, so the flags are read once more: a vanished
    // downloader with nothing ready shows nothing, and NoInternet outweighs an earlier ready flag.
    if (!CrossPromoFlag::ReadyToShowPromo() || CrossPromoFlag::NoInternet()) co_return;
    if (self->showFixedWhenReady) self->ShowFixed();
    if (self->showFloatWhenReady) self->ShowFloat();
}
}  // namespace

// The module is started in Awake so that it is under way before the routine from Start first looks
// for the downloader object; finding none would end the wait at once.
void PromoTest::Awake() { PSDK::CrossPromotion::InitCrossPromotion(); }

void PromoTest::Start() {
    // One routine serves both flags. With neither set, promos appear only through the calls below.
    if (showFixedWhenReady || showFloatWhenReady) StartCoroutine(ShowWhenReady(this));
}

void PromoTest::ShowFixed() { PSDK::CrossPromotion::ShowFixedPromo(); }
void PromoTest::ShowFloat() { PSDK::CrossPromotion::ShowFloatPromo(); }
void PromoTest::HideFixed() { PSDK::CrossPromotion::HideFixedPromo(); }
void PromoTest::HideFloat() { PSDK::CrossPromotion::HideFloatPromo(); }

}  // namespace game::PelmarSDK::CrossPromotion
