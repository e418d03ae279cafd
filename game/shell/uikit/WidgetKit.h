// Small builders the screens share when they lay themselves out in code: a label and a framed button.
#pragma once
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include <string>

#include "engine/core/Math.h"
#include "engine/render/TextAlignment.h"

namespace engine {
class Transform;
class Text;
}  // namespace engine

namespace game {

class UIButton;

struct WidgetKit {
    /// A text that does not catch the pointer, `box` canvas units large at `pos`.
    static engine::Text* Label(const std::string& name, engine::Transform* parent, const std::string& text, int size,
                               engine::Vec2 pos, engine::Vec2 box, engine::Color color,
                               engine::TextAnchor align = engine::TextAnchor::MiddleCenter);
    /// A button drawn with `sprite` and a white label, with its hidden "block" overlay and a UIButton wrapper.
    static UIButton* Button(const std::string& name, engine::Transform* parent, const std::string& label,
                            const std::string& sprite, engine::Vec2 pos, engine::Vec2 size, int fontSize = 46);
    /// Sets the text of a label that may be gone.
    static void SetText(const engine::Ref<engine::Text>& label, const std::string& text);
    /// Shows or hides an object that may be gone.
    static void SetActive(const engine::Ref<engine::GameObject>& go, bool on);
    /// Plays a UI sound by name ("UI_Popup_Open", "UI_Back") when the UI sound player exists.
    static void PlayUI(const char* sound);
};

}  // namespace game
