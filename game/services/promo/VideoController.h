// The video player of one promo, and its buttons: picks the cached video, plays it muted in a loop on the promo's
// surface, sizes the card to it; a tap on the card records the click and opens the game's store page, a tap on
// the dimmed screen or the close button closes the promo.
#pragma once
#include <optional>
#include <string>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "game/services/promo/CrossGameItem.h"
#include "game/shell/core/Singleton.h"

namespace engine {
class RawImage;
class Text;
class VideoPlayer;
class Transform;
}  // namespace engine

namespace game::PelmarSDK::CrossPromotion {

class VideoController : public engine::Behaviour {
public:
    engine::Ref<engine::RawImage> rawImage;
    CrossGameItem promoInfo;
    engine::Ref<engine::Text> gameName;
    PromoType promoType = PromoType::Fixed;
    engine::Ref<engine::VideoPlayer> videoPlayer;

    /// Card and surface sizes (canvas units) for a video of w x h pixels: the card 880 wide and 880 h / w high,
    /// the surface 12 smaller each way. False for a video without a size.
    static bool CardSize(int w, int h, engine::Vec2& card, engine::Vec2& surface);

    void Start() override;
    void OnEnable() override;
    void LateUpdate() override;
    void OnDestroy() override;

    void ChoseVideo();
    /// A random cached game whose clip of `kind` is in the cache; nothing when there is none.
    static std::optional<CrossGameItem> GetRandomPromo(PromoType kind);
    void PrepareVideo();
    void PrepareComplete(engine::VideoPlayer* source);
    void EnableBackground(bool show);
    void StopVideo();

private:
    engine::Ref<engine::Transform> _childPromo;
    bool setUp_ = false;
};

/// Closes (destroys) `parent` when tapped.
class CloseButton : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> parent;
    void Awake() override;
};

/// Promotes the game of `videoController` when tapped.
class DirectButton : public engine::Behaviour {
public:
    engine::Ref<VideoController> videoController;
    void Awake() override;
};

struct ClickAdsHandler {
    static void OnClickFixedAds(const std::string& promotedAppId);
    static void OnClickFloatAds(const std::string& promotedAppId);
    /// Nothing for an empty (or malformed) app id; otherwise the attribution stand-in records the click with the
    /// campaign and no extra parameters and opens the app's store page.
    static void OnClickAds(const std::string& promotedAppId, const std::string& campaign);
};

}  // namespace game::PelmarSDK::CrossPromotion
