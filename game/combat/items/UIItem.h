// The fight screen's badges of running buffs: attack, defence, health and speed.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "game/shell/core/GameTypes.h"

namespace game {

class UIItem : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> activeATK, activeDEF, activeSPD, activeHP;

    /// Shows badge `kind`: 1 attack, 2 defence, 3 health, 4 speed; other values do nothing.
    void Active(int kind) { Show(kind, true); }
    /// Shows the badge of a stat (ATK, DEF, HP or SPEED); None does nothing.
    void Active(UPGRADE_TYPE stat) { Show(int(stat), true); }
    /// Hides badge `kind` (same numbers).
    void Disable(int kind) { Show(kind, false); }
    /// Badge `kind` is shown.
    bool IsShown(int kind) const;

    /// Builds the badge row under `parent` (a fight HUD canvas), hidden at first.
    void Build(engine::Transform* parent);

private:
    engine::GameObject* Badge(int kind) const;
    void Show(int kind, bool on);
};

}  // namespace game
