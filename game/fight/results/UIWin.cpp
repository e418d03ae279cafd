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
#include "game/economy/AchievementConfig.h"
#include "game/economy/CoinManager.h"
#include "game/economy/StarTrack.h"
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
#include "game/services/FBManagerEvent.h"
#include "game/shell/audio/AudioUIManager.h"
#include "game/shell/audio/MusicManager.h"
#include "game/shell/core/BadLogic.h"
#include "game/shell/saved/GameData.h"
#include "game/shell/uikit/AnimatorPopUpScript.h"
#include "game/shell/uikit/PopupBuilder.h"
#include "game/shell/uikit/UIButton.h"
#include "game/shell/uikit/VideoReadyButton.h"

namespace game {

namespace {
/// How long the bot looks at a result screen before it presses on (real seconds).
constexpr float kBotLook = 1.f;
const engine::Color kStarLit = engine::Color::White();
const engine::Color kStarDark{0.3f, 0.3f, 0.34f, 0.85f};
}  // namespace

std::string UIWin::RowText(int row, const InfoG& g) {
    using engine::Format::General;
    if (row == 0) return "Win";
    if (row == 1) return "HP Left >" + General(g.hpLimit * 100) + "%";
    return "Time: <color=green>" + General(g.timeGame) + "s</color>" + (g.bs[2] ? "<" : ">") + General(g.timeLimit) + "s";
}

void UIWin::Pay(int total) {
    // The screen shows the amount itself; the coin toast would fly over its title.
    if (total > paid) CoinManager::Instance()->PurchaseCoin(total - paid, false);
    paid = std::max(paid, total);
    bRewarded = true;
}

void UIWin::SetUp(int numberStar, int coinReward, int expReward, const bool* flags, const InfoG* g) {
    bRewarded = false;
    _CoinReward = coinReward;
    numStar = numberStar;
    if (textCoin) textCoin->text = "+" + CoinManager::Convert(coinReward);
    if (textExp) textExp->text = "+" + CoinManager::Convert(expReward);
    for (int i = 0; i < 3; ++i)
        if (auto* star = imgStars[i].get()) star->color = i < numberStar ? kStarLit : kStarDark;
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
    }
    if (auto* video = videoDouble.get()) {
        if (offer)
            video->Arm();
        else
            video->Disarm();
    }
    if (textDoubleCoin) textDoubleCoin->text = "+" + CoinManager::Convert(2 * coinReward);
    // The daily star track, outside the first-fight tutorial: shown with the screen, then fed one star per star won.
    if (flags && g && !tStar) tStar = GifDropDailyManager::AttachTo(transform());
    engine::Ref<GifDropDailyManager> track = tStar;
    const int won = numberStar;
    if (animPop)
        animPop->show([track, won] {
            if (auto* m = MusicManager::Instance()) m->PlayOneShot("BGWin");
            if (auto* t = track.get()) {
                t->Show();
                t->AddWonStars(won);
            }
        });
    if (auto* ui = AudioUIManager::Instance()) ui->Play("UI_Popup_Open");
    if (!FightTutorial::On()) TutorialStar::Begin(*this, numberStar);
}

void UIWin::Update() {
    if (!AutoPlay::bEnabled || left_ || TutorialStar::Running() || (botLook_ += engine::Time::unscaledDeltaTime) < kBotLook)
        return;
    if (GifDropDailyManager::Busy()) return;  // the bot takes a free wheel of the star track first
    // The bot takes the double-coin video once when it is offered and ready, then presses on after its result:
    // to the menu when the coins cover a coin hero and its first stat level, else to the next level.
    if (!botAsked_ && btnDoubleCoin && btnDoubleCoin->gameObject()->activeSelf() && videoDouble && !videoDouble->Waiting()) {
        botAsked_ = botWaiting_ = true;
        ClickDoubleCoin();
        return;
    }
    if (botWaiting_) return;
    // To the menu when the coins buy a hero or an achievement is owed (claimed there), else on to the next level.
    if (BotCanBuyHero() || AchievementConfig::AnyClaimable())
        BotToMenu();
    else
        ClickNext();
}

void UIWin::ClickDoubleCoin() {
    if (btnDoubleCoin) btnDoubleCoin->Block(true);
    if (videoDouble) videoDouble->Disarm();
    engine::Ref<UIWin> self(this);
    RewardedVideo::Show(
        [self](bool watched) {
            if (auto* p = self.get()) p->CallbackDoubleCoin(watched);
        },
        "x2_coin_end");
}

void UIWin::CallbackDoubleCoin(bool b) {
    botWaiting_ = false;
    if (!b) {
        spdlog::info("win: double coins not paid (the video was not watched)");
        if (videoDouble) videoDouble->Arm();
        return;
    }
    FBManagerEvent::Post("Click_Video_DoubleCoin");
    if (doubled_) return;  // a second answer pays nothing more
    doubled_ = true;
    _CoinReward *= 2;
    Pay(_CoinReward);
    spdlog::info("win: double coins paid ({} in all)", _CoinReward);
    if (textCoin) textCoin->text = "+" + CoinManager::Convert(_CoinReward);
    if (videoDouble) videoDouble->Disarm();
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
/// A reward figure: its mark (a picture with an optional letter) and "+amount" beside it.
engine::Text* Reward(const std::string& name, engine::Transform* parent, const std::string& icon, const std::string& letter,
                     engine::Vec2 pos) {
    auto* group = engine::UIBuilder::CreateRect(name, parent);
    group->SetSize({300, 60}).SetPosition(pos);
    auto* mark = engine::UIBuilder::CreateImage("Icon", group->transform(), engine::Color::White(), icon);
    mark->rectTransform()->Place({0, 0.5f}, {30, 0}, {56, 56});
    mark->preserveAspect = true;
    mark->raycastTarget = false;
    if (!letter.empty()) {
        auto* t = ScreenKit::Label("Mark", mark->transform(), letter, 24, {0, 0}, {56, 56});
        t->color = engine::Color::White();
    }
    auto* text = ScreenKit::Label("Value", group->transform(), "+0", 44, {0, 0}, {0, 0});
    text->rectTransform()->SetAnchors({0, 0}, {1, 1}).SetOffsets({86, 0}, {0, 0});
    text->alignment = engine::TextAnchor::MiddleLeft;
    return text;
}

engine::GameObject* BuildWin() {
    engine::World::Batch batch;
    PopupParts parts = PopupBuilder::Create("UIWin", nullptr, UIWin::kFrame, "VICTORY", false);
    parts.frame->SetPosition({0, UIWin::kFrameRise});
    auto* root = parts.popup->gameObject();
    auto* ui = root->AddComponent<UIWin>();
    ui->animPop = parts.popup;
    auto* c = parts.content->transform();
    // Top to bottom inside the panel: stars, the three conditions, the star track's row, the rewards, the
    // double-coin offer, the exits.
    for (int i = 0; i < 3; ++i) {
        auto* star = engine::UIBuilder::CreateImage("Star" + std::to_string(i), c, kStarDark, "ui/Star");
        star->rectTransform()->SetSize({100, 100}).SetPosition({120.f * float(i - 1), 200});
        star->preserveAspect = true;
        star->raycastTarget = false;
        ui->imgStars[i] = star;
    }
    for (int i = 0; i < 3; ++i)
        ui->startSubs[i] = ScreenKit::Label("StarSub" + std::to_string(i), c, "", 32, {0, 125.f - 38.f * float(i)}, {860, 36});
    auto* track = engine::UIBuilder::CreateRect("StarTrack", c);
    track->SetSize({860, 60}).SetPosition({0, -5});
    ui->rectStarTrack = track;
    ui->textCoin = Reward("Coin", c, "ui/IconCoin", "", {-170, -70});
    ui->textExp = Reward("Exp", c, "ui/IconExp", "XP", {170, -70});
    ui->btnDoubleCoin = ScreenKit::Button("BtnDoubleCoin", c, "x2", "ui/ButtonOrange", {0, -140}, {380, 70});
    if (auto* label = ui->btnDoubleCoin->transform()->Find("Text")) {
        // "x2" on the left half, the doubled amount with its coin on the right half.
        engine::RectTransform::Of(label->gameObject())->SetAnchors({0, 0}, {0.36f, 1}).SetOffsets({0, 0}, {0, 0});
    }
    auto* coin = engine::UIBuilder::CreateImage("Icon", ui->btnDoubleCoin->transform(), engine::Color::White(), "ui/IconCoin");
    coin->rectTransform()->SetAnchors({0.36f, 0.5f}, {0.36f, 0.5f}).SetPivot({0, 0.5f}).SetSize({44, 44}).SetPosition({0, 0});
    coin->raycastTarget = false;
    ui->textDoubleCoin = ScreenKit::Label("DoubleCoin", ui->btnDoubleCoin->transform(), "", 34, {0, 0}, {0, 0});
    ui->textDoubleCoin->rectTransform()->SetAnchors({0.36f, 0}, {1, 1}).SetOffsets({52, 0}, {-8, 0});
    ui->textDoubleCoin->alignment = engine::TextAnchor::MiddleLeft;
    ui->textDoubleCoin->color = engine::Color::White();
    ui->videoDouble = ui->btnDoubleCoin->gameObject()->AddComponent<VideoReadyButton>();
    ui->btnReplay = ScreenKit::Button("BtnReplay", c, "REPLAY", "ui/ButtonOrange", {-200, -221}, {340, 84});
    ui->btnNext = ScreenKit::Button("BtnNext", c, "NEXT", "ui/ButtonGreen", {200, -221}, {340, 84});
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
