/*
 * Builds the widgets of the result screens on top of UIBuilder, so that labels and buttons share
 * one look. Each call creates the object under the given parent, sets its size and position, and
 * returns the component; a button's click handler is left for the caller to register.
 */
#include "game/fight/results/ScreenKit.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIBuilder.h"
#include "game/shell/uikit/AnimatorPopUpScript.h"
#include "game/shell/uikit/UIButton.h"

namespace game {

engine::Text* ScreenKit::Label(const std::string& name, engine::Transform* parent, const std::string& text, int size,
                               engine::Vec2 pos, engine::Vec2 box) {
    auto* t = engine::UIBuilder::CreateText(name, parent, text, size, engine::TextAnchor::MiddleCenter,
                                            engine::Color{0.22f, 0.17f, 0.12f, 1});
    t->rectTransform()->SetSize(box).SetPosition(pos);
    // A label laid over a button, such as the doubled amount on the win screen, lets the press
    // through.
    t->raycastTarget = false;
    t->supportRichText = true;
    return t;
}

UIButton* ScreenKit::Button(const std::string& name, engine::Transform* parent, const std::string& label,
                            const std::string& sprite, engine::Vec2 pos, engine::Vec2 box) {
    auto* b = engine::UIBuilder::CreateButton(name, parent, label);
    b->GetComponent<engine::Image>()->SetSprite(sprite);
    engine::RectTransform::Of(b)->SetSize(box).SetPosition(pos);
    if (auto* t = b->transform()->Find("Text"))
        if (auto* text = t->gameObject()->GetComponent<engine::Text>()) {
            text->color = engine::Color::White();
            text->fontSize = 42;
        }
    // A dark cover in the button's own picture, seven tenths opaque and hidden at first.
    auto* block = engine::UIBuilder::CreateImage("block", b->transform(), {0.25f, 0.25f, 0.28f, 0.7f}, sprite);
    block->rectTransform()->Stretch();
    block->gameObject()->SetActive(false);
    return b->gameObject()->AddComponent<UIButton>();
}

}  // namespace game
