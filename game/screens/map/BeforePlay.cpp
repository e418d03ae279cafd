// The pre-fight popup, its boosts and its rewarded videos.
#include "game/screens/map/BeforePlay.h"
#include "game/screens/map/TutorialLevel.h"

#include <spdlog/spdlog.h>

#include <functional>
#include <memory>

#include "engine/core/Format.h"
#include "engine/core/Resources.h"
#include "game/economy/CoinManager.h"
#include "game/fight/levels/LevelData.h"
#include "game/screens/map/LevelManager.h"
#include "game/services/AllInOne.h"
#include "game/services/FBManagerEvent.h"
#include "game/services/UIRateUS.h"
#include "game/shell/audio/MusicMenuManager.h"
#include "game/shell/saved/GameData.h"
#include "game/shell/scenes/Manager.h"
#include "game/shell/uikit/AnimatorPopUpScript.h"
#include "game/shell/uikit/WidgetKit.h"

namespace game {

namespace {
// No ads facade counts as no video, so callers need no test of their own.
bool VideoReady() {
    auto* ads = AllInOne::Instance();
    return ads && ads->CheckVideoReward();
}

/// Asks the ads facade for a rewarded video; `answer` runs exactly once, with false at once when the request is
/// refused (no video, another request pending, no facade).
void AskVideo(std::function<void(bool)> answer, const std::string& placement) {
    // Shared and not captured by value: the ads facade gets a copy of `once` while another is kept
    // here, and both must see the same flag.
    auto answered = std::make_shared<bool>(false);
    auto once = [answered, answer = std::move(answer)](bool watched) {
        // If the facade has already answered and then reports a refusal, the second call stops
        // here.
        if (*answered) return;
        *answered = true;
        answer(watched);
    };
    auto* ads = AllInOne::Instance();
    if (!ads || !ads->ShowVideoReward(once, placement, LevelData::LevelPlay())) {
        spdlog::info("map: video {} refused", placement);
        once(false);
    }
}
}  // namespace

// --- the prices ----------------------------------------------------------------

void ReadJson(const engine::JsonReader& j, BoostPrices& out) {
    // Cleared first, so reading again replaces the list. Bad entries are dropped, not replaced;
    // the rest keep their order, and a type listed twice is kept twice.
    out.boosts.clear();
    for (auto& item : j.Items("boosts", 4)) {
        const std::string name = item.String("type");
        UPGRADE_TYPE type = UPGRADE_TYPE::None;
        for (auto t : {UPGRADE_TYPE::ATK, UPGRADE_TYPE::DEF, UPGRADE_TYPE::HP, UPGRADE_TYPE::SPEED})
            if (name == Name(t)) type = t;
        if (type == UPGRADE_TYPE::None) {
            item.Warn("type", "\"" + engine::Excerpt(name) + "\" is not ATK, DEF, HP or SPEED: the boost is left out");
            continue;
        }
        // The default of -1 sends a missing price into the same refusal as a price of 0.
        const int price = item.Int("priceGem", -1, -1, 1000000);
        if (price <= 0) {
            item.Warn("priceGem", "is not a whole number of gems above 0: the boost is left out");
            continue;
        }
        out.boosts.push_back({type, price});
    }
}

std::vector<BoostPrice> BoostPrices::Load() {
    auto table = engine::Resources::Load<BoostPrices>(kPath);
    // A missing table and one whose entries were all refused are treated alike, so the caller gets
    // at least one boost.
    if (table && !table->boosts.empty()) return table->boosts;
    spdlog::warn("boost: {} holds no boost; each stat costs 10 gems", kPath);
    return {{UPGRADE_TYPE::ATK, 10}, {UPGRADE_TYPE::DEF, 10}, {UPGRADE_TYPE::HP, 10}, {UPGRADE_TYPE::SPEED, 10}};
}

// --- a boost button ------------------------------------------------------------

bool BeforeUP::Buy(UPGRADE_TYPE type, int priceGem) {
    // A boost already held is not sold twice; nothing is spent.
    if (GameData::GetBeforeUP(type)) return false;
    auto* wallet = CoinManager::Instance();
    const int held = wallet ? wallet->Gem() : 0;
    // A price of 0 or less is refused because the spend below negates it: a price of -10 would add
    // 10 gems.
    if (!wallet || priceGem <= 0 || held < priceGem) {
        spdlog::info("boost: {} costs {} gems, {} held: not bought", Name(type), priceGem, held);
        if (wallet) wallet->CheckGem(priceGem);  // the shortage popup, with the way to the shop
        return false;
    }
    // Spent and set together: a game stopped in between never keeps the gems without the boost.
    if (!wallet->PurchaseGem(-priceGem)) return false;
    GameData::SetBeforeUP(type, 1);
    spdlog::info("boost: {} +15% bought for {} gems ({} left); it holds for the next fight", Name(type), priceGem, wallet->Gem());
    return true;
}

// Registers the press once; what the button shows comes from `Refresh`, here and again each time
// it is enabled.
void BeforeUP::Start() {
    engine::Ref<BeforeUP> self(this);
    if (auto* b = btnClick.get())
        b->Register([self] {
            if (auto* p = self.get()) p->Click();
        });
    Refresh();
}

void BeforeUP::OnEnable() { Refresh(); }

void BeforeUP::OnDisable() {
    // The popup closed (or the screen went) before the active look: the flag is saved already, the overlay goes.
    if (pendingActive_) {
        // Cleared so that the scheduled step in `CallbackActive` finds nothing left to do and does
        // not lower the overlay a second time.
        pendingActive_ = false;
        Manager::HideWaiting();
    }
}

// For example "boost_ATK", so each stat has a placement of its own.
std::string BeforeUP::VideoPlacement() const { return std::string("boost_") + Name(type); }

// Rebuilds the button from the saved flag and the wallet, dropping any temporary state. An active
// boost ends the work early, before prices or videos are considered.
void BeforeUP::Refresh() {
    bActive = GameData::GetBeforeUP(type);
    bVideo = false;
    asking_ = false;
    WidgetKit::SetText(textGem, std::to_string(priceGem));
    if (bActive) {
        ShowActive();
        return;
    }
    WidgetKit::SetActive(rectActive, false);
    WidgetKit::SetActive(rectVideo, false);
    WidgetKit::SetActive(rectGem, true);
    if (auto* b = btnClick.get()) b->Block(false);
    auto* wallet = CoinManager::Instance();
    // The price is the starting look; the offer replaces it when the gems fall short and a video
    // is ready.
    if (wallet && wallet->Gem() < priceGem && VideoReady()) ShowVideoOffer();
}

void BeforeUP::Update() {
    // The button follows the wallet while the popup is open: short of gems, a ready video makes it an offer; gems
    // that came in (the shop on top) bring the price back.
    if (bActive || asking_ || pendingActive_) return;
    // Left alone while a boost is active, a video is being asked for or the active look is
    // pending, as a change would reopen a blocked button.
    auto* wallet = CoinManager::Instance();
    // No wallet counts as being short of gems.
    const bool shortOfGems = !wallet || wallet->Gem() < priceGem;
    // An offer goes back to the price when the gems suffice, not when the video is gone. A press
    // in that state is answered with a refusal and the offer stands.
    if (bVideo && !shortOfGems)
        Refresh();
    else if (!bVideo && shortOfGems && VideoReady())
        ShowVideoOffer();
}

// Changes the look alone; the flag was saved before this is called.
void BeforeUP::ShowActive() {
    bVideo = false;
    WidgetKit::SetActive(rectActive, true);
    WidgetKit::SetActive(rectGem, false);
    WidgetKit::SetActive(rectVideo, false);
    if (auto* b = btnClick.get()) {
        b->Block(true);
        // Bought: the active mark stands for the button, without the grey cover.
        if (auto* cover = b->block.get()) cover->SetActive(false);
    }
}

void BeforeUP::ShowVideoOffer() {
    // Also decides what `Click` does: with it set, a press asks for a video instead of spending
    // gems.
    bVideo = true;
    WidgetKit::SetActive(rectGem, false);
    WidgetKit::SetActive(rectVideo, true);
    if (auto* b = btnClick.get()) b->Block(false);
}

void BeforeUP::Click() {
    if (bActive || asking_ || pendingActive_) return;
    if (bVideo) {
        // Set before the request, because a refusal runs `AnswerVideo` inside the call. Set
        // afterwards, it would stay true and the button would take no more presses.
        asking_ = true;
        if (auto* b = btnClick.get()) b->Block(true);
        spdlog::info("boost: {} asked for a video", Name(type));
        engine::Ref<BeforeUP> self(this);
        AskVideo(
            [self](bool watched) {
                if (auto* p = self.get()) p->AnswerVideo(watched);
            },
            VideoPlacement());
        return;
    }
    // Short of gems: refused (the button turns into a video offer once a video is ready).
    if (Buy(type, priceGem)) CallbackActive(true);
}

void BeforeUP::AnswerVideo(bool watched) {
    asking_ = false;
    if (watched) {
        spdlog::info("boost: {} +15% granted for a watched video; it holds for the next fight", Name(type));
        CallbackActive(true);
        return;
    }
    // Not watched: nothing granted, nothing spent; the offer stands.
    spdlog::info("boost: {} video not watched: no boost", Name(type));
    // The boost may have become active while the video was pending; then the button stays blocked.
    if (auto* b = btnClick.get(); b && !bActive) b->Block(false);
}

// The common end of a purchase and a watched video. For a purchase the save repeats what `Buy` has
// set; for a video it is the first.
void BeforeUP::CallbackActive(bool granted) {
    if (!granted) return;
    // Saved at once, so a game stopped during the short wait keeps what was paid for.
    GameData::SetBeforeUP(type, 1);
    bActive = true;
    bVideo = false;
    if (auto* b = btnClick.get()) b->Block(true);  // no second press
    // A popup closed meanwhile shows the boost as active when it opens again.
    if (!gameObject()->activeInHierarchy()) return;
    // Marks the overlay as raised by this button, so either the scheduled step or `OnDisable`
    // lowers it, whichever comes first.
    pendingActive_ = true;
    Manager::ShowWaiting();
    engine::Ref<BeforeUP> self(this);
    ScheduleRealtime(kActiveDelaySeconds, [self] {
        auto* p = self.get();
        // False here means the popup was closed during the wait and `OnDisable` has tidied up.
        if (!p || !p->pendingActive_) return;
        p->pendingActive_ = false;
        Manager::HideWaiting();
        p->ShowActive();
    });
}

// --- the popup -----------------------------------------------------------------

void BeforePlayUI::Start() {
    engine::Ref<BeforePlayUI> self(this);
    if (auto* b = btnFight.get())
        b->Register([self] {
            if (auto* p = self.get()) p->ClickFight();
        });
    if (auto* b = btnExit.get())
        b->Register([self] {
            if (auto* p = self.get()) p->Hide();
        });
    if (auto* b = btnVideo.get())
        b->Register([self] {
            if (auto* p = self.get()) p->ClickVideo();
        });
}

void BeforePlayUI::Update() {
    // Written each frame, so gems bought or spent while the popup is open show at once.
    if (auto* wallet = CoinManager::Instance()) WidgetKit::SetText(textGem, engine::Format::Group(wallet->Gem()));
}

void BeforePlayUI::Show() {
    auto* levels = LevelManager::Instance();
    // Without a level manager or map data the labels keep their earlier text and the popup still
    // opens.
    if (levels && levels->mapConfig) {
        WidgetKit::SetText(textNameMap, levels->mapConfig->DisplayName);
        WidgetKit::SetText(textSubMap, levels->mapConfig->Sub);
        if (auto* img = imgPreviewMap.get(); img && !levels->mapConfig->sprPreviewSmall.empty())
            img->SetSprite(levels->mapConfig->sprPreviewSmall);
        // Turns the overall level number into a map and a place on it, shown as "Level 2-3" for
        // the third level of map 2.
        const auto where = MapOfLevel::Of(levels->curLEVEL->Level);
        const std::string mode = levels->curLEVEL->Mode == MODE::SrazyHard ? "Crazy Hard" : Name(levels->curLEVEL->Mode);
        WidgetKit::SetText(textLevel, "Level " + std::to_string(where.iMap) + "-" + std::to_string(where.levelInMap) + "  " + mode);
    }
    WidgetKit::PlayUI("UI_Popup_Open");
    gameObject()->SetActive(true);
    UpdateTextStamina();
    WidgetKit::SetActive(rectTutorial, UITutorialLevel::Live() != nullptr);
    for (auto& b : boosts)
        if (auto* boost = b.get()) boost->Refresh();
    // The video button waits for the opening to end.
    asking_ = false;
    // A reset left over from an earlier refusal could otherwise open the video button while the
    // popup is still animating.
    reset_.Stop();
    if (auto* b = btnVideo.get()) b->Block(true);
    engine::Ref<BeforePlayUI> self(this);
    if (auto* a = animPop.get())
        a->show([self] {
            if (auto* p = self.get()) p->Opened();
        });
    else
        Opened();
}

void BeforePlayUI::Opened() {
    // Readiness is looked at once here, not each frame as the boosts do.
    if (auto* b = btnVideo.get(); b && !asking_) b->Block(!VideoReady());
}

void BeforePlayUI::UpdateTextStamina() { WidgetKit::SetText(textCurrentStamina, std::to_string(GameData::Stamina())); }

void BeforePlayUI::Hide() {
    WidgetKit::PlayUI("UI_Back");
    if (auto* a = animPop.get())
        a->hide();
    else
        gameObject()->SetActive(false);
}

void BeforePlayUI::ClickFight() {
    if (auto* b = btnFight.get()) b->Block(true);  // one start
    if (auto* b = btnVideo.get()) b->Block(true);
    if (auto* levels = LevelManager::Instance()) levels->StartFight();
}

// Uses the level picked on the map, or the last one known to `LevelData` when there is no manager.
std::string BeforePlayUI::VideoPlacement() const {
    auto* levels = LevelManager::Instance();
    return "playlevel_" + std::to_string(levels ? levels->curLEVEL->Level : LevelData::LevelPlay());
}

void BeforePlayUI::ClickVideo() {
    if (asking_) return;
    // Set before the request for the same reason as in the boosts: a refusal calls `CallBackVideo`
    // before `AskVideo` returns.
    asking_ = true;
    reset_.Stop();
    if (auto* b = btnVideo.get()) b->Block(true);
    spdlog::info("map: the fight video is asked for ({})", VideoPlacement());
    engine::Ref<BeforePlayUI> self(this);
    AskVideo(
        [self](bool watched) {
            if (auto* p = self.get()) p->CallBackVideo(watched);
        },
        VideoPlacement());
}

// A watched video starts the fight just as the fight button does. Otherwise the button rests for
// `kVideoResetSeconds` before it may be offered again.
void BeforePlayUI::CallBackVideo(bool watched) {
    asking_ = false;
    if (watched) {
        spdlog::info("map: the fight video was watched");
        FBManagerEvent::Post("Click_Video_Fight");
        if (auto* music = MusicMenuManager::Instance()) music->Stop();
        ClickFight();
        return;
    }
    spdlog::info("map: the fight video was not watched");
    if (auto* b = btnVideo.get()) b->Block(true);
    reset_.Stop();
    engine::Ref<BeforePlayUI> self(this);
    // The handle is kept so that `Show` and a new request can cancel the wait.
    reset_ = ScheduleRealtime(kVideoResetSeconds, [self] {
        if (auto* p = self.get()) p->ResetCheck();
    });
}

void BeforePlayUI::ResetCheck() {
    // The video is checked again because the last one may have been used up or not be loaded yet.
    if (auto* b = btnVideo.get(); b && !asking_ && VideoReady()) b->Block(false);
}

// --- the manager ---------------------------------------------------------------

void BeforePlayManager::Awake() {
    // The first manager keeps the place; a later one does not replace it.
    if (!instance_) instance_ = this;
}

void BeforePlayManager::OnDestroy() {
    // Cleared just by its owner, so a second manager going away leaves the first one registered.
    if (instance_.get() == this) instance_.reset();
}

bool BeforePlayManager::OffersRateUs(int levelInMap) { return UIRateUS::ShouldOffer(levelInMap); }

void BeforePlayManager::ShowBeforePlay() {
    // Shown before the rate-us check, so neither a missing level manager nor a refused offer keeps
    // the popup from opening.
    if (auto* ui = beforePlayUI.get()) ui->Show();
    auto* levels = LevelManager::Instance();
    if (!levels) return;
    const int levelInMap = MapOfLevel::Of(levels->curLEVEL->Level).levelInMap;
    // The choice depends on the place within the map, not the overall level number. A popup that
    // already exists prevents a second.
    if (!OffersRateUs(levelInMap) || engine::FindObjectOfType<UIRateUS>()) return;
    spdlog::info("map: the rate-us popup is offered");
    UIRateUS::Open(rectUI.get());
}

void BeforePlayManager::LockMap() { WidgetKit::SetActive(rectBLockMap, true); }
void BeforePlayManager::UnlockMap() { WidgetKit::SetActive(rectBLockMap, false); }
// Lasts until the next `Show`, which sets the hint again from `UITutorialLevel::Live()`.
void BeforePlayManager::HideTutorialFight() {
    if (auto* ui = beforePlayUI.get()) WidgetKit::SetActive(ui->rectTutorial, false);
}
// Needed because the popup's own `Update` follows gems and not stamina.
void BeforePlayManager::UpdateStamina() {
    if (auto* ui = beforePlayUI.get()) ui->UpdateTextStamina();
}

}  // namespace game
