// The player's pick assist: offers a free weapon near the hero, links the chosen hand and the weapon with a
// line and two circles, and on the weapon button drags that hand to the weapon (swapping when both are full).
#pragma once
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/LineRenderer.h"
#include "game/combat/weapons/TriggerWeapon.h"
#include "game/combat/weapons/WeaponData.h"
#include "game/shell/core/EventDispatcher.h"

namespace game {

class PlayerButtonConnect;

class PlayerWeaponPick : public engine::Behaviour {
public:
    /// Units per second of game time at which the chosen hand is dragged toward the weapon.
    static constexpr float kDragSpeed = 50.f;

    static inline engine::Ref<PlayerWeaponPick> Instance;
    engine::Ref<engine::LineRenderer> line;
    engine::Ref<engine::Transform> circleA, cirlceB;
    engine::Ref<TriggerWPStatus> statusRight, statusLeft;
    engine::Ref<engine::Transform> start, target;
    engine::Ref<PlayerButtonConnect> playerButtonConnect;
    bool bShow = false;
    engine::Ref<engine::Rigidbody2D> currentRg2d;
    engine::Ref<CacheWeapon> currentCacheWP;
    std::function<void()> resetPlayer;
    bool bSwap = false;

    void Show(engine::Transform* target, CacheWeapon* current);
    void Hide();
    void Pick();
    void PickNow() {
        Pick();
        Hide();
    }
    /// The chosen hand's status (null when none was chosen).
    TriggerWPStatus* ChosenStatus() const;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    engine::Routine _Pick();
    void ShowMarks(bool show);
    engine::RoutineHandle drag_;
    engine::Ref<TriggerWPStatus> chosen_;
    EventSubscriptions subs_;
};

}  // namespace game
