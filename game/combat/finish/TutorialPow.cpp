// The skill tutorial's hook and pages.
#include "game/combat/finish/TutorialPow.h"

#include <spdlog/spdlog.h>

#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIBuilder.h"
#include "game/combat/finish/CinematicLastHit.h"
#include "game/shell/saved/TutorialData.h"
#include "game/shell/uikit/UIButton.h"
#include "game/shell/uikit/WidgetKit.h"

namespace game {

// Prepares a two-page tutorial and shows it on an event. `Init` hides the block panel and puts the
// pages, switched off, under the HUD; `Start` subscribes `OnTutorial`, which raises both on
// "Show". The player then goes through `Next` to `End`, which tells the hero's `CinematicLastHit`
// to go on and destroys the pages.
void TutorialPow::Init(engine::Transform* hud, engine::GameObject* block) {
    if (block) block->SetActive(false);
    panelBlock = engine::Ref<engine::GameObject>(block);
    auto* pages = engine::Resources::HasTemplate(kOverlay) ? engine::Instantiate(kOverlay, hud) : nullptr;
    if (!pages) {
        // Without pages `UI` stays null, which is why `OnTutorial` checks it before use.
        spdlog::warn("TutorialPow: no pages \"{}\"", kOverlay);
        return;
    }
    UI = pages->GetComponent<UITutorialPow>();
    pages->SetActive(false);
}

void TutorialPow::Start() {
    engine::Ref<TutorialPow> self(this);
    // The handler holds a `Ref` and looks the component up at each event, so an event that comes
    // after its destruction finds null and is dropped.
    _ShowTutorial.Add(EventID::TutorialPow, [self](const EventParam& p) {
        if (auto* t = self.get()) t->OnTutorial(p.Text());
    });
}

void TutorialPow::OnTutorial(const std::string& text) {
    if (text == "Show") {
        if (auto* b = panelBlock.get()) b->SetActive(true);
        if (auto* ui = UI.get()) ui->gameObject()->SetActive(true);
        return;
    }
    // Any text but "Show" lands here and lowers the block panel only; the pages go away through
    // `End`.
    if (auto* b = panelBlock.get()) b->SetActive(false);
}

// The tutorial is marked completed whenever this component is destroyed, whether or not its pages
// were shown.
void TutorialPow::OnDestroy() {
    TutorialData::SetbPowCompleted(true);
    _ShowTutorial.Clear();
}

void UITutorialPow::Start() {
    engine::Ref<UITutorialPow> self(this);
    if (auto* b = btnNext.get())
        b->Register([self] {
            if (auto* p = self.get()) p->Next();
        });
    if (auto* b = btnEnd.get())
        b->Register([self] {
            if (auto* p = self.get()) p->End();
        });
}

void UITutorialPow::Next() {
    WidgetKit::PlayUI("UI_Tutorial_Click");
    // The pages are swapped by hand, so `rects` must keep the order in which `BuildPages` fills
    // it: 0 with the NEXT button, 1 with the closing one.
    if (auto* go = rects[0].get()) go->SetActive(false);
    if (auto* go = rects[1].get()) go->SetActive(true);
}

void UITutorialPow::End() {
    WidgetKit::PlayUI("UI_Tutorial_Click");
    if (auto* finish = CinematicLastHit::Instance()) finish->StartTutorialPow();
    // This removes the root with both pages, so they can be gone through once for each `Init`. The
    // block panel is a separate object and is not touched here.
    engine::Destroy(gameObject());
}

namespace {
engine::GameObject* BuildPages() {
    engine::World::Batch batch;
    auto* root = engine::UIBuilder::CreateRect("UITutorialPow", nullptr);
    root->Stretch();
    auto* ui = root->gameObject()->AddComponent<UITutorialPow>();
    const char* texts[] = {"Your rival is nearly beaten!\nYour hero has a special skill.",
                           "Press the last-hit button before\nits time runs out to finish him."};
    for (size_t i = 0; i < 2; ++i) {
        auto* page = engine::UIBuilder::CreateImage("Page" + std::to_string(i), root->transform(), engine::Color::White(),
                                                    "ui/PopupFrame");
        page->rectTransform()->Place({0.5f, 1}, {0, -200}, {980, 260});
        WidgetKit::Label("Text", page->transform(), texts[i], 40, {0, 40}, {900, 130}, engine::Color{0.22f, 0.17f, 0.12f, 1});
        (i == 0 ? ui->btnNext : ui->btnEnd) =
            WidgetKit::Button("Btn", page->transform(), i == 0 ? "NEXT" : "GOT IT", "ui/ButtonGreen", {0, -70}, {260, 90});
        // Page 0 starts switched on beneath a root that `Init` switches off, so activating the
        // root alone brings up the first page.
        page->gameObject()->SetActive(i == 0);
        ui->rects[i] = engine::Ref<engine::GameObject>(page->gameObject());
    }
    return root->gameObject();
}
}  // namespace

void TutorialPow::RegisterTemplate() { engine::Resources::RegisterTemplate(kOverlay, BuildPages); }

}  // namespace game
