// The not-enough-currency popup: shows the current total and the shortfall in the coin or the gem layout,
// offers the shop, and for small coin shortfalls (at most 1,000, three times in the life of the installation)
// a rewarded video that pays exactly the missing coins. It destroys itself once closed.
#pragma once
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "game/shell/uikit/AnimatorPopUpScript.h"
#include "game/shell/uikit/NotEnoughCoinPopup.h"
#include "game/shell/uikit/UIButton.h"
#include "game/shell/uikit/VideoReadyButton.h"

namespace game {

class UINotEnoughCoin : public engine::Behaviour, public NotEnoughCoinPopup {
public:
    /// Resource path of the popup's template.
    static constexpr const char* kTemplate = "UI/UINotEnoughCoin";
    /// Placement name of the top-up video.
    static constexpr const char* kPlacement = "notenough_buymore";

    engine::Ref<engine::Text> textGemCur, textGemNeed;
    engine::Ref<engine::Text> textCoinCur, textCoinNeed;
    engine::Ref<engine::GameObject> rectCoin, rectGem;
    engine::Ref<AnimatorPopUpScript> animPop;
    engine::Ref<UIButton> btnYes, btnExit, btnVideo;
    /// Releases the video button once a video is ready.
    engine::Ref<VideoReadyButton> videoReady;
    /// The video's reward: "+" and the amount.
    engine::Ref<engine::Text> textVideo;
    /// Coins the video pays (the shortfall).
    int coinVideo = 0;
    /// Top-up videos watched so far ("VideoNotEnoughCoin_marlok").
    int countVideo = 0;
    /// Top-up videos allowed in the life of the installation.
    static constexpr int maxVideo = 3;
    /// Coin shortfalls up to this are offered the video.
    static constexpr int kMaxVideoCoins = 1000;
    bool bGem = false;

    /// Fills the popup (gems or coins, current total, shortfall text, shortfall) and opens it.
    void Show(bool gem, const std::string& cur, const std::string& need, int e) override;
    /// Closes the popup and opens the shop (on top of the menu, or of the current scene) unless it is open.
    void ClickYes();
    void ClickExit();
    /// Asks for the top-up video.
    void ClickVideo();
    /// The video's result: watched, the coins are paid and the popup closes; else the offer waits again.
    void CallbackVideo(bool b);

    /// Once closed (switched off at the end of its closing), the popup destroys itself.
    void OnDisable() override;

    /// Registers the popup's template.
    static void RegisterTemplate();

private:
    bool shown_ = false;
};

}  // namespace game
