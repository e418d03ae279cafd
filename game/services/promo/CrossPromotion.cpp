// Starting the module and choosing the game of a fixed promo.
#include "game/services/promo/CrossPromotion.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "game/services/promo/CacheController.h"
#include "game/services/promo/PromoController.h"
#include "game/services/promo/PromoCreators.h"
#include "game/services/promo/PromoDownloadController.h"

namespace game::PelmarSDK::CrossPromotion {

using Api = PSDK::CrossPromotion;

// Starts the download pass and picks the game of a fixed promo from the cached list. A start first
// cleans the cache, then ends the old pass before its object is destroyed and a new one is made.
// PromoLastShows, kept in the run state, links one fixed show to the next by holding back recently
// chosen games. The float and hide calls only look the canvas up and do nothing more than log
// without it.
void Api::InitCrossPromotion() {
    CacheController::RemoveGameDownloaded();
    if (auto* old = engine::GameObject::Find(PromoDownloader)) {
        if (auto* running = old->GetComponent<PromoDownloadController>()) running->EndPass();
        engine::Destroy(old);
    }
    auto* go = engine::GameObject::Create(PromoDownloader);
    go->AddComponent<PromoDownloadController>();
}

void Api::DropCappedShows(double now) {
    auto& shows = PromoLastShows();
    // With Capping 60 and a last show at 100, the entry stays at 159 and goes at 160. A LastShow
    // of minus infinity makes the difference infinite, so that entry goes at once.
    std::erase_if(shows, [now](const PromoLastShow& s) { return now - s.LastShow >= double(s.GameItem.Capping); });
}

bool Api::IsLastShow(const CrossGameItem& promoInfo) {
    // Compares the package id alone, so a renamed game still counts as recent.
    for (const auto& s : PromoLastShows())
        if (s.GameItem.PackageName == promoInfo.PackageName) return true;
    return false;
}

void Api::ShowFixedPromo() {
    DropCappedShows(engine::Time::realtimeSinceStartup);
    std::vector<CrossGameItem> candidates;
    // The file check comes last, so the disk is asked only about games that pass the other tests.
    for (const auto& entry : CacheController::GetCachePromoInfos())
        if (entry.MaxNumberToShow > 0 && !IsLastShow(entry) && CacheController::IsFileExisted(entry.VideoFixedCache))
            candidates.push_back(entry);
    if (candidates.empty()) {
        spdlog::warn("Have Not Fixed Promo Available To Show");
        return;
    }
    const CrossGameItem& chosen = candidates[size_t(engine::Random::Range(0, int(candidates.size())))];
    if (!IsLastShow(chosen)) {
        spdlog::warn("Add new last show");
        // LastShow stays at minus infinity here; unless it is set later, the next call drops this
        // entry again.
        PromoLastShows().push_back({chosen});
    }
    engine::GameObject* canvas = PromoCanvasCreator::Initiate();
    if (auto* controller = canvas ? canvas->GetComponent<PromoController>() : nullptr) controller->ShowFixedPromo(chosen);
}

PromoController* Api::GetPromoController() {
    auto* canvas = engine::GameObject::Find(QuorvelPromoCanvas);
    auto* controller = canvas ? canvas->GetComponent<PromoController>() : nullptr;
    if (!controller) spdlog::warn("Promo Canvas not initial");
    return controller;
}

void Api::ShowFloatPromo() {
    if (auto* c = GetPromoController()) c->ShowFloatPromo();
}
void Api::HideFixedPromo() {
    if (auto* c = GetPromoController()) c->ShowChildByType(PromoType::Fixed, false);
}
void Api::HideFloatPromo() {
    if (auto* c = GetPromoController()) c->ShowChildByType(PromoType::Float, false);
}

}  // namespace game::PelmarSDK::CrossPromotion
