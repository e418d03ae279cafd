// What belongs to one fight: its mode, level and map, whether it is the first launch's fight, and the fight's own
// flags. The fight scene makes it before anything else; it goes with the scene, so the next fight starts from
// fresh values whatever the last one left.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/fighters/seams/FightSeams.h"
#include "game/shell/core/FightFlags.h"
#include "game/shell/core/GameTypes.h"

namespace game {

class FightContext : public engine::Behaviour {
public:
    /// The context of the fight now running; null outside a fight.
    static FightContext* Current() { return current_.get(); }

    /// The campaign level's mode and map (MODE::None and 0 until the line-up is known, and in fights without one).
    MODE mode = MODE::None;
    int level = 0;
    int map = 0;
    /// The first launch's tutorial fight: the loading scene's hand-over, which holds for this one fight only.
    bool firstFight = false;
    /// This fight's hooks and values (the fighters', weapons' and items' seams): the running fight's from the
    /// moment the context is made until it goes.
    FightSeams seams;
    /// This fight's flags (`BadLogic.bReady`, `bShield`, `bNext`, `bSurvival`, `bTutorial`, `bTryLevel` read them
    /// while it runs): fresh, the kind of fight taken from the hand-over of the screen that opened it.
    FightFlags flags;
    /// The boosts bought for this fight (`GameData::BoostsOn` as the fight loads): the countdown's end clears
    /// exactly these. They are bought before the fight, on the map; nothing switches one on while it runs.
    unsigned boostsAtLoad = 0;

    /// A fight built now is the first launch's tutorial fight: the loading scene handed it over, the tutorial is
    /// still pending and the fight is no hero trial.
    static bool FirstFightPending();

    /// Sets the campaign level of this fight (the enemy spawner, once it knows the line-up); the enemy AI and the
    /// weapons' wear read it through the seams.
    void SetLevel(MODE levelMode, int levelNumber, int levelMap);

    void Awake() override;
    void OnDestroy() override;

private:
    static inline engine::Ref<FightContext> current_;
};

}  // namespace game
