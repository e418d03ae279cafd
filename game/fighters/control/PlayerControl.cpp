// The player's per-step steering.
#include "game/fighters/control/PlayerControl.h"

#include <spdlog/spdlog.h>

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/Joystick.h"
#include "game/fighters/body/ConfigBase.h"
#include "game/fighters/body/PlayerLogic.h"
#include "game/fighters/body/StatusKv.h"
#include "game/fighters/health/PlayerShieldContact.h"
#include "game/fighters/seams/FightSeams.h"
#include "game/fighters/seams/HitHooks.h"
#include "game/fighters/stats/CharacterConfig.h"
#include "game/shell/core/TaskUtil.h"
#include "game/shell/saved/GameData.h"

namespace game {

// Turns the stick into Movement calls once per physics step: FixedUpdate passes Axes to Steer,
// which turns the body first and then sets its velocity. Awake makes the range casts and Start
// finds Movement, without which steering does nothing. Steer also refreshes bGround, which ends a
// jump in WaitGround, and the shared rotation flags. Start and UpSpeed feed the speed value to
// Movement, while Freeze and CheckToIdle suspend steering in different ways.
engine::Vec2 PlayerControl::Axes() {
    // The stick is looked up once per fight (kept with the fight's seams), or on every call outside one.
    auto* seams = FightSeams::Current();
    engine::Ref<engine::Joystick> found;
    engine::Ref<engine::Joystick>& stick = seams ? seams->joystick : found;
    if (!stick)
        if (auto* w = engine::World::Current()) stick = w->FindObjectOfType<engine::Joystick>();
    // An active stick wins even when centred, so scripted axes and keys count only while it is
    // missing or inactive.
    if (stick && stick->isActiveAndEnabled()) return stick->Direction();
    if (auto scripted = engine::Input::ScriptedAxes()) return *scripted;
    return engine::Input::KeyboardAxes();
}

void PlayerControl::Awake() {
    // The steering flags the arms read are shared by the whole process: a new hero starts from rest, not from
    // where the previous fight's hero left them.
    bRotationL = bRotationR = false;
    if (!GetComponent<PlayerShieldContact>()) gameObject()->AddComponent<PlayerShieldContact>();
    if (engine::Resources::HasTemplate("WeaponPlayer"))
        engine::Instantiate("WeaponPlayer", transform());
    else
        engine::Log::WarnOnce("player-weapon-trigger",
                              "PlayerControl: no \"WeaponPlayer\" template; the hero picks up no weapon");
    bToIdle = false;
    moveRange = gameObject()->AddComponent<Moverange>();
    statusKv = GetComponent<StatusKv>();
}

void PlayerControl::Start() {
    durationRotate = 0.5f;
    PlayerLogic::bAvailaible = true;
    movement = GetComponent<Movement>();
    if (!movement) spdlog::warn("PlayerControl: \"{}\" has no Movement; the hero cannot be steered", gameObject()->name);
    auto* config = GetComponent<CharacterConfig>();
    fValueSpeed = config ? config->format.SPD.Value : 0;
    // The registered callback can be called after this hero is gone; the Ref then turns it into a
    // no-op.
    engine::Ref<PlayerControl> self(this);
    HitHooks::CallRegisterUpSpeed([self](float percent) {
        if (self) self->UpSpeed(percent);
    });
    // The upgrade is added before the speed goes to Movement, so an SPD of 20 becomes 23, and
    // later buffs take their percentage of the raised value.
    if (GameData::GetBeforeUP(UPGRADE_TYPE::SPEED)) fValueSpeed += fValueSpeed * 0.15f;
    if (movement) movement->ChangeMoveSpeed(fValueSpeed * ConfigBase::speedMove);
}

void PlayerControl::UpSpeed(float percent) {
    fValueSpeed = speedBoosts_.Apply(fValueSpeed, percent);
    if (movement) movement->ChangeMoveSpeed(fValueSpeed * ConfigBase::speedMove);
}

void PlayerControl::Freeze() {
    if (movement) movement->enabled = false;
    enabled = false;
}

void PlayerControl::UnFreeze() {
    if (movement) movement->enabled = true;
    enabled = true;
}

void PlayerControl::Revival() {
    if (movement) movement->Revival();
    UnFreeze();
}

void PlayerControl::CheckToIdle() {
    if (bToIdle || !movement) return;
    // Set before the call, so that a callback run at once can still clear it, and a repeated
    // request is ignored while one is running.
    bToIdle = true;
    engine::Ref<PlayerControl> self(this);
    movement->UpdateRotateFast([self] {
        if (self) self->DoneToIdle();
    });
}

void PlayerControl::FixedUpdate() { Steer(Axes(), engine::Time::fixedDeltaTime); }

void PlayerControl::Steer(engine::Vec2 axes, float step) {
    if (bToIdle || !movement) return;
    float h = axes.x, v = axes.y;
    engine::Vec2 pos = transform()->Position();
    // The cast starts below the root, not at it: with a range of 2 it runs from 1 to 3 units under
    // the position.
    bGround = moveRange && moveRange->bCheckBot({pos.x, pos.y - 0.5f * rangeCheckBot}, {pos.x, pos.y - 1.5f * rangeCheckBot});
    bool centred = h == 0 && v == 0;

    // bRotating still holds the previous step's state here, so the first step of a push
    // self-rights and the turn toward the stick begins one step later. On the floor the body
    // self-rights 1.5 times as fast, pushed or not.
    if (!bRotating)
        movement->UpdateRotate(bGround ? step * 1.5f : step);
    else if (bGround)
        movement->UpdateRotate(step * 1.5f);
    else if (!centred)
        movement->RotateAngle(std::atan2(v, h) * engine::kRad2Deg - 90, step);

    if (centred) {
        // The velocity is cleared once, on release; later centred steps leave it to the physics.
        if (bMoving) {
            bMoving = bRotating = false;
            movement->ResetVelocity();
        }
        bRotationL = bRotationR = false;
        return;
    }
    if (!bMoving) bMoving = bRotating = true;
    // Inside this dead zone the body turns but gets no new velocity, and the arm flags keep their
    // last values. One axis at 0.3 is enough to leave it.
    if (std::fabs(h) < 0.3f && std::fabs(v) < 0.3f) return;
    // Exactly one flag is set during a push; straight up or down (h = 0) counts as left.
    bRotationR = h > 0;
    bRotationL = !bRotationR;
    if (v > 0) {
        // With a range of 2 the cast covers 0.5 to 2.5 units above the root. A hit skips the move
        // for this step, sideways part included.
        if (moveRange && moveRange->bCheckTop({pos.x, pos.y + 0.25f * rangeCheckTop}, {pos.x, pos.y + 1.25f * rangeCheckTop}))
            return;
        movement->Move({h, v});
    } else {
        // On the floor the downward part is dropped, so the hero slides along it instead of
        // pressing into it.
        movement->Move({h, bGround ? 0.f : v});
    }
}

void PlayerControl::Rotate(float h1) {
    if (!movement) return;
    // A zero input arms the next push by refilling the timer, which starts at 0 and is refilled
    // nowhere else.
    if (h1 == 0) {
        smoothness = 0;
        timer = durationRotate;
        return;
    }
    if ((h1 > 0 && toLeft) || (h1 < 0 && !toLeft)) {
        toLeft = !toLeft;
        smoothness = 0;
        movement->ResetAngularVelocity();
    }
    if (smoothness < 1) smoothness += 0.1f;
    // Counted per call, not by elapsed time: a length of 0.5 lasts about 50 calls, and the ramp
    // above reaches full torque after about 10.
    timer -= 0.01f;
    if (timer > 0) movement->Rotate(toLeft ? smoothness : -smoothness);
}

void PlayerControl::Jump(engine::Vec2 v) {
    if (!movement) return;
    // The standing legs (0 left, 1 right) are noted now, because _Jump uses the list only when
    // Movement calls back.
    indexsJump.clear();
    if (statusKv && statusKv->bLegCheckL) indexsJump.push_back(0);
    if (statusKv && statusKv->bLegCheckR) indexsJump.push_back(1);
    engine::Ref<PlayerControl> self(this);
    movement->StanbyJump(v, 2, [self](engine::Vec2 d) {
        if (self) self->_Jump(d);
    });
    movement->ResetJump(true);
    bJump = true;
}

void PlayerControl::_Jump(engine::Vec2 v) {
    if (!movement) return;
    // Old velocity is dropped first, so that the jump does not depend on how the hero was moving.
    movement->ResetVelocity();
    movement->AddForce(v * forceJump, indexsJump);
    engine::Ref<PlayerControl> self(this);
    // The wait for the floor starts a little later, since bGround may still be true from before
    // the take-off.
    TaskUtil::ScheduleWithTimeScale(
        this,
        [self] {
            if (self) self->OnJump();
        },
        0.25f);
}

void PlayerControl::OnJump() {
    if (movement) movement->ResetJump(false);
    StartCoroutine(WaitGround());
}

// Looks at bGround once per frame; only Steer refreshes it, so the wait goes on while steering is
// paused.
engine::Routine PlayerControl::WaitGround() {
    while (!bGround) co_await engine::NextFrame{};
    bJump = false;
}

}  // namespace game
