// The achievement screen: rows, claim, and the screen's show and close.
#include "game/screens/achievements/Achievement.h"

#include <spdlog/spdlog.h>

#include <algorithm>

#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UIBuilder.h"
#include "game/economy/CoinManager.h"
#include "game/shell/audio/AudioUIManager.h"
#include "game/shell/core/BadLogic.h"
#include "game/shell/core/GameTypes.h"
#include "game/shell/core/TaskUtil.h"
#include "game/shell/saved/AchievementData.h"
#include "game/shell/scenes/Manager.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Scrollbar.h"
#include "game/shell/uikit/PopupBuilder.h"
#include "game/shell/uikit/ScrollBarEffect.h"
#include "game/shell/uikit/WidgetKit.h"

namespace game {


// Runs the achievement popup and its rows. Build lays out the scene and wires the widget
// references; a row loads its config in Start, and RefreshData works out the row's state from that
// config and the saved values. A claim marks the level as paid, pays the gems and moves the row to
// its next level, which refreshes it again. AchievementCantro opens the popup after a delay, shows
// the panels when the popup calls back and unloads the scene after the popup has been hidden.
void Achievement::LoadData() {
    if (ID == AchievementID::None) return;
    achievementConfig = AchievementConfig::Load(ID);
    if (!achievementConfig) {
        // A row without a config has nothing to show and takes itself off the list.
        gameObject()->SetActive(false);
        return;
    }
    maxLevel = int(achievementConfig->listTarget_Reward.size());
    // The saved level counts from 0, so the last one is maxLevel - 1; a saved value beyond that
    // falls back to the last level.
    currentLevelAchievement = std::clamp(AchievementData::GetCurrentLevel(achievementConfig->achievementType), 0, maxLevel - 1);
    RefreshData();
}

// The order matters: Display reads textPerfection and sets targetValue, which the completion test
// needs, and the button and done mark depend on the flags worked out from that test.
void Achievement::RefreshData() {
    if (!achievementConfig) return;
    const auto& level = achievementConfig->listTarget_Reward[size_t(currentLevelAchievement)];
    textPerfection.clear();
    keyMore.clear();
    if (achievementConfig->achievementType == AchievementType::Perfection) {
        textPerfection = AchievementConfig::PerfectionText(level.target);
        // For Perfection the config's target is not an amount to reach but the key that selects
        // which value is read; the amount is set in Display.
        keyMore = std::to_string(level.target);
    }
    Display();
    auto type = achievementConfig->achievementType;
    currentValue = AchievementData::GetCurrentValue(type, keyMore);
    // The level index is part of the key, so each level of an achievement has its own claim flag.
    keyPrefs = std::string(Name(type)) + "_" + std::to_string(currentLevelAchievement);
    bCompleted = currentValue >= targetValue;
    // Despite its name, bClaimed means that the reward is ready to be claimed: the target is
    // reached and the flag for this level is not yet set.
    bClaimed = bCompleted && !AchievementData::GetClaimAchievement(keyPrefs);
    Processing();
    if (bClaimed)
        Active();
    else
        Disable();
    ShowLastLevel();
}

void Achievement::Display() {
    const auto& c = *achievementConfig;
    const auto& level = c.listTarget_Reward[size_t(currentLevelAchievement)];
    if (auto* t = textName.get()) t->text = c.AchievementName + " " + level.IndexRoman;
    if (auto* t = textSub.get())
        t->text = c.achievementType == AchievementType::Perfection
                      ? c.DescribeBefore + textPerfection
                      : c.DescribeBefore + " " + std::to_string(level.target) + " " + c.DescribeAfter;
    // The amount is kept as a number for the payout; the label gets only the converted text.
    iReward = level.reward;
    if (auto* t = textPrice.get()) t->text = CoinManager::Convert(iReward);
    // Three stars on each of a map's fifteen levels.
    targetValue = c.achievementType == AchievementType::Perfection ? 45 : level.target;
}

// The percentage is cut, not rounded: 44 of 45 reads 97%. A value of 0 reads 0% whatever the
// target, and any other value with a target of 0 or less counts as full.
void Achievement::Processing() {
    float ratio = 0;
    std::string text = "0%";
    if (currentValue != 0) {
        ratio = targetValue > 0 ? std::clamp(float(currentValue) / float(targetValue), 0.0f, 1.0f) : 1.0f;
        text = std::to_string(int(ratio * 100)) + "%";
    }
    if (auto* bar = imgBar.get()) bar->fillAmount = ratio;
    if (auto* t = textProcess.get()) t->text = text;
}

// The glow, the lock overlay and the button's block are switched together here and in Disable, so
// the look of the row matches whether a press is accepted.
void Achievement::Active() {
    WidgetKit::SetActive(rectActive, true);
    WidgetKit::SetActive(rectLockBtn, false);
    if (auto* b = btnClaim.get()) b->Block(false);
}

void Achievement::Disable() {
    WidgetKit::SetActive(rectActive, false);
    WidgetKit::SetActive(rectLockBtn, true);
    if (auto* b = btnClaim.get()) b->Block(true);
}

void Achievement::ShowLastLevel() {
    bool last = currentLevelAchievement == maxLevel - 1;
    bool showClaim = !last || bClaimed;
    if (auto* b = btnClaim.get()) b->gameObject()->SetActive(showClaim);
    WidgetKit::SetActive(rectDone, !showClaim);
}

// Loading waits for Start because Build sets the ID only after adding the component. The button
// holds a reference that is checked on each press, so a row that is gone is not touched.
void Achievement::Start() {
    engine::Ref<Achievement> self(this);
    if (auto* b = btnClaim.get())
        b->Register([self] {
            if (auto* a = self.get()) a->OnClickButton();
        });
    LoadData();
}

void Achievement::OnClickButton() {
    // Only a claimable level pays, once: a second press in the same frame finds it claimed.
    if (!achievementConfig || !bClaimed || AchievementData::GetClaimAchievement(keyPrefs)) return;
    // The flag is saved before the gems are paid, so a repeated call finds the level claimed and
    // stops at the check above.
    AchievementData::SetClaimAchievement(keyPrefs, true);
    bClaimed = false;
    if (auto* wallet = CoinManager::Instance()) wallet->PurchaseGem(iReward, false);
    spdlog::info("achievement {} level {} claimed: +{} gems", achievementConfig->AchievementName, currentLevelAchievement + 1,
                 iReward);
    Disable();
    // This comes after Disable because it may undo it: when the saved value already meets the next
    // level's target, the refresh makes the button claimable again at once.
    UpgradeAchievement();
}

// Below the last level the new index is saved before the refresh, which then derives a new target,
// price and claim key from it. On the last level there is nothing to move to, so the row is closed
// instead.
void Achievement::UpgradeAchievement() {
    if (currentLevelAchievement < maxLevel - 1) {
        ++currentLevelAchievement;
        AchievementData::SetCurrentLevel(achievementConfig->achievementType, currentLevelAchievement);
        RefreshData();
        return;
    }
    // Disable has just switched the glow off; a finished row gets it back along with the done
    // mark.
    WidgetKit::SetActive(rectActive, true);
    WidgetKit::SetActive(rectDone, true);
    if (auto* b = btnClaim.get()) b->gameObject()->SetActive(false);
}

// Without an animation the callback runs at once, so a caller that waits for it still goes on.
// Hide follows the same rule, and the scene's unloading depends on it.
void UIAchivement::Show(std::function<void()> callback) {
    if (auto* a = animPop.get())
        a->show(std::move(callback));
    else if (callback)
        callback();
}

void UIAchivement::Hide(std::function<void()> callback) {
    if (auto* a = animPop.get())
        a->hide(std::move(callback));
    else if (callback)
        callback();
}

// The delayed call goes through a checked reference, since the scene may be closed before the
// delay is over.
void AchievementCantro::Start() {
    engine::Ref<AchievementCantro> self(this);
    TaskUtil::Schedule(
        this,
        [self] {
            if (auto* c = self.get()) c->Show();
        },
        kShowDelay);
}

// The waiting display and the sound do not wait for the popup; only the panels do, through OnShow.
void AchievementCantro::Show() {
    engine::Ref<AchievementCantro> self(this);
    if (auto* ui = uiAchievement.get())
        ui->Show([self] {
            if (auto* c = self.get()) c->OnShow();
        });
    Manager::HideWaiting();
    WidgetKit::PlayUI("UI_Popup_Open");
}

void AchievementCantro::OnShow() {
    // Build leaves the panels inactive, so the list stays hidden until this call.
    if (auto* p = panels.get()) p->SetActive(true);
}

void AchievementCantro::UnloadScene() {
    WidgetKit::PlayUI("UI_Back");
    // The closure captures nothing, so it does not depend on this component still existing when
    // the hide animation ends.
    auto close = [] { engine::SceneManager::UnloadSceneAsync(int(SceneName::Achievement)); };
    if (auto* ui = uiAchievement.get())
        ui->Hide(close);
    else
        close();
}

// Scrolls no further than needed to bring the row in as the lowest visible one. With five rows in
// view, ID 7 has index 6 and gives step 2, while IDs 1 to 5 give step 0. The upper bound keeps the
// list from moving past its last step.
void AchievementCantro::ShowRow(const Achievement* row) {
    auto* l = list.get();
    if (!l || !l->container || !row) return;
    const int index = int(row->ID) - 1;
    const int step = std::clamp(index - (kShownRows - 1), 0, std::max(0, l->numberSteps - 1));
    l->container->anchoredPosition.y = float(step) * l->rangeY;
}

// Only raises a flag; the scene itself is not loaded here.
void AchievementChecking::LoadScene() { CacheScene::bAchievementChecking = true; }

void AchievementCantro::Register() {
    engine::SceneManager::Register(Name(SceneName::Achievement), int(SceneName::Achievement), Build);
}

void AchievementCantro::Build() {
    using engine::Color;
    using engine::UIBuilder;
    const Color kInk{0.22f, 0.17f, 0.12f, 1};
    auto* canvas = UIBuilder::CreateCanvas("AchievementCanvas", PopupBuilder::kSortingOrder);
    auto* cantro = canvas->gameObject()->AddComponent<AchievementCantro>();
    PopupParts parts = PopupBuilder::Create("UIAchivement", canvas->transform(), {1780, 980}, "ACHIEVEMENTS", false);
    auto* popup = parts.popup->gameObject()->AddComponent<UIAchivement>();
    popup->animPop = parts.popup;
    cantro->uiAchievement = popup;
    auto* panels = UIBuilder::CreateRect("Panels", parts.content->transform());
    panels->Stretch();
    panels->gameObject()->SetActive(false);
    cantro->panels = panels->gameObject();

    // One column of rows, five in view: a drag scrolls it and, let go, it settles on a whole row; the bar on the
    // right shows where the list is and can be dragged too. The rows below the first screen are the list's steps.
    constexpr float kRowW = 1500, kRowH = 150, kPitch = 165;
    constexpr int kRows = 10;
    auto* list = UIBuilder::CreateScrollView("List", panels->transform(), false, true);
    list->GetComponent<engine::Image>()->color = engine::Color::Clear();
    // The view is exactly kShownRows pitches high, 825 units for five rows, so a settled list
    // shows no cut row.
    engine::RectTransform::Of(list)->SetSize({kRowW, kPitch * kShownRows}).SetPosition({-40, -15});
    auto* rows = list->content.get();
    rows->SetSize({0, kPitch * kRows});
    // This group and the next both stretch over the whole content, so a row's position means the
    // same under either of them.
    auto* below = UIBuilder::CreateRect("Below", rows->transform());
    below->Stretch();
    auto* first = UIBuilder::CreateRect("First", rows->transform());
    first->Stretch();
    auto* stepped = list->gameObject()->AddComponent<ScrollViewCantro>();
    stepped->container = rows;
    stepped->rangeY = kPitch;
    stepped->fSpeedFocus = kPitch * 4;
    auto* bar = UIBuilder::CreateScrollbar("Bar", panels->transform(), engine::ScrollbarDirection::TopToBottom);
    engine::RectTransform::Of(bar)->SetSize({36, kPitch * kShownRows}).SetPosition({kRowW / 2 + 10, -15});
    stepped->scrollBar = bar;
    // Held, the bar's handle grows a little and sinks 2 units.
    if (auto* handle = bar->handleRect.get()) {
        if (auto* img = handle->gameObject()->GetComponent<engine::Image>()) img->raycastTarget = true;
        handle->gameObject()->AddComponent<ScrollBarEffect>()->rect = handle;
    }
    bar->onValueChanged.AddListener([s = engine::Ref<ScrollViewCantro>(stepped)](float v) {
        // The bar's value is a share of the scroll range; multiplying by max turns it into the
        // offset of the container.
        if (auto* l = s.get(); l && l->container) l->container->anchoredPosition.y = v * l->max;
    });
    cantro->list = stepped;
    for (int i = 0; i < kRows; ++i) {
        // Positions are measured from the content's centre: the first of the ten rows sits at 825
        // - 82.5 = 742.5 and the last at -742.5.
        const float y = kPitch * kRows / 2 - kPitch / 2 - float(i) * kPitch;
        auto* row = UIBuilder::CreateImage("Achievement" + std::to_string(i + 1), (i < kShownRows ? first : below)->transform(),
                                           {0.93f, 0.87f, 0.74f, 1});
        row->rectTransform()->SetSize({kRowW - 20, kRowH}).SetPosition({0, y});
        // The row's background takes no pointer input, which leaves drags to the list behind it.
        row->raycastTarget = false;
        auto* a = row->gameObject()->AddComponent<Achievement>();
        // IDs start at 1 because None is not a row; ShowRow relies on the same order when it turns
        // an ID back into an index.
        a->ID = AchievementID(i + 1);
        auto* glow = UIBuilder::CreateImage("Active", row->transform(), {1, 0.85f, 0.3f, 0.35f});
        glow->rectTransform()->Stretch();
        glow->raycastTarget = false;
        a->rectActive = glow->gameObject();
        a->textName = WidgetKit::Label("Name", row->transform(), "", 38, {-155, 45}, {1110, 50}, kInk, engine::TextAnchor::MiddleLeft);
        a->textSub = WidgetKit::Label("Sub", row->transform(), "", 28, {-155, 2}, {1110, 40}, kInk, engine::TextAnchor::MiddleLeft);
        auto* track = UIBuilder::CreateImage("Bar", row->transform(), {0.35f, 0.3f, 0.25f, 1});
        track->rectTransform()->SetSize({640, 30}).SetPosition({-390, -45});
        track->raycastTarget = false;
        auto* fill = UIBuilder::CreateImage("Fill", track->transform(), {0.3f, 0.75f, 0.35f, 1});
        fill->rectTransform()->Stretch();
        // fillAmount shows only on a filled image, so the type and direction must be set for
        // Processing to move the bar.
        fill->type = engine::Image::Type::Filled;
        fill->fillMethod = engine::Image::FillMethod::Horizontal;
        fill->fillAmount = 0;
        fill->raycastTarget = false;
        a->imgBar = fill;
        a->textProcess = WidgetKit::Label("Process", row->transform(), "0%", 30, {0, -45}, {120, 40}, kInk);
        auto* claim = WidgetKit::Button("BtnClaim", row->transform(), "", "ui/ButtonGreen", {560, 0}, {190, 110}, 36);
        auto* gem = UIBuilder::CreateImage("Gem", claim->transform(), Color::White(), "ui/IconGem");
        gem->rectTransform()->SetSize({46, 46}).SetPosition({-55, 0});
        gem->raycastTarget = false;
        a->textPrice = WidgetKit::Label("Price", claim->transform(), "", 38, {20, 0}, {110, 60}, Color::White());
        a->btnClaim = claim;
        auto* lock = UIBuilder::CreateImage("Lock", claim->transform(), {0.2f, 0.2f, 0.22f, 0.55f});
        lock->rectTransform()->Stretch();
        // The overlay only darkens the button. Presses are refused by Block, not by this image.
        lock->raycastTarget = false;
        a->rectLockBtn = lock->gameObject();
        // Has the same place and size as the claim button, because ShowLastLevel shows one or the
        // other.
        auto* done = WidgetKit::Label("Done", row->transform(), "DONE", 40, {560, 0}, {190, 110}, {0.15f, 0.5f, 0.2f, 1});
        done->gameObject()->SetActive(false);
        a->rectDone = done->gameObject();
    }
    auto* close = WidgetKit::Button("BtnClose", parts.frame->transform(), "X", "ui/ButtonClose", {0, 0}, {96, 96});
    engine::RectTransform::Of(close)->Place({1, 1}, {-20, -20}, {96, 96});
    close->Register([c = engine::Ref<AchievementCantro>(cantro)] {
        if (auto* p = c.get()) p->UnloadScene();
    });
}

}  // namespace game
