// A lower leg's ground contact (LegL id 0, LegR id 1), written into the root's StatusKv; also the leg's jump push.
#pragma once
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace game {

class StatusKv;

class LegCheckGround : public engine::Behaviour {
public:
    /// 0 for LegL, 1 for LegR.
    int ID = 0;
    bool bGround = false;
    engine::Ref<StatusKv> statusKv;

    /// ID = index; `callback` becomes jump action `index` of the root's Movement; finds the root's StatusKv.
    void Setup(std::function<void(engine::Vec2)> callback, int index);
    /// Writes `b` into the leg's StatusKv flag.
    void Ground(bool b);

    void OnCollisionStay2D(const engine::Collision2D& c) override;
    void OnCollisionExit2D(const engine::Collision2D& c) override;
};

}  // namespace game
