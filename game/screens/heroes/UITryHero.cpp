// The end-of-trial popup.
#include "game/screens/heroes/UITryHero.h"

#include <spdlog/spdlog.h>

#include "engine/core/Resources.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIBuilder.h"
#include "game/heroes/CharacterUI.h"
#include "game/heroes/HeroRules.h"
#include "game/shell/core/BadLogic.h"
#include "game/shell/saved/CharacterData.h"
#include "game/shell/scenes/Manager.h"
#include "game/shell/uikit/PopupBuilder.h"
#include "game/shell/uikit/WidgetKit.h"

namespace game {

// Offers the player the hero whose trial fight has just ended. Awake picks the picture from
// CharacterData::TryCharacterID, and Start binds the buttons and opens the popup. Later and Unlock
// both load the menu; they differ only in BadLogic::bTryHero, which carries the choice over to it.
// The two share left_, so the first press decides.
void UITryHero::Awake() {
    int number = HeroRules::HeroNumber(CharacterData::TryCharacterID);
    if (auto ui = CharacterUI::Load(number >= 1 ? number : 1); ui && imgPreview) {
        imgPreview->SetSprite(ui->Spr);
        imgPreview->preserveAspect = true;
    }
}

void UITryHero::Start() {
    engine::Ref<UITryHero> self(this);
    if (auto* b = btnLater.get()) b->Register([self] {
            if (auto* p = self.get()) p->Later();
        });
    if (auto* b = btnUnlock.get()) b->Register([self] {
            if (auto* p = self.get()) p->Unlock();
        });
    Show();
}

void UITryHero::Show() {
    // The log names the hero by the same static id that Awake used for the picture.
    spdlog::info("trial of {} over: unlock offer", CharacterData::TryCharacterID);
    if (auto* a = animPop.get()) a->show();
}

void UITryHero::Later() {
    // Blocks a second scene load, and keeps a quick press on the other button from changing the
    // flags already set.
    if (left_) return;
    left_ = true;
    BadLogic::bTryHero = false;
    BadLogic::bTryLevel = false;
    Manager::LoadScene(SceneName::Menu);
}

void UITryHero::Unlock() {
    if (left_) return;
    left_ = true;
    // The flags are set before the load is requested, so the menu finds them in place when it
    // starts.
    BadLogic::bTryHero = true;
    BadLogic::bTryLevel = false;
    Manager::LoadScene(SceneName::Menu);
}

void UITryHero::RegisterTemplate() {
    engine::Resources::RegisterTemplate(kTemplate, [] {
        PopupParts parts = PopupBuilder::Create("UITryHero", nullptr, {1000, 720}, "TRIAL OVER", false);
        auto* p = parts.popup->gameObject()->AddComponent<UITryHero>();
        p->animPop = parts.popup;
        auto* c = parts.content->transform();
        p->imgPreview = engine::UIBuilder::CreateImage("Preview", c);
        p->imgPreview->rectTransform()->SetSize({200, 340}).SetPosition({0, 90});
        p->imgPreview->raycastTarget = false;
        WidgetKit::Label("Text", c, "Unlock this hero to keep fighting with it", 38, {0, -130}, {900, 60},
                         {0.22f, 0.17f, 0.12f, 1});
        // The centres lie 420 apart and each button is 340 wide, which leaves a gap of 80.
        p->btnUnlock = WidgetKit::Button("BtnUnlock", c, "UNLOCK", "ui/ButtonGreen", {210, -240}, {340, 110}, 44);
        p->btnLater = WidgetKit::Button("BtnLater", c, "LATER", "ui/ButtonOrange", {-210, -240}, {340, 110}, 44);
        return parts.popup->gameObject();
    });
}

}  // namespace game
