/*
 * Shows a full-screen K.O. text that removes itself. The template builder makes a stretched root
 * carrying UIKO, with the text as its child; Start then schedules the destruction of that root kUp
 * seconds later, which takes the text with it.
 */
#include "game/fight/results/UIKO.h"

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIBuilder.h"
#include "game/shell/core/TaskUtil.h"
#include "game/shell/uikit/AnimatorPopUpScript.h"

namespace game {

void UIKO::Start() {
    engine::Ref<engine::GameObject> self(gameObject());
    TaskUtil::Schedule(
        this,
        [self] {
            // The banner may be gone before the delay ends, so the Ref is tested.
            if (self) engine::Destroy(self.get());
        },
        kUp);
}

void UIKO::RegisterTemplate() {
    engine::Resources::RegisterTemplate(kTemplate, [] {
        engine::World::Batch batch;
        auto* root = engine::UIBuilder::CreateRect("UIK.O", nullptr);
        root->Stretch();
        root->gameObject()->AddComponent<UIKO>();
        auto* t = engine::UIBuilder::CreateText("Text", root->transform(), "K.O.", 240, engine::TextAnchor::MiddleCenter,
                                                engine::Color{0.95f, 0.2f, 0.15f, 1});
        t->rectTransform()->SetSize({1000, 320});
        t->raycastTarget = false;
        return root->gameObject();
    });
}

}  // namespace game
