// Shared screen builders.
#include "game/shell/uikit/WidgetKit.h"

#include "game/shell/audio/AudioUIManager.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIBuilder.h"
#include "game/shell/uikit/UIButton.h"

namespace game {
using engine::UIBuilder;

engine::Text* WidgetKit::Label(const std::string& name, engine::Transform* parent, const std::string& text, int size,
                               engine::Vec2 pos, engine::Vec2 box, engine::Color color, engine::TextAnchor align) {
    auto* t = UIBuilder::CreateText(name, parent, text, size, align, color);
    t->rectTransform()->SetSize(box).SetPosition(pos);
    // With raycasting off, a label laid over a button lets the pointer through to it.
    t->raycastTarget = false;
    return t;
}

UIButton* WidgetKit::Button(const std::string& name, engine::Transform* parent, const std::string& label,
                            const std::string& sprite, engine::Vec2 pos, engine::Vec2 size, int fontSize) {
    auto* b = UIBuilder::CreateButton(name, parent, label);
    b->GetComponent<engine::Image>()->SetSprite(sprite);
    engine::RectTransform::Of(b)->SetSize(size).SetPosition(pos);
    // The builder's label is found by its child name "Text". If there is no such child, or it has
    // no Text component, colour and font size are skipped and the button is still returned.
    if (auto* t = b->transform()->Find("Text"))
        if (auto* text = t->gameObject()->GetComponent<engine::Text>()) {
            text->color = engine::Color::White();
            text->fontSize = fontSize;
        }
    // The overlay takes the button's own sprite and is stretched over it, so the 70 % opaque dark
    // tint follows the same artwork. It starts inactive, so the button looks enabled at first.
    auto* block = UIBuilder::CreateImage("block", b->transform(), {0.25f, 0.25f, 0.28f, 0.7f}, sprite);
    block->rectTransform()->Stretch();
    block->gameObject()->SetActive(false);
    // The wrapper goes on last, when the label and the "block" child are already in place.
    return b->gameObject()->AddComponent<UIButton>();
}

void WidgetKit::SetText(const engine::Ref<engine::Text>& label, const std::string& text) {
    if (auto* t = label.get()) t->text = text;
}

void WidgetKit::SetActive(const engine::Ref<engine::GameObject>& go, bool on) {
    if (auto* g = go.get()) g->SetActive(on);
}

void WidgetKit::PlayUI(const char* sound) {
    // The player is looked up on each call; a sound asked for before it exists is dropped, not
    // queued.
    if (auto* ui = AudioUIManager::Instance()) ui->Play(sound);
}

}  // namespace game
