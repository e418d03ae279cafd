// The small health bar drawn in the arena over a fighter: a fill scaled across by the health ratio, kept level
// whatever its holder does.
#pragma once
#include <array>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "game/fight/hud/HPBar.h"

namespace game {

class HPBarScript : public engine::Behaviour, public HPBar {
public:
    /// The fill, scaled across from its left end.
    engine::Ref<engine::Transform> tFill;

    /// Sets the fill's horizontal scale to `ratio`, keeping its other scale.
    void Change(float ratio) override;
    void Disable() override;
    /// This bar keeps no ratio to read back: always 0.
    float Ratio() const override { return 0; }
    /// After every other update: no world rotation.
    void LateUpdate() override;

    /// A bar of `width` x `height` world units under `holder`, its centre `offset` world units from the holder.
    static HPBarScript* Build(engine::Transform* holder, engine::Vec2 offset, float width = 1.6f, float height = 0.18f);

private:
    bool levelled_ = false;         // the turn below was set from the holder's axes below
    std::array<float, 4> axes_{};  // the holder's drawn axes (a, b, c, d of its matrix) then
    float turn_ = 0;               // the local turn set then
};

}  // namespace game
