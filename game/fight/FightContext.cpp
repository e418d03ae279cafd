// The fight context: made first by the fight scene, gone with it.
#include "game/fight/FightContext.h"

#include "game/fighters/body/PlayerLogic.h"
#include "game/shell/core/BadLogic.h"
#include "game/shell/saved/GameData.h"
#include "game/shell/saved/TutorialData.h"

namespace game {

bool FightContext::FirstFightPending() {
    return BadLogic::bTutorial && !BadLogic::bTryLevel && TutorialData::bStartTutorial();
}

void FightContext::Awake() {
    current_ = this;
    firstFight = FirstFightPending();
    boostsAtLoad = GameData::BoostsOn();
    PlayerLogic::bEndWeapon = false;
}

void FightContext::SetLevel(MODE levelMode, int levelNumber, int levelMap) {
    current_ = this;
    mode = levelMode;
    level = levelNumber;
    map = levelMap;
    seams.level = FightSeams::Level{levelMode, levelMap};
}

void FightContext::OnDestroy() {
    // The fight's hooks go with it: nothing reaches them once it is over.
    seams.Withdraw();
    flags.Withdraw();
    if (current_.get() != this) return;  // a newer fight already took over
    current_ = nullptr;
    PlayerLogic::bEndWeapon = false;
    // The first launch's tutorial hand-over holds for its one fight.
    if (firstFight) BadLogic::bTutorial = false;
    // The tutorial fight has no countdown to clear the boosts it applied: they go with it.
    if (firstFight) GameData::ClearBeforeUP();
}

}  // namespace game
