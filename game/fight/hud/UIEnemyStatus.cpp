// The queue row's looks and its template.
#include "game/fight/hud/UIEnemyStatus.h"

#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIBuilder.h"

namespace game {

namespace {
void Show(const engine::Ref<engine::GameObject>& go, bool on) {
    if (auto* g = go.get()) g->SetActive(on);
}
}  // namespace

// Shares ownership of the icon's sprite with the caller; null when the row has no icon image.
std::shared_ptr<engine::Sprite> UIEnemyStatus::sprMain() const { return imgAva ? imgAva->sprite : nullptr; }

// Plain waiting look: the dark disc alone, without highlight, veil or cross. The row's place among
// its siblings is left as it was.
void UIEnemyStatus::Active() {
    Show(rectCurrent, false);
    Show(rectActive, true);
    Show(rectDisable, false);
    Show(rectDisable1, false);
}

// The gold disc replaces the dark one instead of lying over it. Moving the row to first sibling
// draws it behind the others under the same parent.
void UIEnemyStatus::Current() {
    Show(rectCurrent, true);
    Show(rectActive, false);
    Show(rectDisable, false);
    Show(rectDisable1, false);
    transform()->SetAsFirstSibling();
}

// The dark disc stays on under the avatar while the veil and the cross come on over it, and the
// row moves in front of its siblings.
void UIEnemyStatus::Disable() {
    Show(rectCurrent, false);
    Show(rectActive, true);
    Show(rectDisable, true);
    Show(rectDisable1, true);
    transform()->SetAsLastSibling();
}

void UIEnemyStatus::RegisterTemplate() {
    engine::Resources::RegisterTemplate(kTemplate, [] {
        using engine::UIBuilder;
        // Holds back waking until the row's references are set.
        engine::World::Batch batch;
        auto* root = UIBuilder::CreateRect("EnemyStatus", nullptr);
        root->SetSize({128, 128});
        auto* row = root->gameObject()->AddComponent<UIEnemyStatus>();
        // Each layer is added over the earlier ones, so the order of the calls below is the
        // drawing order. The 148 disc leaves a rim of 10 units around the 128 avatar, and the 130
        // veil covers the avatar because it is created after it.
        auto layer = [&](const char* name, engine::Color c, const char* sprite, float size) {
            auto* img = UIBuilder::CreateImage(name, root->transform(), c, sprite);
            img->raycastTarget = false;
            img->rectTransform()->SetSize({size, size});
            return img;
        };
        row->rectActive = layer("Active", {0.05f, 0.06f, 0.09f, 0.85f}, "ui/Circle", 136)->gameObject();
        row->rectCurrent = layer("Current", {1, 0.82f, 0.25f, 1}, "ui/Circle", 148)->gameObject();
        row->imgAva = layer("Avatar", engine::Color::White(), "", 128);
        row->imgAva->preserveAspect = true;
        row->rectDisable = layer("Disable", {0.04f, 0.04f, 0.06f, 0.62f}, "ui/Circle", 130)->gameObject();
        auto* cross = UIBuilder::CreateText("Disable1", root->transform(), "X", 110, engine::TextAnchor::MiddleCenter,
                                            engine::Color{0.92f, 0.16f, 0.14f, 1});
        cross->raycastTarget = false;
        cross->rectTransform()->SetSize({128, 128});
        row->rectDisable1 = cross->gameObject();
        // The layers are created visible, so this turns off the highlight, veil and cross before
        // the template is handed out.
        row->Active();
        return root->gameObject();
    });
}

}  // namespace game
