// Playing a cached promo video on the promo's surface, and the promo's taps.
#include "game/services/promo/VideoController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/platform/AttributionClick.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/video/VideoPlayer.h"
#include "game/services/promo/CacheController.h"

namespace game::PelmarSDK::CrossPromotion {

bool VideoController::CardSize(int w, int h, engine::Vec2& card, engine::Vec2& surface) {
    // The width is a divisor below, so an unknown size has to be refused here; card and surface
    // are then left untouched.
    if (w <= 0 || h <= 0) return false;
    // A 1280 x 720 video gives 880 * 720 / 1280 = 495: a card of 880 x 495 and a surface of 868 x
    // 483.
    const float high = 880.f * float(h) / float(w);
    card = {880, high};
    surface = {868, high - 12};
    return true;
}

void VideoController::Start() {
    // A promo without children has no card to show. It returns before setUp_ is set, so
    // PrepareVideo will not start a video for it either.
    if (transform()->Children().empty()) return;
    _childPromo = transform()->Children().front();
    if (rawImage) rawImage->color = engine::Color::White();
    // Backdrop and card stay hidden until PrepareComplete, so a video that cannot be played never
    // shows an empty promo.
    EnableBackground(false);
    _childPromo->gameObject()->SetActive(false);
    if (auto* player = videoPlayer.get()) {
        player->isLooping = true;
        // The player may report after this controller is destroyed, so its callbacks hold a Ref
        // and test it.
        engine::Ref<VideoController> self(this);
        player->prepareCompleted = [self](engine::VideoPlayer* source) {
            if (self) self->PrepareComplete(source);
        };
        player->errorReceived = [self](engine::VideoPlayer*, const std::string& why) {
            if (self) spdlog::warn("promo video of \"{}\" cannot play: {}", self->promoInfo.Name, why);
        };
    }
    // Must be set before ChoseVideo, because PrepareVideo returns without it. It also keeps an
    // OnEnable that comes before Start from choosing a video too early.
    setUp_ = true;
    ChoseVideo();
}

void VideoController::OnEnable() {
    // A float promo picks its video again each time it is shown.
    if (setUp_ && promoType == PromoType::Float) ChoseVideo();
}

void VideoController::LateUpdate() {
    // Passed on each frame, so the surface follows whatever texture the player has now and goes
    // blank when the player is gone.
    if (auto* surface = rawImage.get()) surface->texture = videoPlayer ? videoPlayer->texture() : nullptr;
}

void VideoController::OnDestroy() {
    // The surface may outlive this controller, so it must not keep showing the player's texture.
    if (auto* surface = rawImage.get()) surface->texture = nullptr;
}

std::optional<CrossGameItem> VideoController::GetRandomPromo(PromoType kind) {
    // A game without a clip of this kind would leave the promo blank: only games that can play are drawn.
    auto cached = CacheController::GetCachePromoInfos();
    std::erase_if(cached, [kind](const CrossGameItem& g) { return !CacheController::IsFileExisted(g.Cache(kind)); });
    if (cached.empty()) return std::nullopt;
    // The index must stay below the size of the list, which is why the empty list is answered
    // first.
    return cached[size_t(engine::Random::Range(0, int(cached.size())))];
}

void VideoController::ChoseVideo() {
    // Draws a game only when none is set. The drawn game is stored in promoInfo, so later calls
    // keep it, and a tap promotes the game whose video is playing.
    if (promoInfo.PackageName.empty()) {
        auto random = GetRandomPromo(promoType);
        if (!random) return;
        promoInfo = *random;
    }
    // Done for fixed promos only and before the video is prepared, so it also happens for a clip
    // that later fails to play.
    if (promoType == PromoType::Fixed) CacheController::UpdateNumberShow(promoInfo);
    PrepareVideo();
}

void VideoController::PrepareVideo() {
    auto* player = videoPlayer.get();
    if (!setUp_ || !player) return;
    const std::string& path = promoInfo.Cache(promoType);
    // The path comes from stored item data, so it is checked against the cache folder before the
    // player gets it.
    if (!CacheController::IsInsideCache(path)) {
        spdlog::warn("promo video of \"{}\" is not in the cache folder", promoInfo.Name);
        return;
    }
    player->url = path;
    // Playback does not start here: the player reports through prepareCompleted, and
    // PrepareComplete does the rest.
    player->Prepare();
}

void VideoController::PrepareComplete(engine::VideoPlayer* source) {
    engine::Vec2 card, surface;
    // Only a fixed promo is sized to its video. For a float promo CardSize is not called, card and
    // surface go unused, and the size set in the scene stays.
    if (promoType == PromoType::Fixed && !CardSize(source->width(), source->height(), card, surface)) {
        spdlog::warn("promo video of \"{}\" has no picture size; the promo stays hidden", promoInfo.Name);
        return;
    }
    EnableBackground(true);
    if (auto* label = gameName.get()) label->text = promoInfo.Name;
    if (promoType == PromoType::Fixed && _childPromo) {
        transform()->SetLocalScale({1, 1});
        engine::RectTransform::Of(_childPromo->gameObject())->SetSize(card);
        if (rawImage) engine::RectTransform::Of(rawImage.get())->SetSize(surface);
    }
    source->Play();
    // The card is shown last, after it has its size and the video has been started, so it does not
    // jump while visible.
    if (_childPromo) _childPromo->gameObject()->SetActive(true);
}

void VideoController::EnableBackground(bool show) {
    if (auto* image = GetComponent<engine::Image>()) image->enabled = show;
}

void VideoController::StopVideo() {
    if (auto* player = videoPlayer.get(); player && player->isPlaying()) player->Stop();
}

void CloseButton::Awake() {
    auto* button = GetComponent<engine::Button>();
    // FixedPromoCreator adds a Button beforehand; one is made here only for objects that lack it.
    if (!button) button = gameObject()->AddComponent<engine::Button>();
    engine::Ref<CloseButton> self(this);
    button->onClick.AddListener([self] {
        // `parent` is read at the tap and not in Awake, because the creators set it only after
        // adding this component.
        if (self && self->parent) engine::Destroy(self->parent.get());
    });
}

void DirectButton::Awake() {
    auto* button = GetComponent<engine::Button>();
    if (!button) button = gameObject()->AddComponent<engine::Button>();
    engine::Ref<DirectButton> self(this);
    button->onClick.AddListener([self] {
        if (!self || !self->videoController) return;
        // Read at the tap, since a random game may be drawn long after Awake.
        const VideoController& promo = *self->videoController;
        spdlog::info("{} {}", promo.promoInfo.Name, Name(promo.promoType));
        if (promo.promoType == PromoType::Float)
            ClickAdsHandler::OnClickFloatAds(promo.promoInfo.PackageName);
        else
            ClickAdsHandler::OnClickFixedAds(promo.promoInfo.PackageName);
    });
}

void ClickAdsHandler::OnClickFixedAds(const std::string& promotedAppId) {
    OnClickAds(promotedAppId, "cross_promotion_fixed_ads");
}
void ClickAdsHandler::OnClickFloatAds(const std::string& promotedAppId) {
    OnClickAds(promotedAppId, "cross_promotion_float_ads");
}

void ClickAdsHandler::OnClickAds(const std::string& promotedAppId, const std::string& campaign) {
    if (promotedAppId.empty()) return;
    // A malformed id stops here, before a click is recorded or a store page opened.
    if (!IsPackageId(promotedAppId)) {
        spdlog::warn("promo click: \"{}\" is not a package id", promotedAppId);
        return;
    }
    engine::AttributionClick::RecordCrossPromotion(promotedAppId, campaign, {});
}

}  // namespace game::PelmarSDK::CrossPromotion
