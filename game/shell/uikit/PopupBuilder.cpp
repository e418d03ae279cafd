// The shared popup frame.
#include "game/shell/uikit/PopupBuilder.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Animator.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIBuilder.h"
#include "game/shell/uikit/AnimatorPopUpScript.h"
#include "game/shell/uikit/WidgetKit.h"

namespace game {

PopupParts PopupBuilder::Create(const std::string& name, engine::Transform* parent, engine::Vec2 size, const std::string& title,
                                bool ownCanvas) {
    using engine::UIBuilder;
    engine::World::Batch batch;
    PopupParts parts;
    engine::GameObject* root;
    // Both branches leave root as the object that everything below is attached to: a canvas with
    // its own sorting order, or a rectangle stretched over its parent.
    if (ownCanvas) {
        auto* canvas = UIBuilder::CreateCanvas(name, kSortingOrder);
        root = canvas->gameObject();
        if (parent) root->transform()->SetParent(parent, false);
    } else {
        auto* rt = UIBuilder::CreateRect(name, parent);
        rt->Stretch();
        root = rt->gameObject();
    }
    // The backdrop catches the pointer, so the screen under an open popup cannot be pressed.
    UIBuilder::CreateBlocker("Dim", root->transform(), {0.02f, 0.03f, 0.06f, 0.6f});
    auto* frameImg = UIBuilder::CreateImage("Frame", root->transform(), engine::Color::White(), "ui/PopupFrame");
    parts.frame = frameImg->rectTransform();
    parts.frame->SetSize(size);
    auto* content = UIBuilder::CreateRect("Panel", parts.frame->transform());
    // The larger inset at the top leaves room for the title ribbon. The ribbon is 110 high and
    // centred 10 below the frame's top edge, so it reaches 65 into the frame, well clear of the
    // 130 kept free here.
    content->Stretch({40, 40}, {-40, -130});
    parts.content = content;
    auto* ribbon = UIBuilder::CreateImage("TitleBar", parts.frame->transform(), engine::Color::White(), "ui/PopupTitle");
    ribbon->rectTransform()
        ->SetAnchors({0.5f, 1}, {0.5f, 1})
        .SetPivot({0.5f, 0.5f})
        .SetSize({size.x * 0.7f, 110})
        .SetPosition({0, -10});
    // The ribbon and its text are decoration and take no part in pointer hits.
    ribbon->raycastTarget = false;
    parts.title =
        UIBuilder::CreateText("Title", ribbon->transform(), title, 54, engine::TextAnchor::MiddleCenter, engine::Color::White());
    parts.title->rectTransform()->Stretch({10, 6}, {-10, -6});
    parts.title->raycastTarget = false;

    auto* anim = root->AddComponent<engine::Animator>();
    // Unscaled time lets the popup open and close while the game is paused.
    anim->updateMode = engine::AnimatorUpdateMode::UnscaledTime;
    anim->LoadController(kController);
    parts.popup = root->AddComponent<AnimatorPopUpScript>();
    parts.popup->Panels = content->gameObject();
    // The popup is hidden only once it is fully assembled. The caller can then fill the content
    // panel before showing it.
    root->SetActive(false);
    return parts;
}

// The popup must outlive its closing animation, so the destruction is handed to the driver as a
// callback and runs directly only when there is no driver.
void PopupBuilder::HideAndDestroy(AnimatorPopUpScript* anim, engine::GameObject* popup) {
    WidgetKit::PlayUI("UI_Back");
    // The callback may run later, when something else has already destroyed the popup. The Ref
    // then yields null and nothing is destroyed twice.
    engine::Ref<engine::GameObject> self(popup);
    auto gone = [self] {
        if (auto* p = self.get()) engine::Destroy(p);
    };
    if (anim)
        anim->hide(gone);
    else
        gone();
}

}  // namespace game
