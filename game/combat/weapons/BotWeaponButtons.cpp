// The bot presses WEAPON when a weapon is on offer and SWING when an enemy is close.
#include "game/combat/weapons/BotWeaponButtons.h"

#include <spdlog/spdlog.h>

#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/ScriptedUI.h"
#include "game/combat/weapons/PlayerButtonConnect.h"
#include "game/fighters/body/StatusKv.h"
#include "game/fighters/control/AutoPlay.h"
#include "game/fighters/hits/Defeat.h"
#include "game/shell/core/BadLogic.h"

namespace game {

namespace {
/// Distance from the hero to the nearest enemy still fighting; infinite when there is none.
float NearestEnemy(const StatusKv& hero) {
    float best = std::numeric_limits<float>::infinity();
    for (StatusKv* s : StatusKv::Walk()) {
        if (s->classChar != ClassChar::Enemy || s->bOver || !s->gameObject()->activeInHierarchy()) continue;
        best = std::min(best, engine::Vec2::Distance(hero.transform()->Position(), s->transform()->Position()));
    }
    return best;
}
}  // namespace

void BotWeaponButtons::Update() {
    PlayerButtonConnect* b = buttons.get();
    if (!AutoPlay::bEnabled || !b || !BadLogic::bReady || FightEnded()) return;
    StatusKv* hero = nullptr;
    for (StatusKv* s : StatusKv::Walk())
        if (s->classChar == ClassChar::Player && s->gameObject()->activeInHierarchy()) hero = s;
    if (!hero) return;
    const float dt = engine::Time::deltaTime;
    weaponSeen_ = b->bBlockWp ? 0 : weaponSeen_ + dt;
    if (weaponSeen_ >= kLook && b->btnWp) {
        weaponSeen_ = 0;
        spdlog::info("bot: presses WEAPON");
        engine::ScriptedUI::Click(b->btnWp.get());
    }
    const bool close = NearestEnemy(*hero) <= kSwingReach;
    swingSeen_ = b->bBlockSkill || !close ? 0 : swingSeen_ + dt;
    if (swingSeen_ >= kLook && b->btnSkill) {
        swingSeen_ = 0;
        spdlog::info("bot: presses SWING");
        engine::ScriptedUI::Click(b->btnSkill.get());
    }
}

}  // namespace game
