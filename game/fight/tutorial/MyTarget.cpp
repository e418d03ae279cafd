// The target marker, its arrow and their templates.
#include "game/fight/tutorial/MyTarget.h"

#include <cmath>

#include <spdlog/spdlog.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/WorldText.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIBuilder.h"
#include "game/fight/tutorial/TutorialManager.h"
#include "game/fighters/seams/FightSeams.h"

namespace game {

// Leads the player to a spot in the arena and reports the arrival. MyTarget is the marker in the
// world; its Start creates the arrow's canvas and registers itself with the UIMyTarget there,
// which turns its pivot towards the marker each frame. FindPlayer waits for the hero, and once it
// clears bWarmUp, Update checks the distance, tells TutorialManager and switches the marker off.
// ArrowAngle subtracts 90 because atan2 measures from the right while the arrow is drawn pointing
// up: a target straight above gives 0, one to the right -90.
float UIMyTarget::ArrowAngle(engine::Vec2 from, engine::Vec2 to) {
    return float(std::atan2(to.y - from.y, to.x - from.x) * 180.0 / engine::kPi) - 90.f;
}

void UIMyTarget::Register(engine::Transform* marker) {
    target = engine::Ref<engine::Transform>(marker);
    // Opens the gate in Update, which leaves the arrow at rest until a marker is known.
    bUpdated = true;
}

void UIMyTarget::Update() {
    auto* p = pivot.get();
    auto* t = target.get();
    auto* cam = engine::Camera::main();
    if (!bUpdated || !p || !t || !cam) return;
    auto* rect = engine::RectTransform::Of(p);
    if (!rect) return;
    // The pivot lives on the screen and the marker in the world, so the pivot's centre is
    // converted first; an angle between mixed units would be wrong.
    engine::Vec2 from = cam->ScreenToWorldPoint(rect->ScreenCenter());
    p->SetLocalRotation(ArrowAngle(from, t->Position()));
}

bool MyTarget::Reached(engine::Vec2 marker, engine::Vec2 hero) { return engine::Vec2::Distance(marker, hero) <= kReach; }

void MyTarget::Awake() {
    // The first marker keeps the place; a later one doesn't replace it.
    if (auto* seams = FightSeams::Current(); seams && !seams->tutorialMarker) seams->tutorialMarker = gameObject();
}

void MyTarget::Start() {
    auto* arrow = engine::Resources::HasTemplate(kArrow) ? engine::Instantiate(kArrow, nullptr, {0, 0}) : nullptr;
    // Relies on BuildArrow's layout, where UIMyTarget sits on the canvas's first child. Another
    // child placed before it would break this lookup.
    auto* first = arrow && arrow->transform()->ChildCount() > 0 ? arrow->transform()->GetChild(0) : nullptr;
    uiMytarget = first ? first->gameObject()->GetComponent<UIMyTarget>() : nullptr;
    if (auto* ui = uiMytarget.get())
        ui->Register(transform());
    else
        spdlog::warn("MyTarget: no arrow \"{}\"", kArrow);
    // Set before the coroutine starts, since FindPlayer is what clears it.
    bWarmUp = true;
    bDone = false;
    StartCoroutine(FindPlayer());
}

engine::Routine MyTarget::FindPlayer() {
    // A player already assigned is kept; otherwise the search repeats once per frame until a
    // tagged object exists.
    while (!player) {
        if (auto* hero = engine::GameObject::FindWithTag("Player")) {
            player = engine::Ref<engine::Transform>(hero->transform());
            break;
        }
        engine::Log::WarnOnce("tutorial-marker-player", "MyTarget: no object tagged \"Player\" yet; the marker waits for one");
        co_await engine::NextFrame{};
    }
    // Leaves a frame between finding the hero and the first distance check, so arrival isn't
    // judged in the frame of the search.
    co_await engine::NextFrame{};
    bWarmUp = false;
}

void MyTarget::Update() {
    if (bWarmUp || bDone) return;
    auto* hero = player.get();
    if (!hero) return;
    // The limit itself counts: a marker at (10, 0) is reached by a hero at (6, 0), exactly 4 away.
    if (!Reached(transform()->Position(), hero->Position())) return;
    // Set before the manager is called, so the arrival is reported once.
    bDone = true;
    if (auto* manager = TutorialManager::Instance()) manager->JoyEndMove();
    // Also hides the arrow, through OnDisable.
    gameObject()->SetActive(false);
}

// Runs from both OnDisable and OnDestroy, so it must bear a second call and an arrow that is
// already gone.
void MyTarget::HideArrow() {
    auto* ui = uiMytarget.get();
    if (!ui) return;
    // The component sits below the canvas, so the root is switched off to take the whole arrow
    // away.
    ui->transform()->Root()->gameObject()->SetActive(false);
}

namespace {
engine::GameObject* BuildMarker() {
    engine::World::Batch batch;
    auto* go = engine::GameObject::Create("MyTarget");
    go->AddComponent<MyTarget>();
    auto* ring = engine::GameObject::Create("Ring", go->transform());
    ring->transform()->SetLocalScale({0.9f, 0.9f});
    auto* sr = ring->AddComponent<engine::SpriteRenderer>();
    sr->SetSprite("ui/Ring");
    sr->color = engine::Color{1, 0.85f, 0.25f, 0.9f};
    sr->sortingLayerName = "Default";
    sr->sortingOrder = 8;
    auto* label = engine::GameObject::Create("Label", go->transform());
    label->transform()->SetLocalPosition({0, 1.8f});
    auto* text = label->AddComponent<engine::WorldText>();
    text->text = "WALK HERE";
    text->size = 0.55f;
    text->color = engine::Color{1, 0.9f, 0.3f, 1};
    text->anchor = engine::TextAnchor::MiddleCenter;
    text->alignment = engine::TextAlignment::Center;
    return go;
}

engine::GameObject* BuildArrow() {
    engine::World::Batch batch;
    auto* canvas = engine::UIBuilder::CreateCanvas("HUDMytarget", 15);
    auto* holder = engine::UIBuilder::CreateRect("Arrow", canvas->transform());
    holder->Place({0.5f, 1}, {0, -420}, {140, 140});
    auto* ui = holder->gameObject()->AddComponent<UIMyTarget>();
    // Only this child turns; the holder with UIMyTarget keeps its place and angle.
    auto* pivot = engine::UIBuilder::CreateRect("Pivot", holder->transform());
    pivot->SetSize({140, 140});
    // The arrow sprite points up, as the pivot's turn expects of it: at rest it points up the screen.
    auto* img = engine::UIBuilder::CreateImage("Image", pivot->transform(), engine::Color::White(), "ui/Arrow");
    img->rectTransform()->SetSize({110, 80}).SetPosition({0, 20});
    img->raycastTarget = false;
    ui->pivot = engine::Ref<engine::Transform>(pivot->transform());
    return canvas->gameObject();
}
}  // namespace

// The marker needs both: without kArrow it still works, but Start only logs a warning and no arrow
// appears.
void MyTarget::RegisterTemplates() {
    engine::Resources::RegisterTemplate(kTemplate, BuildMarker);
    engine::Resources::RegisterTemplate(kArrow, BuildArrow);
}

}  // namespace game
