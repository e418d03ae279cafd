// The win screen: stars with a row per star condition, the coin and experience reward (paid at once), the
// double-coin video, and Next or Replay through the loading scene.
#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {
class Text;
class Image;
class RectTransform;
}

namespace game {

class UIButton;
class AnimatorPopUpScript;
class VideoReadyButton;
struct InfoG;

class UIWin : public engine::Behaviour {
public:
    static constexpr const char* kTemplate = "UI/UIWin";
    /// The panel's size and how far above the screen's middle it sits (canvas units): clear of the item bar in
    /// the bottom corner at any width-to-height ratio from 16:9 to 4:3.
    static constexpr engine::Vec2 kFrame{1000, 700};
    static constexpr float kFrameRise = 50;
    engine::Ref<UIButton> btnReplay, btnNext, btnDoubleCoin;
    engine::Ref<engine::Text> textCoin, textExp, textDoubleCoin;
    /// The three star pictures, lit when earned.
    engine::Ref<engine::Image> imgStars[3];
    /// The empty row kept for the daily star track (the track lays itself out in it).
    engine::Ref<engine::RectTransform> rectStarTrack;
    engine::Ref<engine::Text> startSubs[3];
    engine::Ref<AnimatorPopUpScript> animPop;
    /// Releases the double-coin button once a video is ready.
    engine::Ref<VideoReadyButton> videoDouble;
    int numStar = 0;
    int _CoinReward = 0;
    /// Coins paid so far (the double pays the difference).
    int paid = 0;
    bool bRewarded = false;

    /// Fills and shows the screen; pays experience and coins at once. `flags` and `g` are null in the tutorial.
    void SetUp(int numberStar, int coinReward, int expReward, const bool* flags, const InfoG* g);
    /// The double-coin video's answer: watched doubles the coins and pays the difference at once.
    void CallbackDoubleCoin(bool b);
    void ClickDoubleCoin();
    void ClickNext();
    void ClickReplay();
    void Update() override;

    /// The text of the three star conditions.
    static std::string RowText(int row, const InfoG& g);
    static void RegisterTemplate();

private:
    void Pay(int total);
    bool left_ = false;
    bool doubled_ = false;
    float botLook_ = 0;
    /// The bot asked for the double-coin video once and waits for its result.
    bool botAsked_ = false, botWaiting_ = false;
    /// The bot's choice after a win: the coins cover a coin hero and its first stat level.
    bool BotCanBuyHero();
    /// The bot goes shopping: the level advances and the fight is left for the menu.
    void BotToMenu();
};

}  // namespace game
