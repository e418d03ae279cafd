// The survival lock and its notice.
#include "game/screens/survival-entry/UISurvivalLock.h"

#include <spdlog/spdlog.h>

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/fight/levels/LevelData.h"
#include "game/shell/uikit/AnimatorPopUpScript.h"
#include "game/shell/uikit/PopupBuilder.h"
#include "game/shell/uikit/UIButton.h"
#include "game/shell/uikit/WidgetKit.h"

namespace game {

// Decides whether survival is open and shows the notice that says what opens it. IsOpen passes
// when the level to play is past level 3, so 4 is enough, or when level 3 holds at least one star
// on Normal. What builds its sentence from the same constant, so the text follows the rule. Open
// needs RegisterTemplate to have run, or it logs a warning and returns null. The OK button calls
// Exit, which gets the object switched off, and that in turn destroys it.
bool SurvivalLock::IsOpen() {
    if (LevelData::LevelPlay() > kOpensAfterLevel) return true;
    return LevelData::GetStarLevel(MapOfLevel::Of(kOpensAfterLevel).idMap, MODE::Normal, kOpensAfterLevel) > 0;
}

std::string SurvivalLock::What() {
    return "Win campaign level " + std::to_string(kOpensAfterLevel) + " to open SURVIVAL.";
}

void UISurvivalLock::Start() {
    WidgetKit::PlayUI("UI_Popup_Open");
    if (auto* a = animPop.get()) a->show();
}

void UISurvivalLock::Exit() {
    if (auto* a = animPop.get())
        a->hide();  // closed, the popup switches itself off
    else
        gameObject()->SetActive(false);
}

// Both branches of Exit end here once the object goes inactive, so a closed notice is not kept for
// reuse; Open makes a new one.
void UISurvivalLock::OnDisable() { engine::Destroy(gameObject()); }

UISurvivalLock* UISurvivalLock::Open(engine::Transform* parent) {
    if (!engine::Resources::HasTemplate(kTemplate)) {
        spdlog::warn("survival lock: no template {}", kTemplate);
        return nullptr;
    }
    auto* go = engine::Instantiate(kTemplate, parent);
    if (!go) return nullptr;
    go->SetActive(true);
    return go->GetComponent<UISurvivalLock>();
}

void UISurvivalLock::RegisterTemplate() {
    engine::Resources::RegisterTemplate(kTemplate, [] {
        const engine::Color ink{0.22f, 0.17f, 0.12f, 1};
        PopupParts parts = PopupBuilder::Create("UISurvivalLock", nullptr, {1000, 560}, "SURVIVAL LOCKED", false);
        auto* lock = parts.popup->gameObject()->AddComponent<UISurvivalLock>();
        lock->animPop = parts.popup;
        auto* c = parts.content->transform();
        lock->textInfo = WidgetKit::Label("Text", c, SurvivalLock::What(), 44, {0, 90}, {880, 120}, ink);
        WidgetKit::Label("Sub", c, "Then enemies come in turns without end.", 36, {0, 0}, {880, 60}, ink);
        lock->btnExit = WidgetKit::Button("BtnExit", c, "OK", "ui/ButtonGreen", {0, -150}, {340, 110}, 44);
        // The handler holds a Ref, not the raw pointer, so a click that comes after the notice is
        // gone finds null and does nothing.
        lock->btnExit->Register([self = engine::Ref<UISurvivalLock>(lock)] {
            if (auto* p = self.get()) p->Exit();
        });
        return parts.popup->gameObject();
    });
}

}  // namespace game
