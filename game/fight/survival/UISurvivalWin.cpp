// The survival result and its template.
#include "game/fight/survival/UISurvivalWin.h"

#include <spdlog/spdlog.h>

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIBuilder.h"
#include "game/economy/CoinManager.h"
#include "game/economy/VipMemberData.h"
#include "game/fight/results/ScreenKit.h"
#include "game/fight/survival/SurvivalManager.h"
#include "game/fight/survival/SurvivalRules.h"
#include "game/fighters/control/AutoPlay.h"
#include "game/heroes/PlayerLevelManager.h"
#include "game/shell/core/BadLogic.h"
#include "game/shell/core/TaskUtil.h"
#include "game/shell/saved/GameData.h"
#include "game/shell/saved/SurvivalData.h"
#include "game/shell/scenes/Manager.h"
#include "game/shell/uikit/AnimatorPopUpScript.h"
#include "game/shell/uikit/PopupBuilder.h"
#include "game/shell/uikit/UIButton.h"
#include "game/shell/uikit/WidgetKit.h"

namespace game {

// Pays out a finished survival run and shows what it earned. Show reads the run from
// SurvivalManager, passes the coins through SurvivalRules::Pay, saves the values carried to later
// runs, fills the cards and credits the wallet and the experience. StatisticsMrk fills its own
// panel from the same manager. The buttons, or the bot in Update, all end in Leave, which loads
// the menu; shown_ keeps the payment to one time and left_ lets only the first exit through.
void CardReward::Setup(const std::string& text) { WidgetKit::SetText(textValue, text); }

void StatisticsMrk::Start() {
    auto* m = SurvivalManager::Instance();
    if (!m) return;
    // The strings come in the order turn, damage, kills, time. Without a manager the panel keeps
    // the zeros it was built with.
    auto s = m->GetStatistics();
    WidgetKit::SetText(textTurn, s[0]);
    WidgetKit::SetText(textDamage, s[1]);
    WidgetKit::SetText(textKill, s[2]);
    WidgetKit::SetText(textSurvivalTime, s[3]);
}

void StatisticsMrk::Show() { gameObject()->SetActive(true); }
void StatisticsMrk::Hide() { gameObject()->SetActive(false); }

void UISurvivalWin::Show() {
    if (shown_) return;
    // Set before any work and not cleared again, so a repeated call can't pay the run twice.
    shown_ = true;
    auto* m = SurvivalManager::Instance();
    if (m) m->StopMusic();
    WidgetKit::PlayUI("UI_Popup_Open");
    if (auto* a = animPop.get()) a->show([] { WidgetKit::PlayUI("SURVIVAL_END"); });
    if (m) {
        auto times = m->GetTimeSurvival();
        WidgetKit::SetText(textTime, times[0]);
        WidgetKit::SetText(textHighTime, times[1]);
    }
    // Without a manager the run counts as zero coins, gems and experience, but the screen still
    // opens and the rest of the payout still runs.
    int runCoins = m ? m->GetCoinReward() : 0;
    int gems = m ? m->GetGemReward() : 0;
    int exp = m ? m->GetExp() : 0;
    // The saved tier is clamped first because it indexes rateGoldGem below.
    const int tier = VipMemberData::Clamp(GameData::UserVip());
    // The saved CoinLateTurn goes in and its new value comes back in pay.coinLateTurn. It must
    // therefore be read before the write below, and the pair must run once per run.
    auto pay = SurvivalRules::Pay(runCoins, SurvivalData::CoinLateTurn(), m && m->PassTurn,
                                  VipMemberData::rateGoldGem[size_t(tier)]);
    // A negative gemSkip means no new price, so the saved one stays as it is.
    if (pay.gemSkip >= 0) SurvivalData::SetGemSkip(pay.gemSkip);
    SurvivalData::SetCoinLateTurn(pay.coinLateTurn);
    if (auto* c = coinReward.get()) c->Setup("+" + TaskUtil::Convert(pay.coins));
    if (auto* c = gemReward.get()) c->Setup("+" + TaskUtil::Convert(gems));
    if (auto* c = expReward.get()) c->Setup("+" + TaskUtil::Convert(exp));
    if (auto* c = coinVipReward.get()) c->Setup("+" + TaskUtil::Convert(pay.bonus));
    // The cards show the two parts separately, but the wallet gets one sum: 300 coins with a bonus
    // of 60 read +300 and +60 and pay 360. The saturating add keeps a huge total from overflowing.
    paidCoins = engine::mathf::SaturatingAdd(pay.coins, pay.bonus);
    paidGems = gems;
    paidExp = exp;
    auto* wallet = CoinManager::Instance();
    if (wallet) {
        wallet->PurchaseCoin(paidCoins);
        if (gems > 0) wallet->PurchaseGem(gems, false);
    }
    // With no level manager the experience goes straight onto the saved total, so the run's gain
    // isn't lost.
    if (auto* level = PlayerLevelManager::Instance())
        level->UpdateExp(exp);
    else
        GameData::SetPlayerExp(engine::mathf::SaturatingAdd(GameData::PlayerExp(), exp));
    // GemSkip is read back from the save, so the log gives the price in force whether or not this
    // run changed it.
    spdlog::info("survival result: paid {} coins ({} + VIP bonus {}), {} gems, {} exp; skip price {}", paidCoins, pay.coins,
                 pay.bonus, gems, exp, SurvivalData::GemSkip());
}

void UISurvivalWin::Leave() {
    // Set first: every button and the bot check it, so the menu is loaded once.
    left_ = true;
    CacheScene::bShowAds = true;
    BadLogic::UNPAUSE();
    // The time scale is global and would carry over, so it returns to 1 before the menu loads.
    engine::Time::timeScale = 1;
    Manager::LoadScene(SceneName::Menu);
}

void UISurvivalWin::ClickBack() {
    if (left_) return;
    Leave();
}

void UISurvivalWin::ClickRetry() {
    // Checked before the flag is set, so a late click after another button can't leave a second
    // request for the menu.
    if (left_) return;
    // Retry doesn't restart the arena from here; it leaves this flag set and goes through the menu
    // like the other exits.
    BadLogic::bSurvivalReady = true;
    Leave();
}

void UISurvivalWin::ClickUpgrade() {
    if (left_) return;
    BadLogic::bUpgrade = true;
    Leave();
}

void UISurvivalWin::Update() {
    // The bot looks at the result for a moment, then plays another run (or goes back when no ticket is left).
    if (!AutoPlay::bEnabled || !shown_ || left_) return;
    // Time adds up only once Show has run, and unscaled, so a paused or slowed game doesn't hold
    // the bot here.
    if ((botLook_ += engine::Time::unscaledDeltaTime) < 2.f) return;
    // One play left in any of the three counts is enough: 0 + 0 + 1 retries, all zeros go back.
    if (SurvivalData::CountPlay() + SurvivalData::CountPlayVip() + SurvivalData::CountStatic() > 0) {
        spdlog::info("bot: survival result, Retry");
        ClickRetry();
    } else {
        spdlog::info("bot: survival result, Back");
        ClickBack();
    }
}

namespace {
const engine::Color kInk{0.22f, 0.17f, 0.12f, 1};

// Builds one reward card with an icon or, when icon is null, a text label; label is used only in
// that case. The value reads +0 until Show calls Setup.
CardReward* Card(engine::Transform* parent, const char* name, const char* icon, const char* label, engine::Vec2 at) {
    auto* card = engine::UIBuilder::CreateImage(name, parent, {0.93f, 0.87f, 0.74f, 1});
    card->rectTransform()->SetSize({380, 110}).SetPosition(at);
    card->raycastTarget = false;
    auto* c = card->gameObject()->AddComponent<CardReward>();
    if (icon) {
        auto* img = engine::UIBuilder::CreateImage("Icon", card->transform(), engine::Color::White(), icon);
        img->rectTransform()->SetSize({64, 64}).SetPosition({-140, 0});
        img->raycastTarget = false;
    } else {
        WidgetKit::Label("Label", card->transform(), label, 34, {-130, 0}, {110, 60}, kInk);
    }
    c->textValue = WidgetKit::Label("Value", card->transform(), "+0", 44, {40, 0}, {260, 70}, kInk);
    return c;
}

engine::GameObject* BuildResult() {
    engine::World::Batch batch;
    PopupParts parts = PopupBuilder::Create("UISurvivalWin", nullptr, {1500, 900}, "SURVIVAL OVER", false);
    auto* root = parts.popup->gameObject();
    auto* ui = root->AddComponent<UISurvivalWin>();
    ui->animPop = parts.popup;
    auto* c = parts.content->transform();
    WidgetKit::Label("TimeLabel", c, "Time", 36, {-400, 300}, {300, 50}, kInk);
    ui->textTime = WidgetKit::Label("Time", c, "00:00:00", 64, {-400, 240}, {420, 80}, kInk);
    WidgetKit::Label("HighTimeLabel", c, "Best time", 36, {-400, 150}, {300, 50}, kInk);
    ui->textHighTime = WidgetKit::Label("HighTime", c, "00:00:00", 52, {-400, 95}, {420, 70}, kInk);
    // The statistics panel.
    auto* panel = engine::UIBuilder::CreateImage("Statistics", c, {0.85f, 0.78f, 0.64f, 1});
    panel->rectTransform()->SetSize({500, 290}).SetPosition({-400, -120});
    panel->raycastTarget = false;
    auto* stats = panel->gameObject()->AddComponent<StatisticsMrk>();
    const char* names[] = {"Turn", "Damage", "Kills", "Time"};
    // Runs parallel to names: entry i of one belongs to entry i of the other, so both must be
    // reordered together.
    engine::Ref<engine::Text>* fields[] = {&stats->textTurn, &stats->textDamage, &stats->textKill, &stats->textSurvivalTime};
    for (int i = 0; i < 4; ++i) {
        // Rows sit 70 apart at 105, 35, -35 and -105, centred in the panel's height of 290. A
        // fifth row would fall outside it.
        float y = 105 - 70.f * float(i);
        WidgetKit::Label(std::string(names[i]) + "Label", panel->transform(), names[i], 36, {-115, y}, {230, 56}, kInk);
        *fields[i] = WidgetKit::Label(names[i], panel->transform(), "0", 40, {120, y}, {220, 56}, kInk);
    }
    // The rewards.
    WidgetKit::Label("RewardsLabel", c, "Rewards", 40, {300, 300}, {500, 56}, kInk);
    // The cards step down by 125, from 210 to -165; at a height of 110 each, that leaves a gap of
    // 15.
    ui->coinReward = Card(c, "CoinReward", "ui/IconCoin", nullptr, {300, 210});
    ui->coinVipReward = Card(c, "CoinVipReward", nullptr, "VIP", {300, 85});
    ui->gemReward = Card(c, "GemReward", "ui/IconGem", nullptr, {300, -40});
    ui->expReward = Card(c, "ExpReward", nullptr, "EXP", {300, -165});
    ui->btnBack = ScreenKit::Button("BtnBack", c, "BACK", "ui/ButtonOrange", {-420, -325}, {340, 100});
    ui->btnRetry = ScreenKit::Button("BtnRetry", c, "RETRY", "ui/ButtonGreen", {0, -325}, {340, 100});
    ui->btnUpgrade = ScreenKit::Button("BtnUpgrade", c, "UPGRADE", "ui/ButtonOrange", {420, -325}, {340, 100});
    engine::Ref<UISurvivalWin> self(ui);
    // The callbacks hold a Ref and not the raw pointer, so a click that outlives the screen is
    // ignored.
    auto bind = [self](void (UISurvivalWin::*f)()) {
        return [self, f] {
            if (auto* p = self.get()) (p->*f)();
        };
    };
    ui->btnBack->Register(bind(&UISurvivalWin::ClickBack));
    ui->btnRetry->Register(bind(&UISurvivalWin::ClickRetry));
    ui->btnUpgrade->Register(bind(&UISurvivalWin::ClickUpgrade));
    return root;
}
}  // namespace

void UISurvivalWin::RegisterTemplate() { engine::Resources::RegisterTemplate(kTemplate, BuildResult); }

}  // namespace game
