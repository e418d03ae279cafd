// The fight screen's two direction arrows: shown and turned toward the stick while it is pushed, hidden at rest.
#pragma once
#include <array>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace engine {
class Joystick;
}

namespace game {

class SyncJoystick : public engine::Behaviour {
public:
    /// The two arrow images (scene references).
    std::array<engine::Ref<engine::Transform>, 2> tRects;
    /// The arrows are shown.
    bool bActive = false;

    void LateUpdate() override;
    /// Puts the two arrows on the stick's ring, just outside its edge and hidden, and the component on the stick.
    static SyncJoystick* Build(engine::Joystick* stick);

private:
    bool turned_ = false;       // turn_ was worked out from turnedAxes_
    engine::Vec2 turnedAxes_;
    float turn_ = 0;            // the arrows' local turn for those axes
};

}  // namespace game
