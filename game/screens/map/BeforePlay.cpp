// The pre-fight popup and its boosts.
#include "game/screens/map/BeforePlay.h"
#include "game/screens/map/TutorialLevel.h"

#include <spdlog/spdlog.h>

#include "engine/core/Format.h"
#include "engine/core/Resources.h"
#include "game/economy/CoinManager.h"
#include "game/fight/levels/LevelData.h"
#include "game/screens/map/LevelManager.h"
#include "game/services/UIRateUS.h"
#include "game/shell/saved/GameData.h"
#include "game/shell/uikit/AnimatorPopUpScript.h"
#include "game/shell/uikit/WidgetKit.h"

namespace game {

// --- the prices ----------------------------------------------------------------

void ReadJson(const engine::JsonReader& j, BoostPrices& out) {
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
    if (table && !table->boosts.empty()) return table->boosts;
    spdlog::warn("boost: {} holds no boost; each stat costs 10 gems", kPath);
    return {{UPGRADE_TYPE::ATK, 10}, {UPGRADE_TYPE::DEF, 10}, {UPGRADE_TYPE::HP, 10}, {UPGRADE_TYPE::SPEED, 10}};
}

// --- a boost button ------------------------------------------------------------

bool BeforeUP::Buy(UPGRADE_TYPE type, int priceGem) {
    if (GameData::GetBeforeUP(type)) return false;
    auto* wallet = CoinManager::Instance();
    const int held = wallet ? wallet->Gem() : 0;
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

void BeforeUP::Start() {
    engine::Ref<BeforeUP> self(this);
    if (auto* b = btnClick.get())
        b->Register([self] {
            if (auto* p = self.get()) p->Click();
        });
    Refresh();
}

void BeforeUP::OnEnable() { Refresh(); }

void BeforeUP::Refresh() {
    bActive = GameData::GetBeforeUP(type);
    WidgetKit::SetText(textGem, std::to_string(priceGem));
    WidgetKit::SetActive(rectActive, bActive);
    WidgetKit::SetActive(rectGem, !bActive);
    if (auto* b = btnClick.get()) {
        b->Block(bActive);
        // Bought: the active mark stands for the button, without the grey cover.
        if (auto* cover = b->block.get()) cover->SetActive(false);
    }
}

void BeforeUP::Click() {
    if (bActive) return;
    if (Buy(type, priceGem)) Refresh();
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
}

void BeforePlayUI::Update() {
    if (auto* wallet = CoinManager::Instance()) WidgetKit::SetText(textGem, engine::Format::Group(wallet->Gem()));
}

void BeforePlayUI::Show() {
    auto* levels = LevelManager::Instance();
    if (levels && levels->mapConfig) {
        WidgetKit::SetText(textNameMap, levels->mapConfig->DisplayName);
        WidgetKit::SetText(textSubMap, levels->mapConfig->Sub);
        if (auto* img = imgPreviewMap.get(); img && !levels->mapConfig->sprPreviewSmall.empty())
            img->SetSprite(levels->mapConfig->sprPreviewSmall);
        const auto where = MapOfLevel::Of(levels->curLEVEL->Level);
        const std::string mode = levels->curLEVEL->Mode == MODE::SrazyHard ? "Crazy Hard" : Name(levels->curLEVEL->Mode);
        WidgetKit::SetText(textLevel, "Level " + std::to_string(where.iMap) + "-" + std::to_string(where.levelInMap) + "  " + mode);
    }
    WidgetKit::PlayUI("UI_Popup_Open");
    gameObject()->SetActive(true);
    WidgetKit::SetActive(rectTutorial, UITutorialLevel::Live() != nullptr);
    for (auto& b : boosts)
        if (auto* boost = b.get()) boost->Refresh();
    if (auto* a = animPop.get()) a->show();
}

void BeforePlayUI::Hide() {
    WidgetKit::PlayUI("UI_Back");
    if (auto* a = animPop.get())
        a->hide();
    else
        gameObject()->SetActive(false);
}

void BeforePlayUI::ClickFight() {
    if (auto* b = btnFight.get()) b->Block(true);  // one start
    if (auto* levels = LevelManager::Instance()) levels->StartFight();
}

// --- the manager ---------------------------------------------------------------

void BeforePlayManager::Awake() {
    if (!instance_) instance_ = this;
}

void BeforePlayManager::OnDestroy() {
    if (instance_.get() == this) instance_.reset();
}

bool BeforePlayManager::OffersRateUs(int levelInMap) { return UIRateUS::ShouldOffer(levelInMap); }

void BeforePlayManager::ShowBeforePlay() {
    if (auto* ui = beforePlayUI.get()) ui->Show();
    auto* levels = LevelManager::Instance();
    if (!levels) return;
    const int levelInMap = MapOfLevel::Of(levels->curLEVEL->Level).levelInMap;
    if (!OffersRateUs(levelInMap) || engine::FindObjectOfType<UIRateUS>()) return;
    spdlog::info("map: the rate-us popup is offered");
    UIRateUS::Open(rectUI.get());
}

void BeforePlayManager::LockMap() { WidgetKit::SetActive(rectBLockMap, true); }
void BeforePlayManager::UnlockMap() { WidgetKit::SetActive(rectBLockMap, false); }
void BeforePlayManager::HideTutorialFight() {
    if (auto* ui = beforePlayUI.get()) WidgetKit::SetActive(ui->rectTutorial, false);
}

}  // namespace game
