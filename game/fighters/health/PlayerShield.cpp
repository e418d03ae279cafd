// The shield visual's grow and shrink.
#include "game/fighters/health/PlayerShield.h"

#include "engine/core/GameObject.h"

namespace game {

// Grows and shrinks the shield visual and switches its object on and off. Setup comes first, since
// it adds the Scaler that Active and Disable use.
void PlayerShield::Setup() {
    transform()->SetLocalScale({0, 0});
    _scaler = gameObject()->AddComponent<Scaler>();
}

void PlayerShield::ActiveShield(bool status) {
    if (status) {
        gameObject()->SetActive(true);
        Active();
    } else {
        Disable();
    }
}

void PlayerShield::Active() {
    // Starting again from 0 gives a full growth even after an interrupted shrink: 1 / 0.05 is 20
    // frames.
    transform()->SetLocalScale({0, 0});
    if (_scaler) _scaler->Scale(1, kGrowStep);
}

void PlayerShield::Disable() {
    engine::Ref<PlayerShield> self(this);
    auto hide = [self] {
        if (self) self->_Disable();
    };
    // An inactive object skips the tween and is hidden at once.
    if (_scaler && gameObject()->activeInHierarchy())
        _scaler->Scale(0, kShrinkStep, hide);
    else
        hide();
}

void PlayerShield::_Disable() { gameObject()->SetActive(false); }

}  // namespace game
