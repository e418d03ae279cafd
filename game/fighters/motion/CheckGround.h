// One side ground trigger under a fighter's root: reports overlaps with "Ground" to the root's GroundConnecter.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/fighters/motion/GroundConnecter.h"

namespace engine {
class Collider2D;
}

namespace game {

enum class DIRECTION { None = 0, Up = 1, Down = 2, Left = 3, Right = 4 };

class CheckGround : public engine::Behaviour {
public:
    /// Which side this trigger is; only Left is told apart, any other value is the right side.
    DIRECTION direction = DIRECTION::None;
    bool isGround = false;
    engine::Ref<GroundConnecter> groundConnecter;

    /// The left trigger adds the root's GroundConnecter.
    void Awake() override;
    /// A trigger without a connecter takes the root's.
    void Start() override;
    void OnTriggerStay2D(engine::Collider2D* other) override;
    void OnTriggerExit2D(engine::Collider2D* other) override;

private:
    engine::GameObject* Root() const;
    void Set(bool b);
};

}  // namespace game
