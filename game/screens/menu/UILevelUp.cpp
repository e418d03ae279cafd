// The menu's level-up popup and what opens it.
#include "game/screens/menu/UILevelUp.h"

#include <spdlog/spdlog.h>

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScriptedUI.h"
#include "engine/ui/UIBuilder.h"
#include "game/fighters/control/AutoPlay.h"
#include "game/heroes/HeroRules.h"
#include "game/screens/bot/ScreensBot.h"
#include "game/screens/menu/MenuUI.h"
#include "game/shell/saved/GameData.h"
#include "game/shell/saved/TutorialData.h"
#include "game/shell/scenes/Manager.h"
#include "game/shell/uikit/AnimatorPopUpScript.h"
#include "game/shell/uikit/PopupBuilder.h"
#include "game/shell/uikit/WidgetKit.h"

namespace game {

namespace {
constexpr int kTopStatLevel = 15;

/// The highest stat level a payment can raise a stat to at player level `player`.
int ReachableWith(bool gems, int player) {
    int top = 0;
    while (top < kTopStatLevel && (gems ? HeroRules::GemLevelReached(player, top) : HeroRules::CoinLevelReached(player, top))) ++top;
    return top;
}
}  // namespace

std::string UILevelUp::RewardText(int level) {
    return "Upgrades now reach level " + std::to_string(ReachableWith(false, level)) + " with coins\nand level " +
           std::to_string(ReachableWith(true, level)) + " with gems";
}

void UILevelUp::Setup(const std::string& level, const std::string& reward) {
    WidgetKit::SetText(textLevel, level);
    WidgetKit::SetText(textReward, reward);
    if (holding_) return;
    WidgetKit::PlayUI("UI_Popup_Open");
    if (auto* a = animPop.get()) a->show();
    // The menu's bot waits while the popup is up, and closes it as a player would.
    if (auto* menu = engine::FindObjectOfType<MenuUI>()) {
        ++menu->botHolds;
        holding_ = true;
    }
    if (AutoPlay::bEnabled) StartCoroutine(BotClose());
}

void UILevelUp::Start() {
    engine::Ref<UILevelUp> self(this);
    if (auto* b = btnOK.get())
        b->Register([self] {
            if (auto* p = self.get()) p->Quit();
        });
}

void UILevelUp::OnDestroy() {
    if (!holding_) return;
    if (auto* menu = engine::FindObjectOfType<MenuUI>()) --menu->botHolds;
}

void UILevelUp::Quit() {
    if (quitting_) return;
    quitting_ = true;
    PopupBuilder::HideAndDestroy(animPop.get(), gameObject());
}

engine::Routine UILevelUp::BotClose() {
    co_await engine::WaitForSecondsRealtime{1.0f};
    // A promotion over it goes first: a press now would land on the promotion.
    for (int look = 0; look < 60 && ScreensBot::PromoUp(); ++look) co_await engine::WaitForSecondsRealtime{0.25f};
    co_await engine::WaitForSecondsRealtime{0.1f};
    spdlog::info("bot: closes the level-up popup");
    if (!engine::ScriptedUI::Click(btnOK.get())) Quit();
}

void UILevelUp::RegisterTemplate() {
    engine::Resources::RegisterTemplate(kTemplate, [] {
        engine::World::Batch batch;
        PopupParts parts = PopupBuilder::Create("UILevelUp", nullptr, {900, 560}, "LEVEL UP!", false);
        auto* root = parts.popup->gameObject();
        auto* popup = root->AddComponent<UILevelUp>();
        popup->animPop = parts.popup;
        auto* content = parts.content->transform();
        const engine::Color ink{0.22f, 0.17f, 0.12f, 1};
        popup->textLevel = WidgetKit::Label("Level", content, "", 96, {0, 120}, {760, 120}, {0.85f, 0.45f, 0.1f, 1});
        popup->textReward = WidgetKit::Label("Reward", content, "", 36, {0, -10}, {780, 110}, ink);
        popup->btnOK = WidgetKit::Button("BtnOK", content, "OK", "ui/ButtonGreen", {0, -160}, {280, 100}, 44);
        return root;
    });
}

// --- the opener ----------------------------------------------------------------

void LevelUpOpener::Start() {
    const int level = GameData::PlayerLevel();
    const int shown = GameData::LevelUpShown();
    if (shown < 0 || level <= shown) {
        // A first menu has nothing to announce, and a level that did not rise neither.
        if (shown != level) GameData::SetLevelUpShown(std::max(shown, level));
        return;
    }
    // The menu's bot waits for the popup, so that it never presses into it.
    if (auto* menu = engine::FindObjectOfType<MenuUI>()) {
        ++menu->botHolds;
        holding_ = true;
    }
    StartCoroutine(Watch());
}

void LevelUpOpener::OnDestroy() { Release(); }

void LevelUpOpener::Release() {
    if (!holding_) return;
    holding_ = false;
    if (auto* menu = engine::FindObjectOfType<MenuUI>()) --menu->botHolds;
}

engine::Routine LevelUpOpener::Watch() {
    // The menu's own screens (the daily reward, a jump to another screen) go first.
    co_await engine::WaitForSecondsRealtime{0.5f};
    while (Manager::IsWaiting() || engine::SceneManager::sceneCount() != 1 || !TutorialData::bCompleteFight())
        co_await engine::WaitForSecondsRealtime{0.25f};
    const int level = GameData::PlayerLevel();
    const int shown = GameData::LevelUpShown();
    GameData::SetLevelUpShown(level);
    auto* go = engine::Instantiate(UILevelUp::kTemplate, parent.get());
    auto* popup = go ? go->GetComponent<UILevelUp>() : nullptr;
    if (!popup) {
        spdlog::warn("menu: no level-up popup template {}", UILevelUp::kTemplate);
    } else {
        spdlog::info("menu: level-up popup for level {} (last shown {})", level, shown);
        popup->Setup("Lv." + std::to_string(level), UILevelUp::RewardText(level));
    }
    Release();
}

}  // namespace game
