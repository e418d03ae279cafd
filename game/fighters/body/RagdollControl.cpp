// Knock-back gate and stun of a fighter's root.
#include "game/fighters/body/RagdollControl.h"

#include "engine/core/GameObject.h"
#include "game/fighters/body/ConfigBase.h"
#include "game/fighters/body/RgContainer.h"
#include "game/fighters/body/StatusKv.h"
#include "game/fighters/seams/FighterFx.h"
#include "game/fighters/stats/CharacterConfig.h"
#include "game/shell/core/TaskUtil.h"

namespace game {

// Turns hits into a push on the root and a short stun. OnHit runs two independent gates:
// countForce admits one push until the scheduled ResetForce, and bHit admits one stun until the
// Recover coroutine ends. Start must have run before hits can stun, since it finds the motion
// component and sets bCanStun.
void RagdollControl::Awake() {
    tBodyT = transform();
    if (!rg2d) rg2d = GetComponent<engine::Rigidbody2D>();
}

void RagdollControl::Start() {
    movement = InterfaceRef<IFighterMotion>::Find(gameObject());
    rgContainer = GetComponent<RgContainer>();
    FighterFx::AddCameraTarget(tBodyT.get());
    auto* status = GetComponent<StatusKv>();
    delayOnhit = status && status->classChar == ClassChar::Player ? 0.25f : 1.f;
    bCanStun = true;
}

void RagdollControl::OnHit(engine::Vec2 direction, bool realHit) {
    // Later hits in the window only raise the count; they neither push nor prolong it.
    if (++countForce == 1) {
        if (rgContainer) rgContainer->ResetVelocity();
        if (rg2d) rg2d->AddForce(direction * (realHit ? ConfigBase::forceOnHit : ConfigBase::forceClash));
        TaskUtil::ScheduleWithTimeScale(
            this, [this] { ResetForce(); }, 0.1f);
    }
    // A hit during a stun does not lengthen it.
    if (bHit) return;
    if (bCanStun && movement) movement->SetStun(true);
    bHit = true;
    // A clash stuns the player for 0.125 s and an enemy for 0.5 s.
    StartCoroutine(Recover(realHit ? delayOnhit : delayOnhit * 0.5f));
}

engine::Routine RagdollControl::Recover(float seconds) {
    co_await engine::WaitForSeconds{seconds};
    bHit = false;
    if (bCanStun && movement) movement->SetStun(false);
}

void RagdollControl::RemoveTarget() { FighterFx::ClearCameraTarget(tBodyT.get()); }

CharacterID RagdollControl::GetCharacterID() const {
    auto* config = GetComponent<CharacterConfig>();
    return config ? config->characterID : CharacterID::None;
}

}  // namespace game
