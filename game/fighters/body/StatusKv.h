// A fighter's state flags on its root: down, being hit, defeated, legs on the ground, side, drawing layer.
#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/shell/core/GameTypes.h"

namespace game {

class StatusKv final : public engine::Behaviour {
public:
    /// The fighter is down (posture gravity falls).
    bool bDown = false;
    /// One of the fighter's limbs plays its hit flash; the fighter takes no limb hit meanwhile.
    bool bHiting = false;
    /// The fighter is defeated.
    bool bOver = false;
    /// The left / right lower leg touches the ground.
    bool bLegCheckL = false;
    bool bLegCheckR = false;
    /// The fighter's side (template).
    ClassChar classChar = ClassChar::None;
    /// Sorting layer of the fighter's main sprites.
    std::string _layerGraphics = "p1";

    /// An enemy takes its drawing layer from the fight scene's router; every fighter joins the list below.
    void Awake() override;

    /// The fighters that are awake and not destroyed, in the order they woke (inactive ones included:
    /// callers check activeInHierarchy). Spares a scan of every object for whoever looks for fighters.
    static std::vector<StatusKv*> Fighters();

private:
    static inline std::vector<engine::Ref<StatusKv>> awake_;
};

}  // namespace game
