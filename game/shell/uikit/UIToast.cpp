// Reward toasts and their panel.
#include "game/shell/uikit/UIToast.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIBuilder.h"

namespace game {

// Shows reward toasts from a fixed set of slots, one per kind. The static ShowReward finds the
// current panel, records the request and picks a branch by kind; ShowNow plays one slot. Build
// creates the panel with its four slots. The first panel to wake becomes the shared instance, and
// later ones leave it in place.
void UIToast::Awake() {
    if (!instance_) instance_ = this;
    for (auto& t : Toasts)
        if (auto* toast = t.get()) {
            // Setup comes before hiding, so the resting position is recorded before any toast
            // moves.
            toast->Setup();
            toast->gameObject()->SetActive(false);
        }
}

void UIToast::OnDestroy() {
    // Destroying a second panel must not clear the reference to the first.
    if (instance_.get() == this) instance_ = nullptr;
}

void UIToast::ShowReward(TypeReward type, const std::string& text, bool plus) {
    // Other kinds have no toast and leave before anything is logged or recorded.
    if (type != TypeReward::Gold && type != TypeReward::Health && type != TypeReward::Shield && type != TypeReward::Attack)
        return;
    spdlog::info("toast {} {}{}", Name(type), plus ? "+" : "-", text);
    auto* ui = Instance();
    // Without a panel the reward is logged above but neither recorded nor shown.
    if (!ui) return;
    // The newest record goes to the back, so trimming from the front drops the oldest first.
    ui->toasts.push_back({type, text, plus});
    while (ui->toasts.size() > kMaxToastRecord) ui->toasts.pop_front();
    switch (type) {
        case TypeReward::Gold:
            ui->AddCoin(text, plus);
            break;
        case TypeReward::Health:
            ui->AddHealth(text, plus);
            break;
        case TypeReward::Shield:
            ui->AddShield(text, plus);
            break;
        // Only Attack can arrive here, as the check at the top lets just four kinds through.
        default:
            ui->AddAttack(text, plus);
            break;
    }
}

void UIToast::ShowNow(int index, const std::string& text, bool bPlus) {
    // The range is tested before the cast to size_t, since a negative index would turn into a huge
    // one. A bad index and an empty slot both give null and end in the warning.
    ToastScript* t = index >= 0 && index < int(Toasts.size()) ? Toasts[size_t(index)].get() : nullptr;
    if (!t) {
        spdlog::warn("toast {} is missing: \"{}\" not shown", index, text);
        return;
    }
    // The sign is added here, so text should come without one: "500" with bPlus false reads "-
    // 500" and travels down by yPos.
    t->Show((bPlus ? "+ " : "- ") + text, fSpeed, bPlus ? yPos : -yPos);
}

UIToast* UIToast::Build(engine::Transform* parent) {
    using engine::UIBuilder;
    engine::World::Batch batch;
    auto* panel = UIBuilder::CreateRect("Toasts", parent);
    panel->Stretch();
    // Coins under the wallet counters at the top; the items by the item bar on the left.
    struct Kind {
        const char* name;
        const char* icon;
        engine::Vec2 anchor, position;
    } kinds[] = {
        {"ToastCoin", "ui/IconCoin", {0.5f, 1}, {0, -260}},
        {"ToastHealth", "ui/IconHealth", {0, 0.5f}, {360, 120}},
        {"ToastShield", "ui/IconShield", {0, 0.5f}, {360, 0}},
        {"ToastAttack", "ui/IconAttack", {0, 0.5f}, {360, -120}},
    };
    // Awake sets up and hides what it finds in Toasts, so the slots filled below have to be in
    // place when it runs. The batch opened above stays open until the return.
    auto* toast = panel->gameObject()->AddComponent<UIToast>();
    // The order of kinds fixes the slot numbers that ShowNow takes: 0 coin, 1 health, 2 shield, 3
    // attack. Reordering the table changes which toast an index plays.
    for (size_t i = 0; i < 4; ++i) {
        auto* root = UIBuilder::CreateRect(kinds[i].name, panel->transform());
        root->Place(kinds[i].anchor, kinds[i].position, {420, 96});
        auto* script = root->gameObject()->AddComponent<ToastScript>();
        auto* icon = UIBuilder::CreateImage("Icon", root->transform(), engine::Color::White(), kinds[i].icon);
        icon->rectTransform()->Place({0, 0.5f}, {0, 0}, {88, 88});
        icon->preserveAspect = true;
        // Neither the icon nor the text catches the pointer, so a toast does not block controls
        // beneath it.
        icon->raycastTarget = false;
        auto* text =
            UIBuilder::CreateText("Value", root->transform(), "", 68, engine::TextAnchor::MiddleLeft, engine::Color::White());
        // Stretched over the whole slot, with 104 units left free on the left for the 88-unit
        // icon.
        text->rectTransform()->SetAnchors({0, 0}, {1, 1}).SetOffsets({104, 0}, {0, 0});
        // A long amount runs past the slot's edge instead of wrapping onto a second line.
        text->horizontalOverflow = engine::HorizontalWrapMode::Overflow;
        text->raycastTarget = false;
        script->imgPreview = icon;
        script->textValue = text;
        toast->Toasts[i] = script;
    }
    return toast;
}

}  // namespace game
