// The win screen and its template.
#include "game/fight/results/UIWin.h"

#include <spdlog/spdlog.h>

#include "engine/core/Format.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIBuilder.h"
#include "game/economy/CoinManager.h"
#include "game/fight/FightTutorial.h"
#include "game/fight/tutorial/TutorialStar.h"
#include "game/fight/flow/INFOGAME.h"
#include "game/fight/lineup/EnemyManager.h"
#include "game/fight/results/ScreenKit.h"
#include "game/fighters/control/AutoPlay.h"
#include "game/heroes/Character.h"
#include "game/heroes/GoldGemUpgradeData.h"
#include "game/heroes/PlayerLevelManager.h"
#include "game/shell/saved/CharacterData.h"
#include "game/services/AllInOne.h"
#include "game/services/FBManagerEvent.h"
#include "game/shell/audio/AudioUIManager.h"
#include "game/shell/audio/MusicManager.h"
#include "game/shell/core/BadLogic.h"
#include "game/shell/saved/GameData.h"
#include "game/shell/uikit/AnimatorPopUpScript.h"
#include "game/shell/uikit/PopupBuilder.h"
#include "game/shell/uikit/UIButton.h"

namespace game {

namespace {
/// How long the bot looks at a result screen before it presses on (real seconds).
constexpr float kBotLook = 1.f;
}  // namespace

std::string UIWin::RowText(int row, const InfoG& g) {
    using engine::Format::General;
    if (row == 0) return "Win";
    if (row == 1) return "HP Left >" + General(g.hpLimit * 100) + "%";
    return "Time: <color=green>" + General(g.timeGame) + "s</color>" + (g.bs[2] ? "<" : ">") + General(g.timeLimit) + "s";
}

void UIWin::Pay(int total) {
    if (total > paid) CoinManager::Instance()->PurchaseCoin(total - paid);
    paid = std::max(paid, total);
    bRewarded = true;
}

void UIWin::SetUp(int numberStar, int coinReward, int expReward, const bool* flags, const InfoG* g) {
    bRewarded = false;
    _CoinReward = coinReward;
    numStar = numberStar;
    if (textCoin) textCoin->text = "+" + CoinManager::Convert(coinReward);
    if (textExp) textExp->text = "+" + CoinManager::Convert(expReward);
    if (textStars) textStars->text = std::string(size_t(numberStar), '*') + std::string(size_t(3 - std::min(3, numberStar)), '-');
    if (auto* level = PlayerLevelManager::Instance())
        level->UpdateExp(expReward);
    else
        GameData::SetPlayerExp(GameData::PlayerExp() + expReward);
    // Coins are paid now, so leaving the screen in any way keeps them.
    Pay(coinReward);
    for (int i = 0; i < 3; ++i) {
        auto* row = startSubs[i].get();
        if (!row) continue;
        row->gameObject()->SetActive(flags && g);
        if (!flags || !g) continue;
        row->text = RowText(i, *g);
        row->color = flags[i] ? engine::Color{0.1f, 0.55f, 0.15f, 1} : engine::Color{0.6f, 0.6f, 0.6f, 1};
    }
    const bool offer = flags && g && coinReward > 0;
    if (btnDoubleCoin) {
        btnDoubleCoin->gameObject()->SetActive(offer);
        btnDoubleCoin->Block(true);
        waitVideo_ = offer;
    }
    if (textDoubleCoin) textDoubleCoin->text = "+" + CoinManager::Convert(2 * coinReward);
    if (animPop)
        animPop->show([] {
            if (auto* m = MusicManager::Instance()) m->PlayOneShot("BGWin");
        });
    if (auto* ui = AudioUIManager::Instance()) ui->Play("UI_Popup_Open");
    if (!FightTutorial::On()) TutorialStar::Begin(*this, numberStar);
}

void UIWin::Update() {
    if (waitVideo_) {
        auto* ads = AllInOne::Instance();
        if (ads && ads->CheckVideoReward()) {
            waitVideo_ = false;
            if (btnDoubleCoin) btnDoubleCoin->Block(false);
        }
    }
    if (!AutoPlay::bEnabled || left_ || TutorialStar::Running() || (botLook_ += engine::Time::unscaledDeltaTime) < kBotLook)
        return;
    // The bot takes the double-coin video once when it is offered and ready, then presses on after its result:
    // to the menu when the coins cover a coin hero and its first stat level, else to the next level.
    if (!botAsked_ && btnDoubleCoin && btnDoubleCoin->gameObject()->activeSelf() && !waitVideo_) {
        botAsked_ = botWaiting_ = true;
        ClickDoubleCoin();
        return;
    }
    if (botWaiting_) return;
    if (BotCanBuyHero())
        BotToMenu();
    else
        ClickNext();
}

void UIWin::ClickDoubleCoin() {
    if (btnDoubleCoin) btnDoubleCoin->Block(true);
    engine::Ref<UIWin> self(this);
    auto* ads = AllInOne::Instance();
    // A request that is not taken has no result to wait for.
    if (!ads || !ads->ShowVideoReward(
                    [self](bool watched) {
                        if (auto* p = self.get()) p->CallbackDoubleCoin(watched);
                    },
                    "x2_coin_end", LevelData::LevelPlay()))
        botWaiting_ = false;
}

void UIWin::CallbackDoubleCoin(bool b) {
    botWaiting_ = false;
    if (!b) {
        spdlog::info("win: double coins not paid (the video was not watched)");
        waitVideo_ = true;
        return;
    }
    FBManagerEvent::Post("Click_Video_DoubleCoin");
    _CoinReward *= 2;
    Pay(_CoinReward);
    spdlog::info("win: double coins paid ({} in all)", _CoinReward);
    if (textCoin) textCoin->text = "+" + CoinManager::Convert(_CoinReward);
    if (btnDoubleCoin) btnDoubleCoin->gameObject()->SetActive(false);
}

void UIWin::ClickNext() {
    if (left_) return;
    left_ = true;
    Pay(_CoinReward);
    if (FightTutorial::On()) {
        BadLogic::bTutorial = false;
        LeaveFight(SceneName::Menu, "");
        return;
    }
    // The level advance runs before we leave, also when Next comes before its own delay.
    if (auto* info = INFOGAME::Instance()) info->TakeLevel();
    BadLogic::bNext = true;
    LeaveFight(SceneName::Main, "win_next");
}

bool UIWin::BotCanBuyHero() {
    auto* wallet = CoinManager::Instance();
    auto prices = GoldGemUpgradeData::Load();
    if (!wallet || !prices) return false;
    const int coins = wallet->coin();  // this win is paid already
    for (int n = 2; n <= 10; ++n) {
        auto record = Character::Load(CharacterID(n));
        if (!record || record->TypeUnlock != TYPE_UNLOCK::Gold || CharacterData::GetCharacterUnlock(CharacterID(n))) continue;
        auto row = prices->Price(record->star, 0);
        if (coins >= int(record->ValueToUnlock) + (row ? row->gold : 0)) return true;
    }
    return false;
}

void UIWin::BotToMenu() {
    if (left_) return;
    left_ = true;
    Pay(_CoinReward);
    if (auto* info = INFOGAME::Instance()) info->TakeLevel();
    spdlog::info("bot: enough coins for a hero; back to the menu");
    LeaveFight(SceneName::Menu, "win_tomenu");
}

void UIWin::ClickReplay() {
    if (left_) return;
    left_ = true;
    Pay(_CoinReward);
    if (auto* info = INFOGAME::Instance()) info->TakeLevel();
    if (auto* manager = EnemyManager::Instance()) manager->ReplayLevel();
    LeaveFight(SceneName::Main, "win_replay");
}

namespace {
engine::GameObject* BuildWin() {
    engine::World::Batch batch;
    PopupParts parts = PopupBuilder::Create("UIWin", nullptr, {1000, 720}, "VICTORY", false);
    auto* root = parts.popup->gameObject();
    auto* ui = root->AddComponent<UIWin>();
    ui->animPop = parts.popup;
    auto* c = parts.content->transform();
    ui->textStars = ScreenKit::Label("Stars", c, "", 110, {0, 220}, {700, 130});
    for (int i = 0; i < 3; ++i)
        ui->startSubs[i] = ScreenKit::Label("StarSub" + std::to_string(i), c, "", 38, {0, 110.f - 60.f * float(i)}, {860, 56});
    ui->textCoin = ScreenKit::Label("Coin", c, "+0", 48, {-200, -90}, {360, 60});
    ui->textExp = ScreenKit::Label("Exp", c, "+0", 48, {200, -90}, {360, 60});
    ui->btnDoubleCoin = ScreenKit::Button("BtnDoubleCoin", c, "x2", "ui/ButtonOrange", {0, -180}, {340, 90});
    ui->textDoubleCoin = ScreenKit::Label("DoubleCoin", ui->btnDoubleCoin->transform(), "", 34, {70, 0}, {180, 70});
    ui->btnReplay = ScreenKit::Button("BtnReplay", c, "REPLAY", "ui/ButtonOrange", {-210, -290}, {340, 100});
    ui->btnNext = ScreenKit::Button("BtnNext", c, "NEXT", "ui/ButtonGreen", {210, -290}, {340, 100});
    engine::Ref<UIWin> self(ui);
    auto bind = [self](void (UIWin::*fn)()) {
        return [self, fn] {
            if (auto* p = self.get()) (p->*fn)();
        };
    };
    ui->btnReplay->Register(bind(&UIWin::ClickReplay));
    ui->btnNext->Register(bind(&UIWin::ClickNext));
    ui->btnDoubleCoin->Register(bind(&UIWin::ClickDoubleCoin));
    return root;
}
}  // namespace

void UIWin::RegisterTemplate() { engine::Resources::RegisterTemplate(kTemplate, BuildWin); }

}  // namespace game
