// The win screen's star tutorial and its pages' template.
#include "game/fight/tutorial/TutorialStar.h"

#include <spdlog/spdlog.h>

#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIBuilder.h"
#include "game/fight/results/ScreenKit.h"
#include "game/fight/results/UIWin.h"
#include "game/fighters/control/AutoPlay.h"
#include "game/shell/core/BadLogic.h"
#include "game/shell/core/TaskUtil.h"
#include "game/shell/saved/TutorialData.h"
#include "game/shell/uikit/UIButton.h"
#include "game/shell/uikit/WidgetKit.h"

namespace game {

// Holds back a win screen's buttons while pages about the stars are read. Begin makes a holder
// object, blocks the buttons and schedules the pages, which UITutorialStar then turns click by
// click. The last click goes to OnSkipTutorial, which saves the flag and runs the hook that frees
// Next. Destroying the holder saves the flag too, so a screen left early also counts as done.
void TutorialStar::Begin(UIWin& win, int stars) {
    if (TutorialData::bCompleteStar()) return;
    auto* holder = engine::GameObject::Create("TutorialStar");
    auto* tutorial = holder->AddComponent<TutorialStar>();
    if (auto* b = win.btnNext.get()) b->Block(true);
    if (auto* b = win.btnReplay.get()) b->Block(true);
    if (auto* b = win.btnDoubleCoin.get()) b->Block(true);
    if (stars <= 0) return;  // nothing to explain; the flag is saved when the scene goes
    engine::Ref<UIWin> screen(&win);
    engine::Ref<TutorialStar> self(tutorial);
    // The wait grows with the stars: three stars give 3 * 0.25 = 0.75 seconds. The task holds
    // references instead of raw pointers, since the screen or the tutorial may be gone by then.
    TaskUtil::Schedule(
        tutorial,
        [screen, self] {
            auto* w = screen.get();
            auto* t = self.get();
            if (!w || !t) return;
            auto* pages = engine::Resources::HasTemplate(kOverlay) ? engine::Instantiate(kOverlay, w->transform()->Parent()) : nullptr;
            if (!pages) {
                spdlog::warn("TutorialStar: no pages \"{}\"; the win screen's Next is uncovered", kOverlay);
                // Without pages there is no last click to end the tutorial, so it ends here;
                // otherwise Next would stay blocked.
                t->OnSkipTutorial();
                return;
            }
            pages->name = "UITutorialStar";
            pages->transform()->SetAsLastSibling();
        },
        kStarStep * float(stars));
    // The hook frees Next alone; replay and double coin stay blocked. It looks the button up when
    // it runs, so a destroyed screen is simply skipped.
    tutorial->RegisterEndTutorial([screen] {
        auto* w = screen.get();
        if (auto* b = w ? w->btnNext.get() : nullptr) {
            b->Block(false);
            b->transform()->SetAsLastSibling();
        }
    });
}

void TutorialStar::Awake() {
    if (!instance_) instance_ = this;
}

void TutorialStar::OnSkipTutorial() {
    BadLogic::bTutorialStars = false;
    TutorialData::SetbCompleteStar(true);
    // The flag limits the log line to one and turns Running false; the hook itself runs on each
    // call while it is registered.
    if (!ended_) spdlog::info("star tutorial: pages done");
    ended_ = true;
    if (_EndTutorial) _EndTutorial();
}

void TutorialStar::OnDestroy() {
    // However the pages went, the star tutorial never shows on a second win screen.
    TutorialData::SetbCompleteStar(true);
    _EndTutorial = nullptr;
    if (instance_.get() == this) instance_.reset();
}

void UITutorialStar::Start() {
    count = 0;
    for (auto& r : rects)
        if (auto* go = r.get()) go->SetActive(false);
    if (auto* go = rects[0].get()) go->SetActive(true);
    engine::Ref<UITutorialStar> self(this);
    if (auto* b = btn.get())
        b->Register([self] {
            if (auto* p = self.get()) p->Click();
        });
}

void UITutorialStar::Click() {
    WidgetKit::PlayUI("UI_Tutorial_Click");
    // The test comes before the page is turned, so count + 1 stays a valid index. With three
    // pages, clicks at count 0 and 1 turn the page and the click at count 2 ends the tutorial.
    if (count >= int(rects.size()) - 1) {
        EndTutorial();
        return;
    }
    if (auto* go = rects[size_t(count)].get()) go->SetActive(false);
    if (auto* go = rects[size_t(count) + 1].get()) go->SetActive(true);
    ++count;
}

void UITutorialStar::EndTutorial() {
    if (auto* t = TutorialStar::Instance()) t->OnSkipTutorial();
    engine::Destroy(gameObject());
}

void UITutorialStar::Update() {
    // Time adds up only under autoplay, and it is unscaled, so a slowed or stopped game does not
    // hold the pages.
    if (!AutoPlay::bEnabled || (botLook_ += engine::Time::unscaledDeltaTime) < 1.f) return;
    botLook_ = 0;
    Click();
}

namespace {
engine::GameObject* BuildPages() {
    engine::World::Batch batch;
    auto* root = engine::UIBuilder::CreateRect("UITutorialStar", nullptr);
    root->Stretch();
    auto* ui = root->gameObject()->AddComponent<UITutorialStar>();
    const std::array<const char*, 3> texts{
        "Each level gives up to three stars.\nThe first star is for the win.",
        "The second star: win with enough\nhealth left.",
        "The third star: win before the time\nlimit. Stars fill your daily track!",
    };
    for (size_t i = 0; i < texts.size(); ++i) {
        auto* page = engine::UIBuilder::CreateImage("Page" + std::to_string(i), root->transform(), engine::Color::White(),
                                                    "ui/PopupFrame");
        // Above the win screen's popup, clear of its star rows and buttons.
        page->rectTransform()->Place({0.5f, 1}, {0, -110}, {900, 180});
        page->raycastTarget = false;
        ScreenKit::Label("Text", page->transform(), texts[i], 38, {-90, 0}, {680, 160});
        ui->rects[i] = engine::Ref<engine::GameObject>(page->gameObject());
    }
    // The button hangs on the root and not on a page, so it stays visible while the pages change.
    // Measured from their centres, the text spans -430 to 250 and the button 250 to 430, side by
    // side on a page 900 wide.
    ui->btn = ScreenKit::Button("BtnNextPage", root->transform(), "OK", "ui/ButtonGreen", {0, 0}, {180, 90});
    engine::RectTransform::Of(ui->btn.get())->Place({0.5f, 1}, {340, -110}, {180, 90});
    return root->gameObject();
}
}  // namespace

void UITutorialStar::RegisterTemplate() { engine::Resources::RegisterTemplate(TutorialStar::kOverlay, BuildPages); }

}  // namespace game
