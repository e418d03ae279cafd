// One reward toast: a short text with an icon ("+ 500" beside a coin) that travels up (a gain) or down (a
// loss) from its resting place in real time, fades out and hides. Asked again while it shows, it starts over.
#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/shell/uikit/Fader.h"
#include "game/shell/uikit/Mover.h"

namespace game {

class ToastScript : public engine::Behaviour {
public:
    /// The amount's text and the kind's icon.
    engine::Ref<engine::Text> textValue;
    engine::Ref<engine::Image> imgPreview;
    /// Added to its own object by Setup.
    engine::Ref<Mover> mover;
    engine::Ref<Fader> fader;
    /// The resting local position (canvas units), taken by Setup.
    engine::Vec2 originalocalPos{};
    /// Colour of both the icon and the text; only its alpha is animated.
    engine::Color colorOriginal = engine::Color::White();

    /// Records the resting position and adds the Mover and Fader.
    void Setup();
    /// Restarts the toast with `text`, moving it `yPos` units (negative: down) at `speed` units per real second,
    /// then fading it from alpha 255 to 9 over 0.5 s of real time; then it hides and returns to rest.
    void Show(const std::string& text, float speed, float yPos);

    /// Seconds of real time of the fade after arrival.
    static constexpr float kFade = 0.5f;

private:
    void SetAlpha(uint8_t a);
};

}  // namespace game
