// An enemy fighter's AI on its root: chases a point above the player (higher tiers aim at the head), passes
// under a player above it, sweeps its body through a turn, recovers after every second hit, escalates its
// difficulty tier as it loses health, and fetches weapons that lie in the arena.
#pragma once
#include <array>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "game/fighters/ai/AIContainer.h"
#include "game/fighters/ai/AIPickWeaponManager.h"
#include "game/fighters/ai/AInguvkl.h"
#include "game/fighters/body/FighterParts.h"
#include "game/fighters/motion/Movement.h"
#include "game/shell/core/EventDispatcher.h"

namespace game {

class AIMovement : public engine::Behaviour, public IEnemyAI {
public:
    /// The point chased now: the player's root, or a weapon while fetching.
    engine::Ref<engine::Transform> player;
    /// The player's root, kept while `player` points at a weapon.
    engine::Ref<engine::Transform> tCachePlayer;
    /// The body's reference point for distances and directions (the fighter template's "tCenter").
    engine::Ref<engine::Transform> tCenter;
    engine::Ref<Movement> movement;
    /// Arrival distance of a weapon fetch (world units).
    float range = 8;
    /// Recovering from hits: no chase.
    bool toIdle = false;
    bool bWarmUp = false;
    bool bRotate = false;
    bool bRotating = false;
    engine::Ref<AInguvkl> ainguvkl;
    /// Length of a recovery without a sweep (seconds of real time); height of the aimed point above the
    /// player's root (world units).
    float delayMove = 4, attackHead = 2;
    bool bPickWeapon = false;
    bool bHited = false;
    int countHit = 0, maxHit = 2;
    /// The fraction of health lost, as of the last hit.
    float rateHP = 0;
    /// The tier rows used so far.
    std::array<bool, AIContainer::kTiers> bRateds{};
    /// The current tier index 0..3.
    int countAI = 0;
    AIContainer::Row config = AIContainer::rows[0];
    /// How far above (world units) and to the side the player may be for the pass underneath.
    float rangeY = 10, rangX = 10;
    bool bDown = false, bLeft = false, bRight = false;
    bool bPing = false;
    int countWpUser = 0;
    bool bOnlyPick = false;
    engine::Ref<AIPickWeaponManager> AIPickWPMan;

    /// Seconds of game time a time-limited fetch walks.
    static constexpr float kOnlyPickTime = 2;

    /// The starting tier: Normal in survival and hero trials, else the campaign level's mode.
    static MODE StartMode();

    /// Health listener: `ob` is the health ratio 0..1 after a hit the fighter survives.
    void OnHit(float ob);
    void RefreshData();
    /// One pursuit step; `bAngle` turns the head toward the direction of travel.
    void MoveTarget(bool bAngle);
    void MoveRotate();
    void RotateDone();
    void Reset();
    /// Starts a weapon fetch toward `t`.
    void PingWeapon(engine::Transform* t);
    /// A hand has just gripped a weapon.
    void PickWeapon();
    void PickDone();
    void Done_PingWeapon();
    /// A hand's weapon trigger registers itself (adds the hand coordinator on first use).
    void RegisterAIPickWeapon(AIPickWeapon* AI);
    void CreateAI();
    /// The ping listener is registered now.
    bool ListensForWeapons() const { return pingToken_ != 0; }

    void Start() override;
    void Update() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    engine::Routine GetPlayer();
    engine::Routine CheckReady();
    engine::Routine MoveToPosWeapon();
    void Listen(bool on);
    /// The AI wants weapon pings (its row asks for them and it was told once).
    bool wantsPings_ = false;
    Marlok::EventDispatcher::Token pingToken_ = 0;
    engine::RoutineHandle moveToPosWeapon_;
};

}  // namespace game
