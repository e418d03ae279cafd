// The map screen's level tutorial.
#include "game/screens/map/TutorialLevel.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIBuilder.h"
#include "game/fight/levels/LevelData.h"
#include "game/screens/map/BeforePlay.h"
#include "game/screens/map/LevelChests.h"
#include "game/screens/map/LevelPage.h"
#include "game/shell/core/BadLogic.h"
#include "game/shell/uikit/AnimHand.h"
#include "game/shell/uikit/UIButton.h"
#include "game/shell/uikit/WidgetKit.h"

namespace game {
namespace {
// Runs the map's level tutorial in two steps. BuildLevelTutorial puts a TutorialLevel on the
// canvas root and an overlay with both hints on top. When the overlay starts, it registers its
// callback with TutorialLevel, locks the page and lifts the next level's cell above the lock.
// ClickSelectLevel then leads to SelectLevel, which lays the cell back and shows the second hint,
// and that hint's OK button calls OnSkip to unlock the page and remove the overlay.
const engine::Color kInk{0.22f, 0.17f, 0.12f, 1};

/// Lifts the page's buttons of the campaign's next level above the page's lock (or lays them back).
void LiftNextLevel(bool lift) {
    // LevelPlay may lie outside the map's levels, so it is clamped to a level that can have a
    // cell: 0 becomes 1.
    const int level = std::clamp(LevelData::LevelPlay(), 1, LevelData::MaxLevelMap);
    // A list, because the map scene builds two pages with the same cell numbers and both can
    // match.
    std::vector<engine::GameObject*> cells;
    for (auto* b : engine::FindObjectsOfType<ButtonLevel>())
        if (b->idLevel == level) cells.push_back(b->gameObject());
    for (auto* c : engine::FindObjectsOfType<ButtonLevelReward>())  // a chest's level is pressed on its chest
        if (c->idLevel == level) cells.push_back(c->gameObject());
    for (auto* cell : cells) {
        auto* own = cell->GetComponent<engine::Canvas>();
        // The canvas is added only when lifting and is then kept; laying back just turns its
        // sorting override off. A cell that was never lifted has no canvas and is skipped.
        if (!own && lift) own = cell->AddComponent<engine::Canvas>();
        if (!own) continue;
        own->overrideSorting = lift;
        own->sortingOrder = 5;
    }
}

/// Real seconds between the hint hand's two poses.
constexpr float kHandTap = 0.35f;

/// A hint panel `y` canvas units from the middle: over the page's locked last row, or above the pre-fight popup.
engine::GameObject* Step(const std::string& name, engine::Transform* parent, const std::string& text, float y) {
    auto* panel = engine::UIBuilder::CreateImage(name, parent, {1, 0.96f, 0.86f, 0.96f});
    panel->raycastTarget = false;
    auto* rt = engine::RectTransform::Of(panel->gameObject());
    rt->Place({0.5f, 0.5f}, {0, y}, {1200, 120});
    WidgetKit::Label("Text", panel->transform(), text, 40, {-40, 0}, {1000, 100}, kInk);
    return panel->gameObject();
}

/// A hand at the end of a hint that taps on and on: raised, then pressed.
void TapHand(engine::GameObject* hint) {
    auto* hand = engine::UIBuilder::CreateRect("Hand", hint->transform());
    // The hand covers x 485 to 585 of a panel that ends at 600, clear of the text, whose box ends
    // at 460.
    hand->SetSize({100, 100}).SetPosition({535, 0});
    auto* taps = hand->gameObject()->AddComponent<AnimHand>();
    taps->fDelay = kHandTap;
    for (const char* sprite : {"ui/HandUp", "ui/HandDown"}) {
        // Adding 3 skips the "ui/" prefix, so the objects are named HandUp and HandDown.
        auto* frame = engine::UIBuilder::CreateImage(sprite + 3, hand->transform(), engine::Color::White(), sprite);
        frame->rectTransform()->Stretch();
        frame->raycastTarget = false;
        taps->rects.emplace_back(frame->gameObject());
    }
}

}  // namespace

// The first live instance stays registered; a second one does not replace it, and OnDestroy clears
// the reference only for the instance that holds it.
void TutorialLevel::Awake() {
    if (!instance_) instance_ = this;
}

void TutorialLevel::OnDestroy() {
    if (instance_.get() == this) instance_.reset();
}

void TutorialLevel::ClickSelectLevel() {
    if (_OnSelectLevel) _OnSelectLevel();
    BadLogic::bTutorialStars = true;
}

// Needs both entries of `steps` filled, which BuildLevelTutorial does right after adding the
// component.
void UITutorialLevel::Start() {
    live_ = this;
    if (auto* t = TutorialLevel::Instance()) {
        // TutorialLevel sits on the canvas root and outlives the overlay that OnSkip destroys.
        // Through the Ref, a level chosen after that finds no overlay and does nothing.
        engine::Ref<UITutorialLevel> self(this);
        t->RegisterOnSelectLevel([self] {
            if (auto* s = self.get()) s->SelectLevel();
        });
    }
    if (auto* before = BeforePlayManager::Instance()) before->LockMap();
    LiftNextLevel(true);
    WidgetKit::SetActive(steps[0], true);
    WidgetKit::SetActive(steps[1], false);
    spdlog::info("tutorial: the level tutorial points at level {}", std::max(1, LevelData::LevelPlay()));
}

void UITutorialLevel::OnDestroy() {
    if (live_.get() == this) live_.reset();
}

void UITutorialLevel::SelectLevel() {
    LiftNextLevel(false);  // the pre-fight popup opens over it
    WidgetKit::SetActive(steps[0], false);
    WidgetKit::SetActive(steps[1], true);
    spdlog::info("tutorial: a level was chosen; the hint moves to the pre-fight popup");
}

// Does not lay the lifted cell back itself: it counts on SelectLevel having run, since the OK
// button belongs to the second hint, which is hidden until then.
void UITutorialLevel::OnSkip() {
    BadLogic::bTutorialStars = true;
    if (auto* before = BeforePlayManager::Instance()) {
        before->HideTutorialFight();
        before->UnlockMap();
    }
    spdlog::info("tutorial: the level tutorial ends");
    engine::Destroy(gameObject());
}

bool LevelTutorialDue() { return LevelData::LevelPlay() <= kLevelTutorialLast; }

void BuildLevelTutorial(engine::Transform* root) {
    if (!root || !LevelTutorialDue()) return;
    root->gameObject()->AddComponent<TutorialLevel>();
    auto* overlay = engine::UIBuilder::CreateRect("UITutorialLevel", root);
    overlay->Stretch();
    auto* ui = overlay->gameObject()->AddComponent<UITutorialLevel>();

    auto* choose = Step("Step0", overlay->transform(), "Tap the level with the gold mark", -330);
    TapHand(choose);
    ui->steps[0] = engine::Ref<engine::GameObject>(choose);

    auto* ready = Step("Step1", overlay->transform(), "A boost helps for one fight. Then FIGHT!", 470);
    auto* ok = WidgetKit::Button("BtnOK", ready->transform(), "OK", "ui/ButtonOrange", {520, 0}, {130, 90}, 40);
    engine::Ref<UITutorialLevel> self(ui);
    ok->Register([self] {
        if (auto* s = self.get()) s->OnSkip();
    });
    ui->steps[1] = engine::Ref<engine::GameObject>(ready);
}

}  // namespace game
