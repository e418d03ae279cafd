// A button wrapper used by every screen: runs the one registered callback on each click, and can be blocked
// behind its "block" overlay child (no input, overlay shown, pulse stopped).
#pragma once
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "game/shell/uikit/X2Anim.h"

namespace game {

class UIButton : public engine::Behaviour {
public:
    /// The engine button on the same object.
    engine::Ref<engine::Button> btn;
    /// The click callback; none until Register.
    std::function<void()> cb;
    /// The child named "block", shown while the button is blocked; may be absent.
    engine::Ref<engine::GameObject> block;
    /// The button's pulse on the same object; may be absent.
    engine::Ref<X2Anim> x2Anim;

    /// Sets the click callback (replacing the last one), switches the button's colour transition off, finds the
    /// "block" child (and hides it) and the pulse.
    void Register(std::function<void()> callback);
    /// true: the button ignores the pointer, the "block" child shows and the pulse stops; false: the reverse.
    void Block(bool b);
    /// Runs the callback when one is set.
    void Click();

    /// Takes (or adds) the engine button, the pulse and the "block" child, and listens to the button's clicks.
    void Start() override;
    void OnDestroy() override;

private:
    void Validate();
    int listener_ = 0;
    engine::Ref<engine::Button> listening_;
};

}  // namespace game
