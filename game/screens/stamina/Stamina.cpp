// The stamina screen, its packs and the not-enough-stamina popup.
#include "game/screens/stamina/Stamina.h"

#include <spdlog/spdlog.h>

#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/UIBuilder.h"
#include "game/economy/CoinManager.h"
#include "game/shell/audio/AudioUIManager.h"
#include "game/shell/core/GameTypes.h"
#include "game/shell/core/TaskUtil.h"
#include "game/shell/saved/GameData.h"
#include "game/shell/scenes/Manager.h"
#include "game/shell/uikit/PopupBuilder.h"
#include "game/shell/uikit/WidgetKit.h"

namespace game {


// Fills one pack from its row in the designer arrays. The index also forms the save key together
// with keyPrefix, so reordering the packs would move a recorded first buy to a different pack.
void Stamina::Setup(int stamina, int price, int index, int rate) {
    // The cast drops the fraction: 250 stamina at 25 percent gives 62.5, stored as 62. The packs
    // of 20 at 10 percent and 100 at 20 percent give 2 and 20.
    iBonus = int(float(stamina) * float(rate) / 100.0f);
    iStamina = stamina;
    iPrice = price;
    indexBtn = index;
    WidgetKit::SetText(textRateBonus, "Bonus " + std::to_string(rate) + "%");
    // Despite its name, the flag is true once the first buy has been made. False means that the
    // bonus is still on offer.
    b1stPurchase = GameData::GetFirstPurchase(keyPrefix, index);
    if (!b1stPurchase) {
        WidgetKit::SetText(textValue, TaskUtil::Convert(iStamina));
        WidgetKit::SetText(textValueBonus, " + " + TaskUtil::Convert(iBonus));
    }
    // Both bonus elements follow the same flag. The bonus texts are left unset above when the flag
    // is true, since these calls then hide them.
    WidgetKit::SetActive(rectBonus, !b1stPurchase);
    WidgetKit::SetActive(secondBonus, !b1stPurchase);
    WidgetKit::SetText(textStamina, TaskUtil::Convert(iStamina));
    WidgetKit::SetText(textPrice, TaskUtil::Convert(iPrice));
}

void Stamina::Start() {
    // The handler holds a checked reference instead of a raw pointer, so a press that arrives
    // after the pack is gone does nothing.
    engine::Ref<Stamina> self(this);
    if (auto* b = btnBuy.get()) {
        b->Register([self] {
            if (auto* p = self.get()) p->ClickBuy();
        });
    }
}

// Checks the balance, takes the gems, and only then records the first buy. A payment that fails
// therefore leaves the bonus on display and the save untouched.
void Stamina::ClickBuy() {
    auto* wallet = CoinManager::Instance();
    if (!wallet || !wallet->CheckGem(iPrice)) return;  // the wallet's not-enough popup is open
    // A negative amount spends. The result is tested even after CheckGem, because only a
    // successful payment may go on to the lines below.
    if (!wallet->PurchaseGem(-iPrice, false)) {
        spdlog::warn("stamina pack {}: the price {} was not paid; nothing is bought", indexBtn, iPrice);
        return;
    }
    // Nothing in the game keeps stamina: the pack takes its gems and records its first buy.
    spdlog::info("stamina pack {} bought for {} gems{}", indexBtn, iPrice, b1stPurchase ? "" : " (its first buy)");
    // Runs for the first buy alone; later buys find the flag set and change nothing on the card.
    // The log line above reads the flag too, so it must come before the flag is set here.
    if (!b1stPurchase) {
        GameData::SetFirstPurchase(keyPrefix, indexBtn);
        WidgetKit::SetText(textStamina, TaskUtil::Convert(iStamina));
        WidgetKit::SetActive(rectBonus, false);
        WidgetKit::SetActive(secondBonus, false);
        b1stPurchase = true;
    }
}

// Reads the four arrays that Build fills, so they must be complete before this runs.
void StaminaEditor::Awake() {
    for (size_t i = 0; i < Staminas.size(); ++i) {
        auto* pack = Staminas[i].get();
        // The arrays are matched by index. A pack that is missing, or that lacks a value in one of
        // the arrays, is skipped and the others are still set up.
        if (!pack || i >= statminaValues.size() || i >= prices.size() || i >= rateFirstPurchase.size()) continue;
        pack->Setup(statminaValues[i], prices[i], int(i), rateFirstPurchase[i]);
    }
}

// Wires the exit button, then opens the popup after kShowDelay rather than in the same frame.
void StaminaCantro::Start() {
    engine::Ref<StaminaCantro> self(this);
    if (auto* b = btExit.get())
        b->Register([self] {
            if (auto* p = self.get()) p->Hide();
        });
    TaskUtil::Schedule(
        this,
        [self] {
            if (auto* p = self.get()) p->Show();
        },
        kShowDelay);
}

void StaminaCantro::Show() {
    if (auto* a = animPop.get()) a->show();
    // Ends the waiting cover that ClickBuyMore puts up before it asks for this scene.
    Manager::HideWaiting();
    WidgetKit::PlayUI("UI_Popup_Open");
}

// Closes in two steps: the popup plays its closing animation, then the scene is unloaded.
void StaminaCantro::Hide() {
    WidgetKit::PlayUI("UI_Back");
    engine::Ref<StaminaCantro> self(this);
    auto done = [self] {
        if (auto* p = self.get()) p->ClickExit();
    };
    // Without an animator there is nothing to wait for, so the scene is unloaded at once. Skipping
    // that case would leave the screen open for good.
    if (auto* a = animPop.get())
        a->hide(done);
    else
        done();
}

void StaminaCantro::ClickExit() { engine::SceneManager::UnloadSceneAsync(Name(SceneName::Stamina)); }

// Called through the NotEnoughStaminaPopup interface; the caller supplies the finished text.
void UINotEnoughStamina::Show(const std::string& text) {
    if (auto* a = animPop.get()) a->show();
    WidgetKit::SetText(textCurrent, text);
}

// Hiding also ends the popup's life: once its object goes inactive, OnDisable destroys it.
void UINotEnoughStamina::Hide() {
    if (auto* a = animPop.get())
        a->hide();
    else
        gameObject()->SetActive(false);
}

// The waiting cover goes up first, so there is no uncovered moment between this popup closing and
// the stamina scene opening.
void UINotEnoughStamina::ClickBuyMore() {
    Manager::ShowWaiting();
    Hide();
    // If the scene does not open, nobody else would take the cover down. If it does,
    // StaminaCantro::Show does so.
    if (!Manager::OpenOnTop(SceneName::Stamina, false)) Manager::HideWaiting();
}

// Each popup object serves for one showing. Do not keep a pointer to it past Hide.
void UINotEnoughStamina::OnDisable() { engine::Destroy(gameObject()); }

namespace {
const engine::Color kInk{0.22f, 0.17f, 0.12f, 1};

// One row of kPacks: the stamina shown, the price in gems and the first-buy bonus in whole
// percent.
struct Pack {
    int stamina, gems, firstBonusPercent;
};
constexpr Pack kPacks[] = {{20, 10, 10}, {100, 50, 20}, {250, 110, 25}};

// Registers a builder, not a finished popup: the lambda makes a fresh object tree on each call,
// which suits a popup that destroys itself when disabled.
void BuildPopupTemplate() {
    engine::Resources::RegisterTemplate(UINotEnoughStamina::kTemplate, [] {
        // Held until the builder returns, so it spans the making of the whole tree.
        engine::World::Batch batch;
        PopupParts parts = PopupBuilder::Create("UINotEnoughStamina", nullptr, {1000, 600}, "NOT ENOUGH STAMINA", true);
        auto* root = parts.popup->gameObject();
        auto* popup = root->AddComponent<UINotEnoughStamina>();
        popup->animPop = parts.popup;
        auto* content = parts.content->transform();
        popup->textCurrent = WidgetKit::Label("Current", content, "", 44, {0, 60}, {860, 70}, kInk);
        // Taken after the component exists and copied into both button handlers, which check it at
        // each press.
        engine::Ref<UINotEnoughStamina> self(popup);
        WidgetKit::Button("BtnBuyMore", content, "MORE", "ui/ButtonGreen", {0, -130}, {300, 110}, 44)->Register([self] {
            if (auto* p = self.get()) p->ClickBuyMore();
        });
        auto* close = WidgetKit::Button("BtnClose", parts.frame->transform(), "X", "ui/ButtonClose", {0, 0}, {96, 96});
        engine::RectTransform::Of(close)->Place({1, 1}, {-20, -20}, {96, 96});
        close->Register([self] {
            if (auto* p = self.get()) p->ClickExit();
        });
        return root;
    });
}
}  // namespace

// Registers the scene and also the popup template, because the popup's button leads to this scene.
void StaminaCantro::Register() {
    engine::SceneManager::Register(Name(SceneName::Stamina), int(SceneName::Stamina), Build);
    BuildPopupTemplate();
}

// Builds the canvas with the controller and the StaminaEditor on it, then one card per pack. Card
// texts start empty and are filled by Stamina::Setup.
void StaminaCantro::Build() {
    using engine::UIBuilder;
    auto* canvas = UIBuilder::CreateCanvas("StaminaCanvas", PopupBuilder::kSortingOrder);
    auto* cantro = canvas->gameObject()->AddComponent<StaminaCantro>();
    PopupParts parts = PopupBuilder::Create("UIStamina", canvas->transform(), {1500, 760}, "STAMINA", false);
    cantro->animPop = parts.popup;
    auto* content = parts.content->transform();
    auto* editor = canvas->gameObject()->AddComponent<StaminaEditor>();
    WidgetKit::Label("NotUsed", content, "The game keeps no stamina: a pack only takes its gems.", 34, {0, 250},
                     {1300, 56}, {0.45f, 0.4f, 0.35f, 1});
    // Three packs land at -470, 0 and 470. At a width of 420 they reach 680 to each side, inside
    // the popup's half width of 750.
    float x = -470;
    for (auto& p : kPacks) {
        auto* card = UIBuilder::CreateImage("Pack", content, {0.93f, 0.87f, 0.74f, 1});
        card->rectTransform()->SetSize({420, 420}).SetPosition({x, -40});
        card->raycastTarget = false;
        auto* pack = card->gameObject()->AddComponent<Stamina>();
        auto* t = card->transform();
        pack->textStamina = WidgetKit::Label("Stamina", t, "", 56, {0, 140}, {380, 70}, kInk);
        // The second child: the first-buy ribbon.
        auto* ribbon = UIBuilder::CreateImage("Ribbon", t, {0.85f, 0.2f, 0.2f, 1});
        ribbon->rectTransform()->Place({0.5f, 1}, {0, 20}, {260, 44});
        ribbon->raycastTarget = false;
        pack->textRateBonus = WidgetKit::Label("Rate", ribbon->transform(), "", 28, {0, 0}, {250, 40}, engine::Color::White());
        // The ribbon and the bonus block are separate objects with no common parent other than the
        // card, so the pack keeps a reference to each and hides both.
        pack->secondBonus = ribbon->gameObject();
        auto* bonus = UIBuilder::CreateRect("Bonus", t);
        bonus->SetSize({380, 60}).SetPosition({0, 60});
        pack->rectBonus = bonus->gameObject();
        pack->textValue = WidgetKit::Label("Value", bonus->transform(), "", 34, {-60, 0}, {160, 50}, kInk);
        pack->textValueBonus = WidgetKit::Label("ValueBonus", bonus->transform(), "", 34, {70, 0}, {160, 50}, {0.15f, 0.5f, 0.2f, 1});
        auto* buy = WidgetKit::Button("BtnBuy", t, "", "ui/ButtonGreen", {0, -110}, {260, 110}, 40);
        auto* gem = UIBuilder::CreateImage("Gem", buy->transform(), engine::Color::White(), "ui/IconGem");
        gem->rectTransform()->SetSize({50, 50}).SetPosition({-70, 0});
        gem->raycastTarget = false;
        pack->textPrice = WidgetKit::Label("Price", buy->transform(), "", 40, {25, 0}, {150, 60}, engine::Color::White());
        pack->btnBuy = buy;
        // All four pushes belong together: StaminaEditor::Awake matches a pack with its values by
        // position.
        editor->Staminas.push_back(pack);
        editor->statminaValues.push_back(p.stamina);
        editor->prices.push_back(p.gems);
        editor->rateFirstPurchase.push_back(p.firstBonusPercent);
        x += 470;
    }
    auto* exit = WidgetKit::Button("BtnExit", parts.frame->transform(), "X", "ui/ButtonClose", {0, 0}, {96, 96});
    engine::RectTransform::Of(exit)->Place({1, 1}, {-20, -20}, {96, 96});
    cantro->btExit = exit;
}

}  // namespace game
