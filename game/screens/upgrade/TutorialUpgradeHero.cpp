// The upgrade screen's tutorial hook and its pages.
#include "game/screens/upgrade/TutorialUpgradeHero.h"

#include <spdlog/spdlog.h>

#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIBuilder.h"
#include "game/shell/core/BadLogic.h"
#include "game/shell/uikit/UIButton.h"
#include "game/shell/uikit/WidgetKit.h"

namespace game {

// Lays three pages over the upgrade screen and fires a purchase as the first two are turned. Begin
// acts only on a set request: it adds the hook, makes the pages and clears the request, so one
// request gives one run. The attack row puts its two callbacks into the hook, and the pages reach
// them through the shared instance. The last click destroys the pages, while the hook stays on the
// screen's object.
void TutorialUpgradeHero::Begin(engine::GameObject& screen) {
    if (!BadLogic::bTutorialUpgrade) return;
    screen.AddComponent<TutorialUpgradeHero>();
    if (!engine::Resources::HasTemplate(kOverlay) || !engine::Instantiate(kOverlay, screen.transform()))
        spdlog::warn("TutorialUpgradeHero: no pages \"{}\"", kOverlay);
    BadLogic::bTutorialUpgrade = false;
}

void TutorialUpgradeHero::Awake() {
    if (!instance_) instance_ = this;
}

void TutorialUpgradeHero::OnDestroy() {
    if (instance_.get() == this) instance_.reset();
}

// Empty until the row has handed its callback over; a page turned before that simply buys nothing.
void TutorialUpgradeHero::CallGold() {
    if (ClickGold) ClickGold();
}

void TutorialUpgradeHero::CallGem() {
    if (ClickGem) ClickGem();
}

void UITutorialUpgrade::Start() {
    count = 0;
    for (size_t i = 0; i < rects.size(); ++i)
        if (auto* go = rects[i].get()) go->SetActive(i == 0);
    engine::Ref<UITutorialUpgrade> self(this);
    if (auto* b = btn.get())
        b->Register([self] {
            if (auto* p = self.get()) p->Click();
        });
}

void UITutorialUpgrade::Click() {
    WidgetKit::PlayUI("UI_Tutorial_Click");
    // With three pages, counts 0 and 1 turn the page and count 2 closes. The size is cast before
    // the subtraction, so an empty list gives -1 and the first click closes, where unsigned
    // arithmetic would wrap.
    if (count >= int(rects.size()) - 1) {
        engine::Destroy(gameObject());
        return;
    }
    if (auto* go = rects[size_t(count)].get()) go->SetActive(false);
    if (auto* go = rects[size_t(count) + 1].get()) go->SetActive(true);
    auto* hook = TutorialUpgradeHero::Instance();
    // `count` is still the page being left: leaving page 0 buys with coins, leaving page 1 with
    // gems. That is why it is raised last.
    if (hook && count == 0) hook->CallGold();
    if (hook && count == 1) hook->CallGem();
    ++count;
}

namespace {
engine::GameObject* BuildPages() {
    engine::World::Batch batch;
    auto* root = engine::UIBuilder::CreateRect("UITutorialUpgrade", nullptr);
    root->Stretch();
    auto* ui = root->gameObject()->AddComponent<UITutorialUpgrade>();
    const char* texts[] = {"Stronger heroes win more fights.\nLet us raise your hero's attack.",
                           "A level of attack for coins.\nEach level costs a little more.",
                           "Gems buy a level too, past the\nlevel your coins can reach."};
    for (size_t i = 0; i < std::size(texts); ++i) {
        auto* page = engine::UIBuilder::CreateImage("Page" + std::to_string(i), root->transform(), engine::Color::White(),
                                                    "ui/PopupFrame");
        page->rectTransform()->Place({0.5f, 1}, {0, -120}, {900, 200});
        page->raycastTarget = false;
        WidgetKit::Label("Text", page->transform(), texts[i], 38, {-90, 0}, {680, 170}, engine::Color{0.22f, 0.17f, 0.12f, 1});
        ui->rects.emplace_back(page->gameObject());
    }
    ui->btn = WidgetKit::Button("BtnNextPage", root->transform(), "OK", "ui/ButtonGreen", {0, 0}, {180, 90});
    // Shares the pages' anchor and height. With centred rects the button spans 250 to 430, inside
    // the frame's right edge at 450 and just clear of the text, which ends at 250.
    engine::RectTransform::Of(ui->btn.get())->Place({0.5f, 1}, {340, -120}, {180, 90});
    return root->gameObject();
}
}  // namespace

void UITutorialUpgrade::RegisterTemplate() { engine::Resources::RegisterTemplate(TutorialUpgradeHero::kOverlay, BuildPages); }

}  // namespace game
