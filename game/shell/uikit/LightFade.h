// The focus and select lights of the hero cards. A light hides itself when created; Play puts it behind a card
// and pulses it until Stop hides it again.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "game/shell/uikit/Fader.h"

namespace game {

class LightFade : public engine::Behaviour {
public:
    /// The light's image (the one on the same object when unset).
    engine::Ref<engine::Image> img;
    /// The Fader on the same object (added when missing).
    engine::Ref<Fader> fader;
    /// The light plays.
    bool bOn = false;
    /// The image's colour when created.
    engine::Color temp = engine::Color::White();

    /// Takes the fader and the image's colour, then hides its own object.
    void Awake() override;
    /// Real seconds of one half of the pulse (dark to full or back).
    static constexpr float kHalf = 1;
    /// Moves the light behind `t` (its first child, centred), shows it and starts the pulse: the alpha from 0 to
    /// the image's own and back, each half `kHalf` of real time, until Stop. A null `t` keeps the light where it is.
    void Play(engine::Transform* t);
    /// Stops the pulse and hides the light.
    void Stop();

    void OnDisable() override;
    void OnApplicationPause(bool paused) override;

private:
    void FadeHalf(bool in);
};

/// The pair of lights of a hero card screen.
class EffectFocus_Select : public engine::Behaviour {
public:
    /// The focus and the select light.
    engine::Ref<LightFade> lightFocus;
    engine::Ref<LightFade> lightSelect;
    /// Asks the focus light to play on `t` .
    void Focus(engine::Transform* t);
    /// Asks the select light to play on `t`.
    void Select(engine::Transform* t);
    /// Asks the focus light to stop.
    void StopFocus();
    /// Asks the select light to stop.
    void StopSelect();
};

}  // namespace game
