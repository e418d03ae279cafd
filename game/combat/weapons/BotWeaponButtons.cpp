// The bot presses WEAPON when a weapon is on offer and SWING when an enemy is close.
#include "game/combat/weapons/BotWeaponButtons.h"

#include <spdlog/spdlog.h>

#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/ScriptedUI.h"
#include "game/combat/weapons/PlayerButtonConnect.h"
#include "game/fighters/body/PlayerLogic.h"
#include "game/fighters/body/StatusKv.h"
#include "game/fighters/control/AutoPlay.h"
#include "game/fighters/health/HealthScript.h"
#include "game/fighters/seams/HitHooks.h"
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

bool BotWeaponButtons::Defeated(StatusKv& hero) {
    // FighterDefeated of the hero's root: its own flags, then the health found above it (kept while the hero
    // and that health live; a hero without one is looked at again each frame).
    if (hero.bOver) return true;
    engine::GameObject* go = hero.gameObject();
    if (healthOf_.get() != go || !health_) {
        healthOf_ = engine::Ref<engine::GameObject>(go);
        health_ = engine::Ref<HealthScript>(go->GetComponentInParent<HealthScript>());
    }
    HealthScript* health = health_.get();
    return health && health->bEnd();
}

void BotWeaponButtons::Update() {
    PlayerButtonConnect* b = buttons.get();
    if (!AutoPlay::bEnabled || !b || !BadLogic::bReady) return;
    // FightEnded in the same walk that finds the hero: the first hero on the field says whether the fight has
    // ended for the controls, the last one is the one the bot plays.
    if (PlayerLogic::bEndWeapon || HitHooks::Powing()) return;
    StatusKv* first = nullptr;
    StatusKv* hero = nullptr;
    for (StatusKv* s : StatusKv::Walk())
        if (s->classChar == ClassChar::Player && s->gameObject()->activeInHierarchy()) {
            if (!first) first = s;
            hero = s;
        }
    if (!hero || Defeated(*first)) return;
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
