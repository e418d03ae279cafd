// Building the promo canvas "QuorvelPromoCanvas" and the full-screen promo "FixedPromo" in code.
#pragma once
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "game/services/promo/CrossGameItem.h"

namespace game::PelmarSDK::CrossPromotion {

/// The canvas layout for a screen size in pixels: reference 1920 x 1080 when width / height in whole numbers is at
/// least 1, else 1080 x 1920; scaled to fit inside the screen (the smaller of the two ratios).
struct PromoCanvasLayout {
    engine::Vec2 referenceResolution;
    float matchWidthOrHeight;
    static PromoCanvasLayout For(engine::Vec2 screenPixels);
};

struct PromoCanvasCreator {
    /// The object named "QuorvelPromoCanvas", made (canvas, PromoController; UI layer, sorting order 10) when absent.
    static engine::GameObject* Initiate();
    /// A new promo canvas with those settings, for a scene that holds its own (float promos go under it).
    static engine::GameObject* Create();
};

struct FixedPromoCreator {
    /// A fixed promo for the item under `parent`, inactive: "FixedPromo" (dimmed full screen that closes it),
    /// "Content" (the card, a tap promotes the game), "VideoPlayer" (the surface) and "CloseButton".
    static engine::GameObject* Initiate(engine::Transform* parent, const CrossGameItem& crossGameItem);
    static engine::GameObject* CreateVideoPlayer(engine::Transform* parent);
    static engine::GameObject* CreateCloseButton(engine::Transform* parent);
};

}  // namespace game::PelmarSDK::CrossPromotion
