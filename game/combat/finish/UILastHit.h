// The last-hit button panel: a button placed on the side away from the joystick and a countdown fill.
#pragma once
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace engine {
class Image;
}

namespace game {

class UILastHit : public engine::Behaviour {
public:
    static constexpr const char* kTemplate = "UI/UILastHit";

    /// What the button does.
    std::function<void()> ac;
    engine::Ref<engine::Transform> rectbtn;
    /// Its fill shows the countdown (1 full, 0 run out).
    engine::Ref<engine::Image> imgCooldown;
    /// The button's two places: 0 while the joystick is on the left, else 1.
    std::vector<engine::Ref<engine::Transform>> rectsPos;

    void Start() override;
    /// Places the button away from the joystick (on the left while `joyLeft`), stores `action` and shows it.
    void SetUp(std::function<void()> action, bool joyLeft);
    /// The button's press: hides it and runs the stored action.
    void LastHit();
    void Cooldown(float fill);
    void HideButtonLastHit();
    /// Brings the button in front of its siblings.
    void ShowButton();

    static void RegisterTemplate();
};

}  // namespace game
