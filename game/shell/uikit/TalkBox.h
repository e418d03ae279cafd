// A bobbing speech box: moves from its place by (rangeX, rangeY) and back at fSpeed, forever, in real time;
// disabling stops it for good.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "game/shell/uikit/Mover.h"

namespace game {

class TalkBox : public engine::Behaviour {
public:
    /// Added to its own object when it starts.
    engine::Ref<Mover> mover;
    /// The far point's offset from rest, local units.
    float rangeX = 0, rangeY = 10;
    /// Local units per second of real time.
    float fSpeed = 20;
    /// Where it rests (taken when it starts).
    engine::Vec2 originalLocalPos{};

    void Start() override;
    void OnDisable() override;

private:
    void Out();
    void Back();
};

}  // namespace game
