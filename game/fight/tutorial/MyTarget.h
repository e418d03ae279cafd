// The first fight's target marker in the arena, which the player walks to, and its screen arrow that points at it.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace game {

class UIMyTarget : public engine::Behaviour {
public:
    /// The rotating arrow, a screen-space element (template).
    engine::Ref<engine::Transform> pivot;
    engine::Ref<engine::Transform> target;
    bool bUpdated = false;

    /// The arrow's angle in degrees (drawn pointing up) for a pivot at `from` and a target at `to` (world units).
    static float ArrowAngle(engine::Vec2 from, engine::Vec2 to);
    void Register(engine::Transform* marker);
    void Update() override;
};

class MyTarget : public engine::Behaviour {
public:
    static constexpr const char* kArrow = "Tutorial/HUDMytarget";
    static constexpr const char* kTemplate = "Tutorial/MyTarget";
    /// The player counts as arrived at this distance or nearer (world units).
    static constexpr float kReach = 4;

    engine::Ref<engine::Transform> player;
    bool bWarmUp = true;
    bool bDone = false;
    engine::Ref<UIMyTarget> uiMytarget;

    static bool Reached(engine::Vec2 marker, engine::Vec2 hero);

    /// Registers the marker with the fight's seams.
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDisable() override { HideArrow(); }
    void OnDestroy() override { HideArrow(); }
    static void RegisterTemplates();

private:
    engine::Routine FindPlayer();
    void HideArrow();
};

}  // namespace game
