// The survival entry scene, the ticket shop and the skip offer.
#include "game/screens/survival-entry/SurvivalReady.h"

#include <spdlog/spdlog.h>

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIBuilder.h"
#include "game/economy/CoinManager.h"
#include "game/fight/survival/SurvivalRules.h"
#include "game/fighters/control/AutoPlay.h"
#include "game/shell/audio/MusicMenuManager.h"
#include "game/shell/core/BadLogic.h"
#include "game/shell/core/GameTypes.h"
#include "game/shell/core/TaskUtil.h"
#include "game/shell/saved/SurvivalData.h"
#include "game/shell/scenes/Manager.h"
#include "game/shell/uikit/AnimatorPopUpScript.h"
#include "game/shell/uikit/PopupBuilder.h"
#include "game/shell/uikit/UIButton.h"
#include "game/shell/uikit/WidgetKit.h"

namespace game {

// ---- ticket shop ----

void UIBuyTicket::Start() { Refresh(); }

// Every change of count ends here, so the amount and the total on show cannot drift apart. The
// product is formed in 64 bits before it is turned into text.
void UIBuyTicket::Refresh() {
    WidgetKit::SetText(textTicket, std::to_string(count) + " x");
    WidgetKit::SetText(textPrice, std::to_string(int64_t(count) * price));
}

// The object is activated before its animator is started. Refresh comes last, so a reopened shop
// shows the count as it was left.
void UIBuyTicket::Show() {
    gameObject()->SetActive(true);
    if (auto* a = animPop.get()) a->show();
    WidgetKit::PlayUI("UI_Popup_Open");
    Refresh();
}

void UIBuyTicket::Hide() {
    if (auto* a = animPop.get()) a->hide();
}

// The upper bound is 999. Together with the lower bound of 1 in Preview it keeps count in that
// range; a press at the limit just redraws the same numbers.
void UIBuyTicket::Next() {
    if (count < 999) ++count;
    Refresh();
}

void UIBuyTicket::Preview() {
    if (count > 1) --count;
    Refresh();
}

// Buys in two stages: a balance check now, the payment after a short delay under the waiting
// cover. The tickets themselves are credited by the callback, which SurvivalReady::Start sets to
// its BuyTicket.
void UIBuyTicket::ClickBuy() {
    auto* wallet = CoinManager::Instance();
    const int total = count * price;
    if (!wallet || !wallet->CheckGem(total)) return;  // the wallet shows its not-enough popup
    Manager::ShowWaiting();
    engine::Ref<UIBuyTicket> self(this);
    // The count and the total are both fixed at the press. A later change of count cannot make the
    // number of tickets differ from the price paid.
    const int n = count;
    TaskUtil::Schedule(
        this,
        [self, n, total] {
            // Taken down before the early returns below, so the cover is removed on each path
            // through this handler.
            Manager::HideWaiting();
            auto* p = self.get();
            auto* w = CoinManager::Instance();
            if (!p || !w) return;
            if (!w->PurchaseGem(-total, false)) return;  // spent elsewhere meanwhile: nothing bought
            // Reached only after the gems are taken, so tickets are never given without payment.
            if (p->callbackBuy) p->callbackBuy(n);
        },
        0.25f);
}

// ---- skip offer ----

bool UISkipFight::ShowPopup() {
    // Returns true when there is nothing to offer and the caller should start the run itself.
    // False means that the offer is open and the run will start from one of its buttons. The price
    // read here is the one ClickOK charges.
    price = SurvivalData::GemSkip();
    _turnHigh = SurvivalData::TurnHigh();
    spdlog::info("Turn high {}", _turnHigh);
    // The stored turn counts from 0, while the text below adds 1. A stored 9 is shown elsewhere as
    // turn 10 and gets no offer; a stored 10 is the first that does, shown as turn 11.
    if (_turnHigh < 10) return true;
    WidgetKit::SetText(textGem, "Spend " + TaskUtil::Convert(price));
    WidgetKit::SetText(textHigh, "Hightest Turn:  " + std::to_string(_turnHigh + 1));
    // Tells the bot in SurvivalReady::Update that the offer needs an answer.
    open_ = true;
    gameObject()->SetActive(true);
    if (auto* a = animPop.get()) a->show();
    WidgetKit::PlayUI("UI_Popup_Open");
    return false;
}

// Accepts the offer: charges the price, then starts the run at the best turn after a short delay
// that leaves room for the sound.
void UISkipFight::ClickOK() {
    if (leaving_) return;
    auto* wallet = CoinManager::Instance();
    if (!wallet || !wallet->CheckGem(price)) return;
    // Set before the payment, so a second press during the delay can neither charge again nor
    // start another run. It is not set when gems are short, so the player can still choose the
    // other button.
    leaving_ = true;
    Manager::ShowWaiting();
    wallet->PurchaseGem(-price, false);
    WidgetKit::PlayUI("SURVIVAL_SKIP");
    engine::Ref<UISkipFight> self(this);
    TaskUtil::Schedule(
        this,
        [self] {
            if (auto* p = self.get(); p && p->startRun) p->startRun(true);
        },
        0.25f);
}

// Declines the offer and starts from the first turn at once, with no payment. It shares leaving_
// with ClickOK, so only the first of the two answers counts.
void UISkipFight::ClickNO() {
    if (leaving_) return;
    leaving_ = true;
    Manager::ShowWaiting();
    if (startRun) startRun(false);
}

// Closes the offer without an answer: no run starts and no ticket is spent, so START can be
// pressed again.
void UISkipFight::HidePopup() {
    open_ = false;
    if (auto* a = animPop.get()) a->hide();
}

// ---- entry ----

void SurvivalReady::Start() {
    if (auto* a = animPop.get()) a->show();
    WidgetKit::PlayUI("UI_Popup_Open");
    Manager::HideWaiting();
    engine::Ref<SurvivalReady> self(this);
    // The shop and the skip offer know nothing of this class; they report back through these
    // callbacks. Each holds a checked reference, so a late call after the scene has closed does
    // nothing.
    if (auto* shop = uiBuyTicket.get())
        shop->RegisterBuy([self](int n) {
            if (auto* p = self.get()) p->BuyTicket(n);
        });
    if (auto* skip = uiSkipFight.get())
        skip->startRun = [self](bool skipToBest) {
            if (auto* p = self.get()) p->StartRun(skipToBest);
        };
    // The three ticket counts are loaded once and then kept here. Each change is written back to
    // SurvivalData at the same time, so the members and the save agree.
    countPlayVip = SurvivalData::CountPlayVip();
    countPlay = SurvivalData::CountPlay();
    countStatic = SurvivalData::CountStatic();
    ShowText();
}

// VIP tickets are shown apart, the other two kinds as one sum: 3 ordinary, 2 bought and 1 VIP read
// as "5" and "+1".
void SurvivalReady::ShowText() {
    WidgetKit::SetText(textCountVip, "+" + std::to_string(countPlayVip));
    WidgetKit::SetText(textCount, std::to_string(countPlay + countStatic));
}

// Adds paid tickets to the bought kind and saves them at once. A negative count is treated as 0,
// so this call can never take tickets away.
void SurvivalReady::BuyTicket(int count) {
    countStatic += std::max(0, count);
    SurvivalData::SetCountStatic(countStatic);
    ShowText();
}

void SurvivalReady::ShowBuyTicket() {
    if (auto* shop = uiBuyTicket.get()) shop->Show();
}

// Decides between three outcomes: the ticket shop when no ticket of any kind is left, the skip
// offer when one is due, or a run straight away. No ticket is spent here; StartRun does that.
void SurvivalReady::ClickStart() {
    if (started_) return;
    if (countPlayVip + countPlay + countStatic <= 0) {
        ShowBuyTicket();
        return;
    }
    auto* skip = uiSkipFight.get();
    // ShowPopup returning false leaves the start to the offer's buttons, which call StartRun
    // through startRun.
    if (!skip || skip->ShowPopup()) StartRun(false);
}

// Spends one ticket, sets up the state the fight reads, and loads the survival scene. Returns
// false only when there was no ticket to spend.
bool SurvivalReady::StartRun(bool skipToBest) {
    // A repeated call reports success but must not spend a second ticket.
    if (started_) return true;
    // NextTicket picks the kind to use from the three counts. The matching case lowers the member
    // and saves the new value in one statement.
    switch (SurvivalData::NextTicket(countStatic, countPlay, countPlayVip)) {
        case SurvivalData::Ticket::Bought:
            SurvivalData::SetCountStatic(--countStatic);
            break;
        case SurvivalData::Ticket::Ordinary:
            SurvivalData::SetCountPlay(--countPlay);
            break;
        case SurvivalData::Ticket::Vip:
            SurvivalData::SetCountPlayVip(--countPlayVip);
            break;
        case SurvivalData::Ticket::None:
            // The skip offer puts the waiting cover up before it calls this, so it has to come
            // down here for the ticket shop to be usable.
            Manager::HideWaiting();
            ShowBuyTicket();
            return false;
    }
    // Set only once a ticket has been taken, so a start that failed for want of tickets can be
    // tried again.
    started_ = true;
    ShowText();
    // A run from the first turn clears the stored coins of earlier turns. A skipping run keeps
    // them, since the result still needs them.
    if (skipToBest)
        SurvivalData::bSkip = true;  // the skipped turns' coins are paid again by the result
    else
        SurvivalData::SetCoinLateTurn(0);
    if (auto* music = MusicMenuManager::Instance()) music->Stop();
    spdlog::info("survival run starts{} ({} bought, {} ordinary, {} VIP tickets left)", skipToBest ? " at the best turn" : "",
                 countStatic, countPlay, countPlayVip);
    // Set before the load below, so the flag is already in place when the survival scene comes up.
    BadLogic::bSurvival = true;  // handed to the fight: a survival run
    Manager::ShowWaiting();
    Manager::LoadScene(SceneName::Survival);
    return true;
}

// Unloads by number, which works because Register passes the scene's number along with its name.
void SurvivalReady::ClickBack() {
    WidgetKit::PlayUI("UI_Back");
    engine::SceneManager::UnloadSceneAsync(int(SceneName::SurvivalReady));
}

void SurvivalReady::Update() {
    // The bot starts a run when it holds a ticket (declining the skip offer), else leaves.
    if (!AutoPlay::bEnabled || started_) return;
    // Unscaled time keeps this running even if the game's time scale is 0. The bot acts once the
    // sum reaches one second, which also gives the screen time to open.
    if ((botLook_ += engine::Time::unscaledDeltaTime) < 1.f) return;
    // Makes this a single action. A float near -1e9 has steps of 64, so adding frame times no
    // longer changes it and the limit is not reached again.
    botLook_ = -1e9f;
    if (countPlayVip + countPlay + countStatic <= 0) {
        spdlog::info("bot: no survival ticket left; back to the menu");
        ClickBack();
        return;
    }
    spdlog::info("bot: survival Start");
    ClickStart();
    // ClickStart may have opened the skip offer instead of starting. The bot answers it with NO,
    // so it never spends gems; if the run has already started, the offer is not open and nothing
    // happens.
    if (auto* skip = uiSkipFight.get(); skip && skip->Open()) skip->ClickNO();
}

// ---- the scene ----

namespace {
const engine::Color kInk{0.22f, 0.17f, 0.12f, 1};

// Turns a method without arguments into a button handler. The handler looks the target up at each
// press and does nothing if it no longer exists.
template <class T>
std::function<void()> Bind(T* target, void (T::*f)()) {
    engine::Ref<T> self(target);
    return [self, f] {
        if (auto* p = self.get()) (p->*f)();
    };
}

// Makes the X button in the frame's top right corner. The caller must register the handler, since
// each popup closes in its own way.
UIButton* Close(engine::Transform* frame) {
    auto* close = WidgetKit::Button("BtnClose", frame, "X", "ui/ButtonClose", {0, 0}, {96, 96});
    engine::RectTransform::Of(close)->Place({1, 1}, {-20, -20}, {96, 96});
    return close;
}
}  // namespace

// Builds the entry popup, the ticket shop and the skip offer on one canvas and links them through
// the controller's references.
void SurvivalReady::Build() {
    using engine::UIBuilder;
    auto* canvas = UIBuilder::CreateCanvas("SurvivalReadyCanvas", PopupBuilder::kSortingOrder);
    auto* ready = canvas->gameObject()->AddComponent<SurvivalReady>();
    PopupParts parts = PopupBuilder::Create("UISurvivalReady", canvas->transform(), {1300, 800}, "SURVIVAL", false);
    auto* content = parts.content->transform();
    ready->animPop = parts.popup;
    WidgetKit::Label("Rules", content, "Enemies come in turns without end: survive as long as you can!", 32, {0, 250},
                     {1150, 60}, kInk);
    // The stored turn counts from 0, so 1 is added for display. No reference to this label is
    // kept: it shows the records as they were when the scene was built.
    WidgetKit::Label("Best", content,
                     "Best turn: " + std::to_string(SurvivalData::TurnHigh() + 1) + "     Best time: " +
                         SurvivalRules::ConvertTime(SurvivalData::TimeHigh()),
                     34, {0, 180}, {1150, 56}, {0.45f, 0.35f, 0.25f, 1});
    // The ticket counters.
    auto* ticket = UIBuilder::CreateImage("Tickets", content, {0.93f, 0.87f, 0.74f, 1});
    ticket->rectTransform()->SetSize({620, 150}).SetPosition({-120, 30});
    ticket->raycastTarget = false;
    WidgetKit::Label("TicketLabel", ticket->transform(), "Tickets", 40, {-170, 0}, {220, 60}, kInk);
    // The "0" and "+0" are placeholders until Start loads the counts and calls ShowText.
    ready->textCount = WidgetKit::Label("Count", ticket->transform(), "0", 64, {40, 0}, {180, 90}, kInk);
    ready->textCountVip = WidgetKit::Label("CountVip", ticket->transform(), "+0", 44, {200, 0}, {160, 70}, {0.8f, 0.5f, 0.05f, 1});
    auto* buy = WidgetKit::Button("BtnBuyTicket", content, "+", "ui/ButtonGreen", {330, 30}, {150, 150}, 80);
    buy->Register(Bind(ready, &SurvivalReady::ShowBuyTicket));
    WidgetKit::Label("Daily", content, "3 free tickets a day, more with VIP", 30, {0, -90}, {1000, 50}, {0.45f, 0.35f, 0.25f, 1});
    auto* start = WidgetKit::Button("BtnStart", content, "START", "ui/ButtonGreen", {190, -230}, {400, 130}, 56);
    start->Register(Bind(ready, &SurvivalReady::ClickStart));
    auto* back = WidgetKit::Button("BtnBack", content, "BACK", "ui/ButtonOrange", {-260, -230}, {340, 130}, 50);
    back->Register(Bind(ready, &SurvivalReady::ClickBack));
    Close(parts.frame->transform())->Register(Bind(ready, &SurvivalReady::ClickBack));

    // The ticket shop.
    PopupParts shopParts = PopupBuilder::Create("UIBuyTicket", canvas->transform(), {900, 620}, "TICKETS", false);
    // The shop comes after the entry popup on the same canvas, so as a later sibling it is drawn
    // over it.
    auto* shop = shopParts.popup->gameObject()->AddComponent<UIBuyTicket>();
    shop->animPop = shopParts.popup;
    auto* sc = shopParts.content->transform();
    WidgetKit::Label("Hint", sc, "Bought tickets never expire.", 34, {0, 170}, {800, 56}, kInk);
    WidgetKit::Button("BtnPreview", sc, "-", "ui/ButtonOrange", {-270, 50}, {120, 120}, 70)->Register(Bind(shop, &UIBuyTicket::Preview));
    shop->textTicket = WidgetKit::Label("Ticket", sc, "1 x", 64, {0, 50}, {360, 100}, kInk);
    WidgetKit::Button("BtnNext", sc, "+", "ui/ButtonOrange", {270, 50}, {120, 120}, 70)->Register(Bind(shop, &UIBuyTicket::Next));
    auto* pay = WidgetKit::Button("BtnBuy", sc, "", "ui/ButtonGreen", {0, -140}, {340, 120});
    auto* gem = UIBuilder::CreateImage("Gem", pay->transform(), engine::Color::White(), "ui/IconGem");
    gem->rectTransform()->SetSize({60, 60}).SetPosition({-100, 0});
    gem->raycastTarget = false;
    shop->textPrice = WidgetKit::Label("Price", pay->transform(), "50", 50, {30, 0}, {200, 70}, engine::Color::White());
    pay->Register(Bind(shop, &UIBuyTicket::ClickBuy));
    Close(shopParts.frame->transform())->Register(Bind(shop, &UIBuyTicket::Hide));
    // Start hands the buy callback to whatever this refers to. Without it the shop could take gems
    // but credit no tickets.
    ready->uiBuyTicket = shop;

    // The skip offer.
    PopupParts skipParts = PopupBuilder::Create("UISkipFight", canvas->transform(), {1000, 640}, "SKIP AHEAD?", false);
    auto* skip = skipParts.popup->gameObject()->AddComponent<UISkipFight>();
    skip->animPop = skipParts.popup;
    auto* kc = skipParts.content->transform();
    skip->textHigh = WidgetKit::Label("High", kc, "", 48, {0, 170}, {900, 70}, kInk);
    WidgetKit::Label("Hint", kc, "Start this run at your best turn?", 36, {0, 90}, {900, 56}, kInk);
    auto* ok = WidgetKit::Button("BtnOK", kc, "", "ui/ButtonGreen", {-200, -80}, {360, 130});
    skip->textGem = WidgetKit::Label("Gem", ok->transform(), "", 40, {25, 0}, {280, 70}, engine::Color::White());
    auto* okGem = UIBuilder::CreateImage("Icon", ok->transform(), engine::Color::White(), "ui/IconGem");
    okGem->rectTransform()->SetSize({54, 54}).SetPosition({-135, 0});
    okGem->raycastTarget = false;
    ok->Register(Bind(skip, &UISkipFight::ClickOK));
    WidgetKit::Button("BtnNO", kc, "FROM TURN 1", "ui/ButtonOrange", {200, -80}, {360, 130}, 38)->Register(Bind(skip, &UISkipFight::ClickNO));
    // The X only closes the offer, while "FROM TURN 1" starts a run and uses up a ticket.
    Close(skipParts.frame->transform())->Register(Bind(skip, &UISkipFight::HidePopup));
    ready->uiSkipFight = skip;
}

// Stores Build for later: the records and widgets are read and made when the scene is opened, not
// at registration.
void SurvivalReady::Register() {
    engine::SceneManager::Register(Name(SceneName::SurvivalReady), int(SceneName::SurvivalReady), Build);
}

}  // namespace game
