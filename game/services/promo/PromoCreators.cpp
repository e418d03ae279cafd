// The promo canvas and the full-screen promo, built in code.
#include "game/services/promo/PromoCreators.h"

#include "engine/core/World.h"
#include "engine/render/Draw2D.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/video/VideoPlayer.h"
#include "game/services/promo/CrossPromotion.h"
#include "game/services/promo/PromoController.h"
#include "game/services/promo/VideoController.h"

namespace game::PelmarSDK::CrossPromotion {

namespace {
constexpr int kUILayer = 5;
}

PromoCanvasLayout PromoCanvasLayout::For(engine::Vec2 screen) {
    PromoCanvasLayout out;
    // Whole-number division makes this a simple test: 1920 / 1080 gives 1 (landscape), 1080 / 1920
    // gives 0 (portrait), and a square screen gives 1 and counts as landscape. A height of zero
    // counts as portrait without dividing.
    const bool landscape = screen.y > 0 && int(screen.x) / int(screen.y) >= 1;
    out.referenceResolution = landscape ? engine::Vec2{1920, 1080} : engine::Vec2{1080, 1920};
    // Fit inside the screen: scale by whichever ratio is smaller.
    const float byWidth = screen.x / out.referenceResolution.x, byHeight = screen.y / out.referenceResolution.y;
    // 0 scales by width and 1 by height. A 1080 x 2400 screen has the ratios 1.0 and 1.25, so
    // width decides; 2560 x 1080 has 1.33 and 1.0, so height decides.
    out.matchWidthOrHeight = byWidth <= byHeight ? 0.f : 1.f;
    return out;
}

engine::GameObject* PromoCanvasCreator::Initiate() {
    // Found by name, so repeated calls share one canvas as long as the object keeps that name.
    if (auto* existing = engine::GameObject::Find(PSDK::CrossPromotion::QuorvelPromoCanvas)) return existing;
    return Create();
}

engine::GameObject* PromoCanvasCreator::Create() {
    engine::World::Batch batch;
    auto* go = engine::GameObject::Create(PSDK::CrossPromotion::QuorvelPromoCanvas);
    engine::RectTransform::Of(go);
    auto* canvas = go->AddComponent<engine::Canvas>();
    // The layout is set here too, so the canvas has its scale before PromoController's first
    // LateUpdate.
    auto layout = PromoCanvasLayout::For(engine::Draw2D::ScreenSize());
    canvas->referenceResolution = layout.referenceResolution;
    canvas->matchWidthOrHeight = layout.matchWidthOrHeight;
    canvas->sortingOrder = 10;
    go->AddComponent<PromoController>();
    go->SetLayer(kUILayer);
    return go;
}

engine::GameObject* FixedPromoCreator::CreateVideoPlayer(engine::Transform* parent) {
    auto* go = engine::GameObject::Create("VideoPlayer", parent);
    // Made with no size: VideoController::PrepareComplete sizes it once the video's width and
    // height are known.
    engine::RectTransform::Of(go)->Place({0.5f, 0.5f}, {0, 0}, {0, 0});
    go->AddComponent<engine::RawImage>()->color = engine::Color::White();
    go->SetLayer(kUILayer);
    return go;
}

// The button comes back without its `parent`. The caller must set it, since a tap with no parent
// closes nothing.
engine::GameObject* FixedPromoCreator::CreateCloseButton(engine::Transform* parent) {
    auto* go = engine::GameObject::Create("CloseButton", parent);
    engine::RectTransform::Of(go)->Place({1, 1}, {-40, -40}, {80, 80});
    go->AddComponent<engine::Image>()->SetSprite("ico_close");
    // Added before CloseButton, whose Awake looks for a Button and would otherwise add its own.
    go->AddComponent<engine::Button>();
    go->AddComponent<CloseButton>();
    go->SetLayer(kUILayer);
    return go;
}

engine::GameObject* FixedPromoCreator::Initiate(engine::Transform* parent, const CrossGameItem& crossGameItem) {
    engine::World::Batch batch;
    auto* promo = engine::GameObject::Create("FixedPromo", parent);
    // Inactive while it is put together, so the player, surface and item are all in place before
    // the caller shows it.
    promo->SetActive(false);
    engine::RectTransform::Of(promo)->Stretch();
    auto* controller = promo->AddComponent<VideoController>();
    controller->videoPlayer = promo->AddComponent<engine::VideoPlayer>();
    auto* own = promo->AddComponent<engine::Canvas>();
    own->overrideSorting = true;
    own->sortingOrder = 10;
    promo->AddComponent<engine::Image>()->color = engine::Color{0, 0, 0, 0.6f};
    promo->AddComponent<CloseButton>()->parent = promo;

    // Has to stay the promo's first child: VideoController::Start takes the first child as the
    // card it hides, sizes and shows.
    auto* card = engine::GameObject::Create("Content", promo->transform());
    // The card stays hidden until the video is prepared, so no empty card appears.
    card->SetActive(false);
    engine::RectTransform::Of(card)->Place({0.5f, 0.5f}, {0, 0}, {0, 0});
    card->AddComponent<engine::Image>()->color = engine::Color{0.96f, 0.96f, 0.92f, 1};
    card->AddComponent<DirectButton>()->videoController = controller;
    card->SetLayer(kUILayer);

    controller->rawImage = CreateVideoPlayer(card->transform())->GetComponent<engine::RawImage>();
    CreateCloseButton(card->transform())->GetComponent<CloseButton>()->parent = promo;
    // With a package name set here, ChoseVideo keeps this item instead of drawing a random one.
    controller->promoInfo = crossGameItem;
    return promo;
}

}  // namespace game::PelmarSDK::CrossPromotion
