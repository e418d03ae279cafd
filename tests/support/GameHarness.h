// Harness for game tests: a headless engine whose process-wide game flags start fresh.
#pragma once
#include "game/fight/levels/LevelData.h"
#include "game/fighters/body/PlayerLogic.h"
#include "game/shell/core/BadLogic.h"
#include "support/Harness.h"

namespace testkit {

class GameHarness : public Harness {
public:
    explicit GameHarness(engine::WorldConfig cfg = {}) : Harness(std::move(cfg)) {
        game::BadLogic::Reset();
        game::CacheScene::Reset();
        game::PlayerLogic::Reset();
        game::LevelData::Reset();  // the level the last picker chose lives for the whole process
    }
};

}  // namespace testkit
