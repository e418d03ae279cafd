// The float promo card of the menu and the canvas that holds it.
#include "game/screens/menu/MenuPromoCanvas.h"

#include <algorithm>
#include <array>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Draw2D.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIBuilder.h"
#include "engine/video/VideoPlayer.h"
#include "game/services/promo/CrossPromotion.h"
#include "game/services/promo/PromoController.h"
#include "game/services/promo/PromoCreators.h"
#include "game/services/promo/VideoController.h"
#include "game/shell/uikit/WidgetKit.h"

namespace game {

using namespace PelmarSDK::CrossPromotion;

namespace {
// Builds the promo card on a canvas of its own and keeps it on a fixed spot of the menu.
// LateUpdate first places the card, then decides whether it must step aside. Spot works in screen
// pixels, because the menu canvas and the promo canvas may scale differently; PlaceCards turns the
// result into promo canvas units, and Covered tests the same rectangle against other canvases.
// hidden_ remembers that this component switched the cards off, as against cards not yet revealed.
constexpr int kUILayer = 5;

/// One float promo: "FloatPromo" (the video player, laid out in menu units), its card "Content" (a tap promotes the
/// game), the clip's surface and the game's name under it.
engine::GameObject* BuildFloatPromo(engine::Transform* canvas) {
    const engine::Vec2 size = MenuPromoCanvas::kCardSize;
    auto* promo = engine::GameObject::Create("FloatPromo", canvas);
    // LateUpdate takes an active card for a revealed one, so the card has to start switched off.
    promo->SetActive(false);
    engine::RectTransform::Of(promo)->Place({0, 0}, {0, 0}, size);
    auto* controller = promo->AddComponent<VideoController>();
    controller->promoType = PromoType::Float;
    controller->videoPlayer = promo->AddComponent<engine::VideoPlayer>();

    auto* card = engine::UIBuilder::CreateImage("Content", promo->transform(), {0.04f, 0.05f, 0.08f, 0.92f});
    card->rectTransform()->Stretch();
    card->gameObject()->AddComponent<DirectButton>()->videoController = controller;

    // The clip's square is 250 - 2 * 6 = 238 units wide. Down the 294-unit card that makes 6 of
    // border, 238 of clip, a gap of 4, 40 for the name and 6 of border, so changing one constant
    // eats into the room of the others.
    const float border = MenuPromoCanvas::kBorder, box = size.x - 2 * border;
    auto* surface = engine::UIBuilder::CreateRect("VideoPlayer", card->transform());
    surface->Place({0.5f, 1}, {0, -border - box / 2}, {box, box});
    // With the pivot in the middle, the SetSize in PlaceCards shrinks the clip around the centre
    // of its square.
    surface->SetPivot({0.5f, 0.5f});
    auto* raw = surface->gameObject()->AddComponent<engine::RawImage>();
    raw->color = engine::Color::White();
    raw->raycastTarget = false;
    controller->rawImage = raw;

    const float nameH = MenuPromoCanvas::kNameHeight;
    auto* name = WidgetKit::Label("GameName", card->transform(), "", 30, {0, -size.y / 2 + border + nameH / 2},
                                  {box - 8, nameH}, {1, 0.82f, 0.3f, 1});
    name->supportRichText = false;  // the name comes from the promotion server, shown as sent
    controller->gameName = name;
    for (auto* t : {promo, card->gameObject(), surface->gameObject(), name->gameObject()}) t->SetLayer(kUILayer);
    return promo;
}

// Looks at direct children only and does not ask whether they are active, since LateUpdate needs
// the switched-off cards to bring them back.
std::vector<engine::GameObject*> FloatPromos(engine::Transform* canvas) {
    std::vector<engine::GameObject*> out;
    for (auto* child : canvas->Children())
        if (auto* v = child->gameObject()->GetComponent<VideoController>(); v && v->promoType == PromoType::Float)
            out.push_back(child->gameObject());
    return out;
}
}  // namespace

engine::GameObject* MenuPromoCanvas::Build(engine::Canvas* menuCanvas) {
    engine::World::Batch batch;
    auto* go = PromoCanvasCreator::Create();
    BuildFloatPromo(go->transform());
    go->AddComponent<MenuPromoCanvas>()->menuCanvas = menuCanvas;
    return go;
}

// On a 1920x1080 screen with a menu scale of 1 the centre is (1765, 510) and the result is 1640,
// 363, 250, 294.
engine::Rect MenuPromoCanvas::Spot() const {
    const engine::Vec2 screen = engine::Draw2D::ScreenSize();
    const float m = menuCanvas ? menuCanvas->scaleFactor() : 1;
    const engine::Vec2 centre{screen.x + kFromRightMiddle.x * m, screen.y / 2 + kFromRightMiddle.y * m};
    return {centre.x - kCardSize.x * m / 2, centre.y - kCardSize.y * m / 2, kCardSize.x * m, kCardSize.y * m};
}

bool MenuPromoCanvas::Covered() const {
    const engine::Rect spot = Spot();
    const float in = 3;
    const std::array<engine::Vec2, 5> points{{{spot.x + spot.w / 2, spot.y + spot.h / 2},
                                              {spot.x + in, spot.y + in},
                                              {spot.x + spot.w - in, spot.y + in},
                                              {spot.x + in, spot.y + spot.h - in},
                                              {spot.x + spot.w - in, spot.y + spot.h - in}}};
    const auto* own = GetComponent<engine::Canvas>();
    for (auto* canvas : engine::FindObjectsOfType<engine::Canvas>()) {
        // The card itself catches taps, so counting its own canvas would make it hide from itself.
        if (canvas == own || !canvas->isActiveAndEnabled() || !canvas->DrawsSeparately()) continue;
        for (const auto& p : points)
            if (canvas->TopmostRaycastTarget(canvas->ScreenToCanvasPoint(p))) return true;
    }
    return false;
}

void MenuPromoCanvas::PlaceCards() {
    auto* canvas = GetComponent<engine::Canvas>();
    if (!canvas || !menuCanvas) return;
    const float p = canvas->scaleFactor(), m = menuCanvas->scaleFactor();
    if (!(p > 0) || !(m > 0)) return;
    const engine::Rect spot = Spot();
    for (auto* promo : FloatPromos(transform())) {
        auto* rt = engine::RectTransform::Of(promo);
        rt->Place({0, 0}, {spot.x / p, spot.y / p}, kCardSize);
        // The size stays in menu units and the scale does the conversion, so border and text
        // shrink with the card: with m 0.5 and p 1, 250 units show as 125 pixels, the width Spot
        // gave.
        promo->transform()->SetLocalScale({m / p, m / p});
        // The clip keeps its shape inside the card's square.
        auto* video = promo->GetComponent<VideoController>();
        auto* player = video->videoPlayer.get();
        if (!player || !video->rawImage || player->width() <= 0 || player->height() <= 0) continue;
        const float box = kCardSize.x - 2 * kBorder, w = float(player->width()), h = float(player->height());
        // The smaller ratio keeps both sides inside the square: a 1280x720 clip is limited by its
        // width and becomes about 238 x 134.
        const float fit = std::min(box / w, box / h);
        engine::RectTransform::Of(video->rawImage.get())->SetSize({w * fit, h * fit});
    }
}

void MenuPromoCanvas::LateUpdate() {
    PlaceCards();
    auto promos = FloatPromos(transform());
    if (promos.empty()) return;
    // Only cards the controller has revealed step aside, and come back when the spot is free again.
    if (!hidden_) {
        const bool shown = std::any_of(promos.begin(), promos.end(), [](auto* g) { return g->activeSelf(); });
        // A card that was never revealed does not set hidden_, so the branch below cannot bring it
        // out early.
        if (shown && Covered()) {
            for (auto* g : promos) g->SetActive(false);
            hidden_ = true;
        }
    } else if (!Covered()) {
        for (auto* g : promos) g->SetActive(true);
        hidden_ = false;
    }
}

}  // namespace game
