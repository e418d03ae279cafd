// The enemy AI's decision loop, its tiers, recoveries and weapon fetches.
#include "game/fighters/ai/AIMovement.h"

#include <spdlog/spdlog.h>

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "game/fighters/ai/TriggerObject.h"
#include "game/fighters/body/PlayerLogic.h"
#include "game/fighters/health/HealthScript.h"
#include "game/fighters/seams/FightHooks.h"
#include "game/fighters/seams/FightRouter.h"
#include "game/shell/core/BadLogic.h"
#include "game/shell/core/TaskUtil.h"

namespace game {

namespace {

// Steers an enemy fighter from a row of tuning values. Start picks the row, finds the hero and
// waits for the fight to open; Update then chases the hero and follows the sweep object's
// direction. Hits start a new sweep and lost health can switch the row. A weapon ping swaps the
// target for the weapon and hands movement to a coroutine, and Update stands still while the
// warm-up, ping or pick flag is set.
float AngleOf(engine::Vec2 v) { return std::atan2(v.y, v.x) * engine::kRad2Deg; }

engine::Vec2 Limit(int id) {
    auto* router = FightRouter::Get();
    return router ? router->GetLimit(id) : engine::Vec2{};
}

}  // namespace

MODE AIMovement::StartMode() {
    // These two modes start on the Normal row whatever mode the level hook would give.
    if (BadLogic::bSurvival || BadLogic::bTryLevel) return MODE::Normal;
    return FightHooks::CallLevelMode();
}

void AIMovement::Start() {
    range = 8;
    engine::Ref<AIMovement> self(this);
    if (auto* health = GetComponent<HealthScript>())
        health->RegisterChangeHealth([self](float ratio) {
            if (self) self->OnHit(ratio);
        });
    bRateds = {};
    if (auto tier = AIContainer::TierOf(StartMode())) {
        countAI = *tier;
        // Marking the starting tier keeps OnHit from applying the same row again. The fallback
        // below uses row 0 without a mark.
        bRateds[size_t(*tier)] = true;
    } else {
        countAI = 0;
    }
    config = AIContainer::rows[size_t(countAI)];
    CreateAI();
    RefreshData();
    bWarmUp = true;
    movement = GetComponent<Movement>();
    StartCoroutine(GetPlayer());
    StartCoroutine(CheckReady());
    FightHooks::CallSetAssistTarget(transform());
    auto* avoid = GetComponent<TriggerObject>();
    if (!avoid) avoid = gameObject()->AddComponent<TriggerObject>();
    avoid->Setup(this, movement.get());
}

void AIMovement::CreateAI() {
    auto* go = engine::Instantiate(AInguvkl::kPath, nullptr, engine::Vec2{});
    ainguvkl = go ? go->GetComponent<AInguvkl>() : nullptr;
}

void AIMovement::RefreshData() {
    delayMove = config[0];
    attackHead = config[1];
    if (config[2] == 1) {
        // This runs again at each row change, so the flag keeps the listener from being requested
        // twice.
        if (!wantsPings_) {
            wantsPings_ = true;
            Listen(true);
        }
    } else if (AIPickWPMan) {
        AIPickWPMan->enabled = false;
    }
    rangX = config[3];
}

void AIMovement::Listen(bool on) {
    // OnEnable can come before Start has read a row; wantsPings_ is then false and nothing is
    // registered. A token already held blocks a second registration.
    if (on && !pingToken_ && wantsPings_) {
        engine::Ref<AIMovement> self(this);
        pingToken_ = Marlok::EventDispatcher::Instance()->RegisterListener(EventID::PingWeapon, [self](const EventParam& p) {
            if (self) self->PingWeapon(p.Transform());
        });
    } else if (!on && pingToken_) {
        if (auto* hub = Marlok::EventDispatcher::Existing()) hub->RemoveListener(EventID::PingWeapon, pingToken_);
        pingToken_ = 0;
    }
}

// Trap avoidance switches the AI off and on: the ping listener goes and comes back with it.
void AIMovement::OnEnable() { Listen(true); }
void AIMovement::OnDisable() { Listen(false); }
void AIMovement::OnDestroy() {
    Listen(false);
    // The sweep object stands at the scene root; it goes with the AI it steers.
    if (auto* sweep = ainguvkl.get()) engine::Destroy(sweep->gameObject());
}

engine::Routine AIMovement::GetPlayer() {
    // Only the hero is kept as the one to come back to: a weapon fetch that starts before the hero is found
    // must not be taken for it.
    for (;;) {
        if (auto* go = engine::GameObject::FindWithTag("Player")) {
            tCachePlayer = go->transform();
            if (!bPing) player = tCachePlayer;
            co_return;
        }
        co_await engine::NextFrame{};
    }
}

engine::Routine AIMovement::CheckReady() {
    for (;;) {
        if (BadLogic::bReady) {
            bWarmUp = false;
            co_return;
        }
        if (!bPing && !bPickWeapon && movement) movement->UpdateRotate(engine::Time::fixedDeltaTime);
        co_await engine::NextFrame{};
    }
}

void AIMovement::Update() {
    if (bWarmUp || bPickWeapon || bPing) return;
    if (PlayerLogic::bAvailaible && !toIdle) {
        MoveTarget(false);
        // Clearing bRotate lets MoveRotate start one new sweep in this same frame, and toIdle
        // stops the chase from the next frame on. RotateDone ends the pause; without a sweep
        // object, Reset does so after delayMove seconds, 4 on the Normal row.
        if (bHited) {
            engine::Ref<AIMovement> self(this);
            TaskUtil::Schedule(
                this,
                [self] {
                    if (self) self->Reset();
                },
                delayMove);
            toIdle = true;
            bRotate = false;
            bHited = false;
        }
        MoveRotate();
        // The sweep has set the angle for this frame, so the ordinary turning is left out.
        if (bRotating) return;
    }
    if (movement) movement->UpdateRotate(engine::Time::fixedDeltaTime);
}

void AIMovement::MoveTarget(bool bAngle) {
    if (!player || !tCenter || !movement) return;
    engine::Vec2 T = player->Position() + engine::Vec2{0, attackHead};
    engine::Vec2 C = tCenter->Position();
    float dy = T.y - C.y;
    // The aim point is well above this fighter's centre, so instead of going straight at it the
    // fighter picks a point to one side.
    bDown = dy >= 2 && dy <= rangeY;
    if (bDown) {
        float dx = player->Position().x - C.x;
        if (std::fabs(dx) > rangX) {
            bLeft = bRight = false;
        } else {
            bLeft = dx >= 0;
            bRight = dx < 0;
        }
        if (bLeft) {
            engine::Vec2 L = Limit(0);
            // Far from the limit the goal is 3 inside it, otherwise 5 beyond the aim point. With
            // the limit at x -10 and equal heights, an aim x of 4 is 14 away and becomes -7; an
            // aim x of -5 is 5 away and becomes 0.
            T.x = engine::Vec2::Distance(L, T) >= 8 ? L.x + 3 : T.x + 5;
        }
        if (bRight) {
            engine::Vec2 L = Limit(1);
            T.x = engine::Vec2::Distance(L, T) >= 8 ? L.x - 3 : T.x - 5;
        }
        engine::Vec2 v = (T - C).Normalized();
        // The direction is reversed, so the fighter turns away from the goal: straight up gives
        // -90 - 90 = -180, where the usual aim below gives 0.
        float a = AngleOf(v * -1) - 90;
        if (countAI <= 1)
            movement->RotateAngle(a);
        else
            movement->AddAngle(a * 5);
        // Keeps the ordinary aim below from replacing the angle just set.
        bAngle = false;
    }
    engine::Vec2 D = (T - tCenter->Position()).Normalized();
    if (bAngle) movement->RotateAngle(AngleOf(D) - 90);
    movement->_Move(D);
}

void AIMovement::MoveRotate() {
    if (!ainguvkl || !movement) return;
    bRotating = true;
    if (!bRotate) {
        engine::Ref<AIMovement> self(this);
        ainguvkl->RotateLeft([self] {
            if (self) self->RotateDone();
        });
        bRotate = true;
    }
    movement->RotateAngle(AngleOf(ainguvkl->joyPos) - 90);
}

void AIMovement::RotateDone() {
    toIdle = false;
    bRotating = false;
}

void AIMovement::Reset() {
    // A sweep still under way is left to RotateDone.
    if (!bRotating) toIdle = false;
}

void AIMovement::OnHit(float ob) {
    float lost = 1 - ob;
    rateHP = lost;
    if (++countHit >= maxHit) {
        bHited = true;
        countHit = 0;
    }
    if (countAI > 2) return;
    // From Normal, a health ratio of 0.5 switches to row 1 and a later 0.3 to row 2. The marks let
    // each row be applied once, and one heavy hit can skip rows.
    auto tier = AIContainer::RageTier(lost);
    if (!tier || bRateds[size_t(*tier)]) return;
    bRateds[size_t(*tier)] = true;
    countAI = *tier;
    config = AIContainer::rows[size_t(*tier)];
    RefreshData();
}

void AIMovement::PingWeapon(engine::Transform* t) {
    if (bPing || bPickWeapon) return;
    if (!t) {
        spdlog::warn("{}: a weapon ping without a weapon; ignored", gameObject()->name);
        return;
    }
    if (!AIPickWPMan) {
        spdlog::info("{}: no hand can hold a weapon; the ping is ignored", gameObject()->name);
        return;
    }
    if (!AIPickWPMan->CheckAI()) return;
    ++countWpUser;
    // The first two accepted pings walk for a fixed time; from the third on, the walk ends by
    // distance. Refused pings are not counted.
    bOnlyPick = countWpUser < 3;
    bPing = true;
    AIPickWPMan->GoPickNow(t);
    // MoveTarget follows player, so pointing it at the weapon redirects the walk; tCachePlayer
    // keeps the hero for afterwards.
    player = t;
    spdlog::info("{} PingWeapon +", gameObject()->name);
    moveToPosWeapon_ = StartCoroutine(MoveToPosWeapon());
}

engine::Routine AIMovement::MoveToPosWeapon() {
    float timer = 0;
    for (;;) {
        MoveTarget(true);
        timer += engine::Time::deltaTime;
        // Arrival is judged before the yield and acted on after it, so the fetch lasts one frame
        // more. In the distance case a weapon that has vanished also ends the walk.
        bool arrived = bOnlyPick
                           ? timer >= kOnlyPickTime
                           : !player || !tCenter || engine::Vec2::Distance(player->Position(), tCenter->Position()) <= range;
        co_await engine::NextFrame{};
        if (arrived) break;
    }
    Done_PingWeapon();
}

void AIMovement::PickWeapon() {
    spdlog::info("{} PickWeapon?", gameObject()->name);
    bPickWeapon = true;
    if (bPing) {
        // A stopped coroutine does not reach its own closing call, so the ping is closed here.
        // bPickWeapon is already set, which keeps Update still once bPing clears.
        StopCoroutine(moveToPosWeapon_);
        Done_PingWeapon();
    }
    engine::Ref<AIMovement> self(this);
    if (movement)
        movement->UpdateRotateFast([self] {
            if (self) self->PickDone();
        });
    else
        PickDone();
}

void AIMovement::PickDone() {
    bPickWeapon = false;
    if (bOnlyPick) {
        bOnlyPick = false;
        if (moveToPosWeapon_.IsRunning()) {
            StopCoroutine(moveToPosWeapon_);
            Done_PingWeapon();
        }
    }
}

void AIMovement::Done_PingWeapon() {
    bPing = false;
    // If the hero has not been found yet this is null, and MoveTarget does nothing until GetPlayer
    // fills it in.
    player = tCachePlayer;
    if (AIPickWPMan) AIPickWPMan->PickDone();
}

void AIMovement::RegisterAIPickWeapon(AIPickWeapon* AI) {
    if (!AI) return;
    // The manager is made with the first pick registered; until then PingWeapon ignores pings.
    if (!AIPickWPMan) {
        AIPickWPMan = GetComponent<AIPickWeaponManager>();
        if (!AIPickWPMan) AIPickWPMan = gameObject()->AddComponent<AIPickWeaponManager>();
    }
    AIPickWPMan->AddAI(AI);
}

}  // namespace game
