// An enemy's trap avoidance on its root: on sensing a trap's danger zone it switches its AI off, flies
// straight up or down away from the trap toward the arena's middle, holds there while a zone still lies
// between it and the player, flies back to where it entered the fight, and gives control back to the AI as soon
// as the line to the player is free of zones.
#pragma once
#include <array>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider2D.h"
#include "game/fighters/motion/Movement.h"

namespace game {

class TriggerObject : public engine::Behaviour {
public:
    static constexpr const char* kPath = "TriggerObject";
    static constexpr const char* kZoneTag = "TriggerObject";
    /// Arrival distance at the avoidance point and at the entry position (world units).
    static constexpr float kArrive = 0.5f;
    /// How far from the arena's floor and ceiling an avoidance point stays (world units): a fighter's root
    /// reaches that far.
    static constexpr float kWallGap = 2.f;
    /// The height a fighter flies to from a zone at `zoneY` with the avoidance distance `range`: away from the trap
    /// toward the arena's middle height, kept inside the arena (the fight router's measured floor and ceiling).
    static float AvoidHeight(float zoneY, float range);

    /// The AI switched off for a manoeuvre.
    engine::Ref<engine::Behaviour> mono;
    /// A manoeuvre is pending or running; other zones are ignored meanwhile.
    bool inTrapp = false;
    engine::Ref<Movement> movement;
    /// Where the manoeuvre flies (world units).
    engine::Vec2 target{};
    /// Seconds of game time between sensing a zone and moving; each manoeuvre lowers it by 0.2, not below 0.
    float timer = 1;
    engine::Ref<engine::Transform> player;
    int maskObject = 0;
    /// Where the fighter entered the fight.
    engine::Vec2 posStart{};
    /// Seconds to hold the avoidance point while the way is blocked (the second is not used).
    std::array<float, 2> durationStep{1, 2};
    float timerStep = 0;
    bool bMoveContinue = false;

    void Setup(engine::Behaviour* _m, Movement* _movement);
    void Move();
    void CreateCheck();
    /// Whether a zone lies on the line to the player; `anyHit` tells whether the line met anything at all.
    bool Blocked(bool* anyHit = nullptr) const;

    /// Builds the sensor template: a trigger circle around the root.
    static engine::GameObject* BuildTemplate();

    void Start() override;
    void Update() override;
    void OnTriggerEnter2D(engine::Collider2D* other) override;

private:
    engine::Routine _Move();
    engine::Routine FindTarget();
    engine::Routine GetPlayer();
    void Finish();
    engine::RoutineHandle move_, findTarget_, pending_;
};

}  // namespace game
