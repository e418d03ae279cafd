// The shop (scene "InApp"): gem-to-coin exchange options with a first-exchange bonus, item cells that sell one
// fight item for coins or a rewarded video, and video buttons that pay coins or gems a few times a day.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/shell/core/EventDispatcher.h"
#include "game/shell/core/GameTypes.h"
#include "game/shell/uikit/AnimatorPopUpScript.h"
#include "game/shell/uikit/UIButton.h"

namespace game {

/// One exchange option.
class ButtonGetCoinInApp : public engine::Behaviour {
public:
    engine::Ref<UIButton> btnGetCoin;
    int index = 0;
    std::string keyPrefix;
    /// The first-exchange bonus of this option was used.
    bool bFirstPurchase = false;
    std::function<void(int index, bool bFirstPurchase)> purchase;
    engine::Ref<engine::Text> textCoinGet, textPrice, textValue, textValueBonus, textRateBonus;
    engine::Ref<engine::GameObject> rect1St, rectBonus;

    void Setup(const std::string& key, int coin, float priceTemp, int i, int bonus, float rateBonus);
    void Init(std::function<void(int, bool)> callback) { purchase = std::move(callback); }
    void DisableFirstPurchase(int coin);
    void OnClick();
    void Start() override;
};

/// The exchange: options of coins for gems.
class ConvertGem : public engine::Behaviour {
public:
    static constexpr const char* keyPrefix = "PurchaseGold";
    std::vector<engine::Ref<ButtonGetCoinInApp>> btns;
    std::vector<int> coinsGet;
    std::vector<float> prices;
    std::vector<float> rateFristPurchase;
    std::vector<int> coinsBonus;

    void ClickGetCoin(int index, bool bFirstPurchase);
    void Start() override;
};

/// A press button of an item cell.
class ButtonBuyBoot : public engine::Behaviour {
public:
    TypePurchase typePurchase = TypePurchase::None;
    std::function<void(TypePurchase)> request;
    engine::Ref<engine::GameObject> tBlock;
    bool bBlock = false;

    void Register(std::function<void(TypePurchase)> callback, TypePurchase t);
    void Block(bool b);
    void Start() override;

private:
    int listener_ = 0;
    engine::Ref<engine::Button> listening_;
    void OnDestroy() override;
};

/// One item cell: an item for coins, or for rewarded videos.
class BuyBoot : public engine::Behaviour {
public:
    ItemType bootType = ItemType::Health;
    engine::Ref<ButtonBuyBoot> btnCoin, btnVideo;
    engine::Ref<engine::Text> textCount, textPrice, textCountVideo;
    int countBoot = 0;
    int price = 300;
    int countVideo = 0;

    void Reqest(TypePurchase t);
    void Buy();
    void ShowVideo();
    void CallbackVideo(bool b);
    void ActiveBoot();
    void ResetBuy();
    void UpdateText();
    void UpdatePrice();
    void UpdateCountVideo();
    void OnEnable() override;
    /// Releases the video button once a video has loaded, while the cell waits for one.
    void Update() override;

private:
    void BlockVideoUnlessReady();
    bool waitingVideo_ = false;
    bool paying_ = false;
};

/// A video button paying coins or gems, a limited number of times a day.
class RewardVideo : public engine::Behaviour {
public:
    TypeReward typeReward = TypeReward::Gold;
    VideoType typeVideo = VideoType::GoldShop;
    int iValue = 0;
    engine::Ref<engine::Button> btn;
    engine::Ref<engine::Text> textValue, textCountVideo;
    engine::Ref<engine::GameObject> rectLock, rectCount;
    int iCountVideo = 0;
    int iMaxCount = 5;
    bool bRewarded = false;

    void Click();
    void CallBack(bool b);
    void ReCheck();
    void ResetCheck();
    void OnDisalbe() { StopAllCoroutines(); }
    void Start() override;

private:
    engine::Routine Poll();
    void SetUsable(bool usable);
    int listener_ = 0;
    engine::Ref<engine::Button> listening_;
    void OnDestroy() override;
};

/// Marks the shop's item area; holds nothing.
class BuyItemShop : public engine::Behaviour {};

/// The shop's controller.
class InAppCantro : public engine::Behaviour {
public:
    static constexpr float kShowDelay = 0.1f;
    engine::Ref<UIButton> btnExit;
    engine::Ref<AnimatorPopUpScript> rectGem;

    void Show();
    void OnShow();
    void RequestShop();
    void ClickExit();
    void Hide();
    void Start() override;
    void OnDestroy() override;

    /// Registers the scene "InApp".
    static void Register();

private:
    static void Build();
    EventSubscriptions listen_;
};

}  // namespace game
