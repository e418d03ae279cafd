// The promo canvas's requests: they wait while videos download and show only what is ready.
#include "game/services/promo/PromoController.h"

#include "engine/core/Time.h"
#include "engine/render/Draw2D.h"
#include "engine/ui/Canvas.h"
#include "game/services/promo/CrossPromoFlag.h"
#include "game/services/promo/CrossPromotion.h"
#include "game/services/promo/PromoCreators.h"
#include "game/services/promo/VideoController.h"

namespace game::PelmarSDK::CrossPromotion {

namespace {
// Null for a child without a VideoController, so the callers test the result before they read
// promoType.
VideoController* PromoOf(engine::Transform* child) { return child->gameObject()->GetComponent<VideoController>(); }
}  // namespace

void PromoController::Start() {
    if (userPremium || CrossPromoFlag::NoInternet()) gameObject()->SetActive(false);
    if (CrossPromoFlag::ShowFloatPromo()) ShowFloatPromo();
}

void PromoController::LateUpdate() {
    // The window may change size: keep the layout that fits it.
    if (auto* canvas = GetComponent<engine::Canvas>()) {
        // Computed again each frame with the same function PromoCanvasCreator uses, so a resized
        // window and a new canvas follow one rule.
        auto layout = PromoCanvasLayout::For(engine::Draw2D::ScreenSize());
        canvas->referenceResolution = layout.referenceResolution;
        canvas->matchWidthOrHeight = layout.matchWidthOrHeight;
    }
}

void PromoController::ShowFixedPromo(const CrossGameItem& promoInfo) {
    // A second call while a request waits is dropped, not queued: the item of the first call is
    // the one that will be shown.
    if (_tryToShowFixed) return;
    StartCoroutine(FixedRequest(promoInfo));
}

void PromoController::ShowFloatPromo() { StartCoroutine(FloatRequest()); }

// The item is taken by value because the routine can wait over many frames, long after the
// caller's reference may have ended.
engine::Routine PromoController::FixedRequest(CrossGameItem promoInfo) {
    _tryToShowFixed = true;
    while (CrossPromoFlag::IsDownloading()) co_await engine::NextFrame{};
    // Cleared before the checks below, so a request that gives up does not block the next one.
    _tryToShowFixed = false;
    if (CrossPromoFlag::NoInternet() || !CrossPromoFlag::ReadyToShowPromo()) co_return;
    // Earlier fixed promos go first, so they do not pile up under the canvas. The new one comes
    // back inactive and is switched on here.
    DestroyChildByType(PromoType::Fixed);
    if (auto* promo = FixedPromoCreator::Initiate(transform(), promoInfo)) promo->SetActive(true);
    for (auto& show : PSDK::CrossPromotion::PromoLastShows())
        if (show.GameItem.PackageName == promoInfo.PackageName) {
            // The time is real time since startup, and just the first record with this package
            // name gets it.
            show.LastShow = engine::Time::realtimeSinceStartup;
            break;
        }
}

engine::Routine PromoController::FloatRequest() {
    while (CrossPromoFlag::IsDownloading()) co_await engine::NextFrame{};
    if (CrossPromoFlag::NoInternet() || !CrossPromoFlag::ReadyToShowPromo() || !IsPromoTypeExisted(PromoType::Float)) co_return;
    ShowChildByType(PromoType::Float, true);
}

bool PromoController::IsPromoTypeExisted(PromoType promoType) const {
    // Looks at the first child alone: a float promo that stands behind a child of another kind is
    // not found. The empty test must come before front().
    const auto& children = transform()->Children();
    if (children.empty()) return false;
    auto* promo = PromoOf(children.front());
    return promo && promo->promoType == promoType;
}

void PromoController::ShowChildByType(PromoType promoType, bool show) {
    // Walks a copy of the child list, so code that runs on SetActive may add or remove children
    // without upsetting the loop.
    auto children = transform()->Children();
    for (auto* child : children)
        if (auto* promo = PromoOf(child); promo && promo->promoType == promoType) child->gameObject()->SetActive(show);
}

void PromoController::DestroyChildByType(PromoType promoType) {
    // The matching children are collected first and destroyed afterwards, so the child list is not
    // changed while it is being walked.
    std::vector<engine::GameObject*> doomed;
    for (auto* child : transform()->Children())
        if (auto* promo = PromoOf(child); promo && promo->promoType == promoType) doomed.push_back(child->gameObject());
    for (auto* go : doomed) engine::Destroy(go);
}

}  // namespace game::PelmarSDK::CrossPromotion
