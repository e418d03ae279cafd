// The focus and select lights of the hero cards. A light hides itself when created and stays hidden: Play
// and Stop are left empty on purpose, so the cards show no light.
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
    /// The light plays (never set: the lights stay off).
    bool bOn = false;
    /// The image's colour when created.
    engine::Color temp = engine::Color::White();

    /// Takes the fader and the image's colour, then hides its own object.
    void Awake() override;
    /// Does nothing (the lights stay off).
    void Play(engine::Transform* t);
    /// Does nothing.
    void Stop();

    void OnDisable() override;
    void OnApplicationPause(bool paused) override;
};

/// The pair of lights of a hero card screen.
class EffectFocus_Select : public engine::Behaviour {
public:
    /// The focus and the select light.
    engine::Ref<LightFade> lightFocus;
    engine::Ref<LightFade> lightSelect;
    /// Asks the focus light to play on `t` (no visible effect: the lights stay off).
    void Focus(engine::Transform* t);
    /// Asks the select light to play on `t` (no visible effect).
    void Select(engine::Transform* t);
    /// Asks the focus light to stop.
    void StopFocus();
    /// Asks the select light to stop.
    void StopSelect();
};

}  // namespace game
