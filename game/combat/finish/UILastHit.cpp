// The last-hit button's place, press and countdown fill.
#include "game/combat/finish/UILastHit.h"

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIBuilder.h"

namespace game {

// Runs a one-use button with a fill that shows the remaining time. `SetUp` places the button,
// stores the action and shows it; a press goes through `LastHit`, which hides the button and then
// calls the action. `SetUp` may come before `Start`: the stored action tells `Start` to leave the
// button visible, while a panel without one begins with a full fill and a hidden button.
void UILastHit::Start() {
    // A panel set up as it was made keeps its button shown.
    if (ac) return;
    Cooldown(1);
    HideButtonLastHit();
}

void UILastHit::SetUp(std::function<void()> action, bool joyLeft) {
    const size_t slot = joyLeft ? 0 : 1;
    // With a missing slot or button the placement is skipped, but the action is still stored.
    if (rectbtn && slot < rectsPos.size() && rectsPos[slot]) {
        // The slots sit beside the button under the panel: the button takes the slot's own placement.
        auto* from = engine::RectTransform::Of(rectsPos[slot]->gameObject());
        auto* to = engine::RectTransform::Of(rectbtn->gameObject());
        // Anchors and pivot are copied along with the position, because the offset is measured
        // from them: x -260 lies inside the screen only when anchored to the right edge.
        to->SetAnchors(from->anchorMin, from->anchorMax).SetPivot(from->pivot).SetPosition(from->anchoredPosition);
        rectbtn->SetParent(transform(), true);
    }
    ac = std::move(action);
    if (rectbtn) rectbtn->gameObject()->SetActive(true);
}

void UILastHit::LastHit() {
    // Hiding comes before the action, so the button is already gone while the action runs and
    // cannot be pressed again.
    HideButtonLastHit();
    if (ac) ac();
}

void UILastHit::Cooldown(float fill) {
    if (imgCooldown) imgCooldown->fillAmount = fill;
}

void UILastHit::HideButtonLastHit() {
    if (rectbtn) rectbtn->gameObject()->SetActive(false);
}

// This changes the drawing order only; a button switched off by `HideButtonLastHit` stays hidden
// until `SetUp` activates it.
void UILastHit::ShowButton() {
    if (rectbtn) rectbtn->SetAsLastSibling();
}

void UILastHit::RegisterTemplate() {
    engine::Resources::RegisterTemplate(kTemplate, [] {
        engine::World::Batch batch;
        auto* root = engine::UIBuilder::CreateRect("UILastHit", nullptr);
        root->Stretch();
        auto* panel = root->gameObject()->AddComponent<UILastHit>();
        // Slot 0 (the joystick on the left) is the bottom-right corner, slot 1 the bottom-left.
        for (float x : {-260.f, 260.f}) {
            auto* slot = engine::UIBuilder::CreateRect(x < 0 ? "PosRight" : "PosLeft", root->transform());
            slot->Place({x < 0 ? 1.f : 0.f, 0}, {x, 260}, {220, 220});
            panel->rectsPos.push_back(slot->transform());
        }
        auto* button = engine::UIBuilder::CreateButton("BtnLastHit", root->transform(), "FINISH");
        // The starting place equals slot 0, so the button has a valid position even before `SetUp`
        // moves it.
        engine::RectTransform::Of(button->gameObject())->Place({1, 0}, {-260, 260}, {220, 220});
        engine::Ref<UILastHit> ref(panel);
        button->onClick.AddListener([ref] {
            if (ref) ref->LastHit();
        });
        auto* fill = engine::UIBuilder::CreateImage("Cooldown", button->transform(), engine::Color{0, 0, 0, 0.45f});
        fill->rectTransform()->Stretch();
        fill->type = engine::Image::Type::Filled;
        // The fill covers the whole button, so it must ignore the pointer or it would take the
        // presses itself.
        fill->raycastTarget = false;
        panel->rectbtn = button->transform();
        panel->imgCooldown = fill;
        return root->gameObject();
    });
}

}  // namespace game
