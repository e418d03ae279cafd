// The HUD's weapon and swing buttons.
#include "game/combat/weapons/PlayerButtonConnect.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "game/combat/weapons/PlayerWeaponPick.h"
#include "game/combat/weapons/WeaponPlayerCantro.h"
#include "game/fighters/hits/Defeat.h"

namespace game {

// Gates the two HUD buttons: each show or hide call sets a block flag together with the visual,
// and the click handlers test that flag before acting. The weapon button starts hidden until an
// offer shows it, while the swing button starts usable. A swing hides its button and runs a timer
// that brings it back.
void PlayerButtonConnect::Start() {
    HideButtonWeapon();
    ShowSkill();
}

void PlayerButtonConnect::ShowButtonWeapon() {
    bBlockWp = false;
    if (btnWp) btnWp->Active(true);
}
void PlayerButtonConnect::HideButtonWeapon() {
    bBlockWp = true;
    if (btnWp) btnWp->Active(false);
}
void PlayerButtonConnect::ShowSkill() {
    bBlockSkill = false;
    if (btnSkill) btnSkill->Active(true);
}
void PlayerButtonConnect::HideSkill() {
    bBlockSkill = true;
    if (btnSkill) btnSkill->Active(false);
}

void PlayerButtonConnect::ClickWeapon() {
    if (bBlockWp || FightEnded()) return;
    if (auto* pick = PlayerWeaponPick::Instance.get()) {
        pick->Pick();
        // Ends the offer only; the drag that Pick() started keeps running until the weapon is
        // gripped or gone.
        pick->Hide();
    }
    HideButtonWeapon();
}

void PlayerButtonConnect::ClickAttackWeapon() {
    if (bBlockSkill || FightEnded()) return;
    HideSkill();
    if (auto* swing = WeaponPlayerCantro::Instance.get()) swing->Attack();
    StartCoroutine(countDown());
}

engine::Routine PlayerButtonConnect::countDown() {
    float timer = durationResetSkill;
    while (timer > 0) {
        co_await engine::NextFrame{};
        timer -= engine::Time::deltaTime;
        // With a duration of 4, one second in gives 3 / 4 = 0.75; the clamp stops the last step
        // from going below zero.
        if (imgFill) imgFill->fillAmount = durationResetSkill > 0 ? std::max(0.f, timer) / durationResetSkill : 0;
    }
    co_await engine::NextFrame{};
    ShowSkill();
}

}  // namespace game
