// The fight HUD's two weapon buttons: the weapon button (shown while a weapon is on offer) and the arm swing
// button with its cool-down fill.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"

namespace game {

/// A HUD button whose child `active` is shown while the button is usable.
class ButtonSkill : public engine::Behaviour {
public:
    engine::Ref<engine::Transform> active;
    void Active(bool show) {
        if (active) active->gameObject()->SetActive(show);
    }
};

class PlayerButtonConnect : public engine::Behaviour {
public:
    engine::Ref<ButtonSkill> btnWp, btnSkill;
    bool bBlockWp = true;
    bool bBlockSkill = true;
    engine::Ref<engine::Image> imgFill;
    /// Cool-down of the swing button, seconds of game time.
    float durationResetSkill = 4;

    void ClickWeapon();
    void ClickAttackWeapon();
    void ShowButtonWeapon();
    void HideButtonWeapon();
    void ShowSkill();
    void HideSkill();

    void Start() override;

private:
    engine::Routine countDown();
};

}  // namespace game
