// The shop's widgets and its controller.
#include "game/screens/shop/Shop.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Format.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "game/economy/CoinManager.h"
#include "game/fight/levels/LevelData.h"
#include "game/services/AllInOne.h"
#include "game/services/FBManagerEvent.h"
#include "game/shell/audio/AudioUIManager.h"
#include "game/shell/core/BadLogic.h"
#include "game/shell/core/TaskUtil.h"
#include "game/shell/saved/GameData.h"
#include "game/shell/scenes/Manager.h"
#include "game/shell/uikit/WidgetKit.h"

namespace game {

namespace {
// Runs the shop: gems exchanged for coins, items bought with coins or videos, and videos that pay
// a reward. InAppCantro opens and closes the scene, while the cells work on their own and share
// the CoinManager wallet, the counts saved in GameData and the ads facade. Paid steps go in one
// order: check the balance, take the price, then hand over the goods. Each video request goes
// through AskVideo, which answers its widget once, and the widget keeps its buttons blocked until
// that answer arrives.
bool VideoReady() {
    auto* ads = AllInOne::Instance();
    return ads && ads->CheckVideoReward();
}
/// Asks the ads facade for a video; a refused request (another one pending, no facade) answers false at once, so the
/// asking widget releases its buttons.
void AskVideo(engine::Behaviour* owner, std::function<void(bool)> callback, const std::string& placement) {
    auto* ads = AllInOne::Instance();
    // Shared by the copies of the callback, so an answer from the facade followed by a refused
    // return value still reaches the widget only once.
    auto answered = std::make_shared<bool>(false);
    auto once = [answered, callback](bool watched) {
        if (*answered) return;
        *answered = true;
        callback(watched);
    };
    if (!ads || !ads->ShowVideoReward(once, placement, LevelData::LevelPlay())) {
        spdlog::info("shop: video for {} refused; the buttons are released", placement);
        (void)owner;
        once(false);
    }
}
}  // namespace

// ---- exchange -----------------------------------------------------------------------------------------------

void ButtonGetCoinInApp::Setup(const std::string& key, int coin, float priceTemp, int i, int bonus, float rateBonus) {
    // Key and index come first because DisableFirstPurchase saves under them. A bonus of 0 marks
    // the first purchase as used straight away, so the flag read below is true and the cell shows
    // the plain amount.
    keyPrefix = key;
    index = i;
    if (bonus == 0) DisableFirstPurchase(coin);
    bFirstPurchase = GameData::GetFirstPurchase(key, i);
    WidgetKit::SetActive(rect1St, !bFirstPurchase);
    WidgetKit::SetText(textCoinGet, TaskUtil::Convert(coin));
    if (!bFirstPurchase) {
        WidgetKit::SetText(textValue, TaskUtil::Convert(coin));
        WidgetKit::SetText(textValueBonus, "+" + TaskUtil::Convert(bonus));
        WidgetKit::SetText(textRateBonus, engine::Format::General(rateBonus) + "%");
        WidgetKit::SetActive(rectBonus, true);
    } else {
        WidgetKit::SetActive(rectBonus, false);
    }
    WidgetKit::SetText(textPrice, TaskUtil::Convert(int(priceTemp)));
}

void ButtonGetCoinInApp::DisableFirstPurchase(int coin) {
    // True means the first purchase has been used up, not that it is on offer.
    bFirstPurchase = true;
    WidgetKit::SetText(textCoinGet, TaskUtil::Convert(coin));
    WidgetKit::SetActive(rect1St, false);
    WidgetKit::SetActive(rectBonus, false);
    GameData::SetFirstPurchase(keyPrefix, index);
}

void ButtonGetCoinInApp::Start() {
    engine::Ref<ButtonGetCoinInApp> self(this);
    if (auto* b = btnGetCoin.get())
        b->Register([self] {
            if (auto* p = self.get()) p->OnClick();
        });
}

void ButtonGetCoinInApp::OnClick() {
    if (purchase) purchase(index, bFirstPurchase);
}

void ConvertGem::Start() {
    // Sized to the buttons up front, so a skipped cell keeps a bonus of 0 and the index passed to
    // ClickGetCoin fits this list.
    coinsBonus.assign(btns.size(), 0);
    engine::Ref<ConvertGem> self(this);
    for (size_t i = 0; i < btns.size(); ++i) {
        auto* b = btns[i].get();
        if (!b || i >= coinsGet.size() || i >= prices.size() || i >= rateFristPurchase.size()) continue;
        // The rate is a percentage and the result is cut to a whole coin: 1000 coins at 50 give
        // 500, and 333 at 50 give 166.
        coinsBonus[i] = int(float(coinsGet[i]) * rateFristPurchase[i] / 100.0f);
        b->Setup(keyPrefix, coinsGet[i], prices[i], int(i), coinsBonus[i], rateFristPurchase[i]);
        b->Init([self](int index, bool first) {
            if (auto* p = self.get()) p->ClickGetCoin(index, first);
        });
    }
}

void ConvertGem::ClickGetCoin(int index, bool bFirstPurchase) {
    auto* wallet = CoinManager::Instance();
    if (!wallet || index < 0 || size_t(index) >= coinsGet.size() || size_t(index) >= prices.size()) return;
    int price = int(prices[size_t(index)]);
    if (!wallet->CheckGem(price)) return;
    // The gems go first: a refused spend must not leave the coins credited.
    if (!wallet->PurchaseGem(-price, false)) return;
    int coins = coinsGet[size_t(index)];
    if (!bFirstPurchase) {
        // The bonus comes on top of the base amount: 1000 coins with a bonus of 500 pay 1500 the
        // first time and 1000 afterwards. The offer is closed before the coins are credited, so
        // the next click already counts as a repeat.
        coins += coinsBonus[size_t(index)];
        if (auto* b = btns[size_t(index)].get()) b->DisableFirstPurchase(coinsGet[size_t(index)]);
    }
    wallet->PurchaseCoin(coins);
    spdlog::info("shop: exchanged {} gems for {} coins", price, coins);
}

// ---- item cells ---------------------------------------------------------------------------------------------

void ButtonBuyBoot::Register(std::function<void(TypePurchase)> callback, TypePurchase t) {
    request = std::move(callback);
    typePurchase = t;
}

void ButtonBuyBoot::Block(bool b) {
    bBlock = b;
    WidgetKit::SetActive(tBlock, b);
}

void ButtonBuyBoot::Start() {
    auto* button = gameObject()->GetComponent<engine::Button>();
    if (!button) button = gameObject()->AddComponent<engine::Button>();
    listening_ = button;
    // The block is tested at the moment of the press, as Block changes only the flag and the
    // overlay and leaves the button itself active.
    listener_ = button->onPointerDown.AddListener([self = engine::Ref<ButtonBuyBoot>(this)] {
        auto* p = self.get();
        if (p && !p->bBlock && p->request) p->request(p->typePurchase);
    });
}

void ButtonBuyBoot::OnDestroy() {
    // Removed from the button that was remembered in Start, since the listener number belongs to
    // that button's event.
    if (auto* b = listening_.get()) b->onPointerDown.RemoveListener(listener_);
}

void BuyBoot::OnEnable() {
    // The count is read again at each enabling and has to be loaded before UpdateText, which also
    // writes it back to the save.
    countBoot = GameData::GetItemCount(bootType);
    UpdateText();
    engine::Ref<BuyBoot> self(this);
    auto bind = [&](engine::Ref<ButtonBuyBoot>& b, TypePurchase t) {
        if (auto* p = b.get()) {
            p->Register(
                [self](TypePurchase what) {
                    if (auto* c = self.get()) c->Reqest(what);
                },
                t);
            p->gameObject()->SetActive(true);
        }
    };
    bind(btnCoin, TypePurchase::Coin);
    bind(btnVideo, TypePurchase::Video);
    ResetBuy();
}

void BuyBoot::BlockVideoUnlessReady() {
    bool ready = VideoReady();
    if (auto* v = btnVideo.get()) v->Block(!ready);
    // Tells Update to keep looking for a video, so the button opens by itself once one has loaded.
    waitingVideo_ = !ready;
}

void BuyBoot::Update() {
    // While a video request is running both buttons must stay blocked, even if another video
    // becomes ready.
    if (!waitingVideo_ || paying_ || !VideoReady()) return;
    waitingVideo_ = false;
    if (auto* v = btnVideo.get()) v->Block(false);
}

void BuyBoot::Reqest(TypePurchase t) {
    if (t == TypePurchase::Video)
        ShowVideo();
    else if (t == TypePurchase::Coin)
        Buy();
}

void BuyBoot::Buy() {
    auto* wallet = CoinManager::Instance();
    if (!wallet || !wallet->CheckCoin(price)) return;
    // A refused payment ends here, before any item is counted.
    if (!wallet->PurchaseCoin(-price)) return;
    ActiveBoot();
}

void BuyBoot::ShowVideo() {
    std::string item = Name(bootType);
    FBManagerEvent::Post("videoBuyBot" + item);
    if (auto* b = btnCoin.get()) b->Block(true);
    if (auto* b = btnVideo.get()) b->Block(true);
    // Set before the request, because a refusal can call CallbackVideo at once, and that clears
    // it.
    paying_ = true;
    engine::Ref<BuyBoot> self(this);
    AskVideo(
        this,
        [self](bool watched) {
            if (auto* c = self.get()) c->CallbackVideo(watched);
        },
        "Shop_" + item);
}

void BuyBoot::CallbackVideo(bool b) {
    paying_ = false;
    if (!b) {
        if (auto* c = btnCoin.get()) c->Block(false);
        BlockVideoUnlessReady();
        return;
    }
    // One video pays one step. A count that was 0 already stays 0 and still delivers the item,
    // which covers a price lower than the worth of one video.
    countVideo = std::clamp(countVideo - 1, 0, 20);
    UpdateCountVideo();
    if (countVideo > 0) {
        if (auto* c = btnCoin.get()) c->Block(false);
        if (auto* v = btnVideo.get()) v->Block(false);
    } else {
        ActiveBoot();
    }
    auto* wallet = CoinManager::Instance();
    // The coin price follows the videos still to watch: with 250 coins per video and 2 left it is
    // 500, and after one more it is 250. At 0 both buttons remain blocked until ResetBuy restores
    // the full price.
    price = (wallet ? wallet->coinPerVideo : 500) * countVideo;
    UpdatePrice();
}

void BuyBoot::ActiveBoot() {
    std::string item = Name(bootType);
    FBManagerEvent::Post("BuyBot" + item);
    // Raised before UpdateText, which both shows and saves the count.
    ++countBoot;
    UpdateText();
    spdlog::info("shop: bought one {} item, {} now", item, countBoot);
    engine::Ref<BuyBoot> self(this);
    // The finished state stays visible for half a second before price, video count and buttons
    // start over.
    TaskUtil::Schedule(
        this,
        [self] {
            if (auto* c = self.get()) c->ResetBuy();
        },
        0.5f);
}

void BuyBoot::ResetBuy() {
    auto* wallet = CoinManager::Instance();
    // At least 1, as it is the divisor below.
    int perVideo = wallet ? std::max(1, wallet->coinPerVideo) : 500;
    price = wallet ? wallet->priceBoot : 500;
    // Whole division, with the remainder dropped: a price of 500 at 200 per video asks for 2
    // videos.
    countVideo = price / perVideo;
    UpdatePrice();
    UpdateCountVideo();
    if (auto* c = btnCoin.get()) c->Block(false);
    BlockVideoUnlessReady();
}

void BuyBoot::UpdateText() {
    WidgetKit::SetText(textCount, std::to_string(countBoot));
    GameData::SetItemCount(bootType, countBoot);
}

void BuyBoot::UpdatePrice() { WidgetKit::SetText(textPrice, TaskUtil::Convert(price)); }

void BuyBoot::UpdateCountVideo() { WidgetKit::SetText(textCountVideo, std::to_string(countVideo)); }

// ---- video buttons ------------------------------------------------------------------------------------------

void RewardVideo::SetUsable(bool usable) {
    // The lock and the count are opposites here: a locked button hides how many videos are left.
    if (auto* b = btn.get()) b->interactable = usable;
    WidgetKit::SetActive(rectLock, !usable);
    WidgetKit::SetActive(rectCount, usable);
}

void RewardVideo::Start() {
    iMaxCount = typeVideo == VideoType::None ? 1 : 5;
    WidgetKit::SetText(textValue, TaskUtil::Convert(iValue));
    // Clamped so a saved count outside the range cannot show a negative number of videos left; 2
    // watched out of 5 shows 3.
    iCountVideo = std::clamp(GameData::GetCountVideoReward(typeReward, typeVideo), 0, iMaxCount);
    bRewarded = GameData::GetRewardVideo(typeReward, typeVideo) || iCountVideo >= iMaxCount;
    WidgetKit::SetText(textCountVideo, std::to_string(iMaxCount - iCountVideo));
    // Starts locked in every case; Poll unlocks it when a video is ready, and a used-up reward
    // never starts Poll.
    SetUsable(false);
    if (auto* b = btn.get()) {
        listening_ = b;
        listener_ = b->onClick.AddListener([self = engine::Ref<RewardVideo>(this)] {
            if (auto* p = self.get()) p->Click();
        });
    }
    if (!bRewarded) StartCoroutine(Poll());
}

void RewardVideo::OnDestroy() {
    if (auto* b = listening_.get()) b->onClick.RemoveListener(listener_);
}

engine::Routine RewardVideo::Poll() {
    while (!VideoReady()) co_await engine::NextFrame();
    SetUsable(true);
}

void RewardVideo::Click() {
    if (bRewarded) return;
    // Locked before asking, so a second click cannot send another request while this one is open.
    SetUsable(false);
    engine::Ref<RewardVideo> self(this);
    AskVideo(
        this,
        [self](bool watched) {
            if (auto* p = self.get()) p->CallBack(watched);
        },
        "rewardedVideo_" + std::to_string(iCountVideo));
}

void RewardVideo::CallBack(bool b) {
    engine::Ref<RewardVideo> self(this);
    if (!b) {
        // After a failed video the count is shown again but the button stays dead for half a
        // second, until ResetCheck decides whether it can be used.
        WidgetKit::SetActive(rectLock, false);
        WidgetKit::SetActive(rectCount, true);
        if (auto* p = btn.get()) p->interactable = false;
        TaskUtil::Schedule(
            this,
            [self] {
                if (auto* p = self.get()) p->ResetCheck();
            },
            0.5f);
        return;
    }
    auto* wallet = CoinManager::Instance();
    switch (typeReward) {
        case TypeReward::Gold:
            if (wallet) wallet->PurchaseCoin(iValue);
            FBManagerEvent::Post("RewardVideo_Gold");
            break;
        case TypeReward::Gem:
            if (wallet) wallet->PurchaseGem(iValue, false);
            FBManagerEvent::Post("RewardVideo_Gem");
            break;
        case TypeReward::Stamina: FBManagerEvent::Post("RewardVideo_Stamina"); break;
        default: break;
    }
    spdlog::info("shop: video {} paid {} {}", Name(typeVideo), iValue, Name(typeReward));
    // The reward is paid by now; the count moves on a quarter of a second later, and the button
    // stays locked in between.
    TaskUtil::Schedule(
        this,
        [self] {
            if (auto* p = self.get()) p->ReCheck();
        },
        0.25f);
}

void RewardVideo::ReCheck() {
    ++iCountVideo;
    // With a limit of 5, the fifth video takes the count from 4 to 5, closes the offer for good
    // and starts no new Poll.
    if (iCountVideo >= iMaxCount) {
        bRewarded = true;
        // The count reaches the limit too, so a reopened shop shows none left.
        GameData::SetCountVideoReward(typeReward, typeVideo, iMaxCount);
        GameData::SetRewardVideo(typeReward, typeVideo);
    } else {
        GameData::SetCountVideoReward(typeReward, typeVideo, iCountVideo);
        StartCoroutine(Poll());
    }
    WidgetKit::SetText(textCountVideo, std::to_string(iMaxCount - iCountVideo));
}

void RewardVideo::ResetCheck() {
    bool ready = !bRewarded && VideoReady();
    SetUsable(ready);
}

// ---- controller ---------------------------------------------------------------------------------------------

void InAppCantro::Start() {
    engine::Ref<InAppCantro> self(this);
    if (auto* b = btnExit.get())
        b->Register([self] {
            if (auto* p = self.get()) p->ClickExit();
        });
    TaskUtil::Schedule(
        this,
        [self] {
            if (auto* p = self.get()) p->Show();
        },
        kShowDelay);
}

void InAppCantro::Show() {
    engine::Ref<InAppCantro> self(this);
    if (auto* a = rectGem.get())
        a->show([self] {
            if (auto* p = self.get()) p->OnShow();
        });
    else
        OnShow();
    WidgetKit::PlayUI("UI_Popup_Open");
    // Cleared first, so running Show again does not leave two listeners answering one RequestShop.
    listen_.Clear();
    listen_.Add(EventID::RequestShop, [self](const EventParam&) {
        if (auto* p = self.get()) p->RequestShop();
    });
    BadLogic::bInShop = true;
}

void InAppCantro::OnShow() { Manager::HideWaiting(); }

void InAppCantro::RequestShop() {
    if (auto* a = rectGem.get()) {
        a->transform()->SetAsLastSibling();
        // The shop is already open, so it is only brought to the front and animated, with no
        // follow-up to OnShow.
        a->show({});
    }
    WidgetKit::PlayUI("UI_Popup_Open");
}

void InAppCantro::ClickExit() {
    WidgetKit::PlayUI("UI_Back");
    engine::Ref<InAppCantro> self(this);
    auto hide = [self] {
        if (auto* p = self.get()) p->Hide();
    };
    // The scene is unloaded only after the closing animation; without an animator it goes at once.
    if (auto* a = rectGem.get())
        a->hide(hide);
    else
        hide();
}

void InAppCantro::Hide() { engine::SceneManager::UnloadSceneAsync(Name(SceneName::InApp)); }

void InAppCantro::OnDestroy() {
    // Done on destruction rather than in ClickExit, so the flag and the listener are also dropped
    // when the scene is unloaded some other way.
    listen_.Clear();
    BadLogic::bInShop = false;
}

}  // namespace game
