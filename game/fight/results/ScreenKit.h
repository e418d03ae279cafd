// Small builders the fight's result screens share: a text label and a blockable button at a place.
#pragma once
#include <string>

#include "engine/core/Math.h"

namespace engine {
class Text;
class Transform;
}  // namespace engine

namespace game {

class UIButton;

struct ScreenKit {
    static engine::Text* Label(const std::string& name, engine::Transform* parent, const std::string& text, int size,
                               engine::Vec2 pos, engine::Vec2 box);
    static UIButton* Button(const std::string& name, engine::Transform* parent, const std::string& label,
                            const std::string& sprite, engine::Vec2 pos, engine::Vec2 box);
};

}  // namespace game
