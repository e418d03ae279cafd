// The fight context: made first by the fight scene, gone with it.
#include "game/fight/FightContext.h"

#include "game/combat/weapons/WeaponManager.h"
#include "game/fighters/body/PlayerLogic.h"
#include "game/fighters/seams/FightHooks.h"
#include "game/shell/core/BadLogic.h"
#include "game/shell/saved/TutorialData.h"

namespace game {

namespace {
/// The level seams of the fighters and weapons, read through the live context only.
void Unwire() {
    FightHooks::LevelMode = nullptr;
    WeaponManager::LevelMap = nullptr;
}
}  // namespace

bool FightContext::FirstFightPending() {
    return BadLogic::bTutorial && !BadLogic::bTryLevel && TutorialData::bStartTutorial();
}

void FightContext::Awake() {
    current_ = this;
    firstFight = FirstFightPending();
    // Nothing of an earlier fight reaches this one.
    if (!levelKnown_) Unwire();
    PlayerLogic::bEndWeapon = false;
}

void FightContext::SetLevel(MODE levelMode, int levelNumber, int levelMap) {
    current_ = this;
    levelKnown_ = true;
    mode = levelMode;
    level = levelNumber;
    map = levelMap;
    engine::Ref<FightContext> self(this);
    FightHooks::LevelMode = [self] {
        auto* c = self.get();
        return c ? c->mode : MODE::None;
    };
    WeaponManager::LevelMap = [self] {
        auto* c = self.get();
        return c ? c->map : 1;
    };
}

void FightContext::OnDestroy() {
    if (current_.get() != this) return;  // a newer fight already took over
    current_ = nullptr;
    Unwire();
    PlayerLogic::bEndWeapon = false;
    // The first launch's tutorial hand-over holds for its one fight.
    if (firstFight) BadLogic::bTutorial = false;
}

}  // namespace game
