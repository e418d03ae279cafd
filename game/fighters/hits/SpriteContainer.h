// The critical overlay sprites of a defending limb (template data).
#pragma once
#include <array>
#include <memory>

#include "engine/core/Component.h"
#include "engine/render/Sprite.h"

namespace game {

class SpriteContainer : public engine::Behaviour {
public:
    /// Two overlay sprites; empty places until the template fills them.
    std::array<std::shared_ptr<engine::Sprite>, 2> sprsCritical{};

    /// Hands itself to the limb's CacheDefence when that has none yet.
    void Awake() override;
};

}  // namespace game
