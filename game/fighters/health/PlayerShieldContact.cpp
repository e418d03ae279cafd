// The player's shield: registration with the buff hub, the visual and the timed run.
#include <spdlog/spdlog.h>
#include "game/fighters/health/PlayerShieldContact.h"

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "game/fighters/health/PlayerShield.h"
#include "game/fighters/seams/FightHooks.h"
#include "game/shell/core/BadLogic.h"

namespace game {

// Runs one timed shield at a time. Start registers ActiveShield with FightHooks, and ActiveShield
// raises the shared BadLogic::bShield flag, which BodyHit reads to zero the player's damage. Run
// waits out the duration, then lowers the flag and reports through CallResetShield.
void PlayerShieldContact::Start() {
    tBody = transform()->ChildCount() > 0 ? transform()->GetChild(0) : transform();
    bActive = false;
    engine::Ref<PlayerShieldContact> self(this);
    FightHooks::CallRegisterActiveShield([self](float duration) {
        if (self) self->ActiveShield(duration);
    });
    BadLogic::bShield = false;
    CreateShield();
}

void PlayerShieldContact::CreateShield() {
    pShield = nullptr;
    engine::GameObject* go = engine::Instantiate(path, transform());
    if (!go) return;  // logged by Instantiate; the shield still works, unseen
    go->transform()->SetLocalPosition(tBody ? tBody->LocalPosition() : engine::Vec2{});
    pShield = go->GetComponent<PlayerShield>();
    if (!pShield) spdlog::warn("PlayerShieldContact: template \"{}\" has no PlayerShield", path);
    if (pShield) pShield->Setup();
}

void PlayerShieldContact::ActiveShield(float duration) {
    // A request during a running shield is dropped, so its duration is not added.
    if (bActive) return;
    // Tries again if the visual could not be made earlier; the shield runs either way.
    if (!pShield) CreateShield();
    BadLogic::bShield = true;
    bActive = true;
    if (pShield) pShield->ActiveShield(true);
    StartCoroutine(Run(duration));
}

engine::Routine PlayerShieldContact::Run(float duration) {
    co_await engine::WaitForSeconds{duration};
    // This and bShield are cleared before CallResetShield, so a shield started from within that
    // call is accepted and keeps its flag.
    bActive = false;
    if (pShield) pShield->Disable();
    BadLogic::bShield = false;
    FightHooks::CallResetShield();
}

}  // namespace game
