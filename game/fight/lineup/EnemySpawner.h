// The campaign fight's enemy line-up: the level of this fight, its line-up asset, the stats by hero id, the
// enemies created one at a time at the arena's spawn points with their weapons, and a trap every third fight.
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "game/fight/levels/LevelData.h"
#include "game/fight/levels/Spawner.h"

namespace engine {
class GameObject;
}

namespace game {

class LogLevel;

class EnemySpawner : public engine::Behaviour {
public:
    static constexpr const char* pathPrefix = "EnemiesPrefabs/";
    /// The level of this fight.
    LEVEL levelTemp;
    /// Stats of each enemy of the line-up by hero id.
    std::map<std::string, CharacterFormat> listInfo;
    engine::Ref<engine::GameObject> currentEnemy;
    /// The arena's spawn points (scene value).
    std::vector<engine::Vec2> posStart;
    int indexEnemy = 0;
    /// This fight's own copy of the line-up (the try fight changes its first entry).
    LevelConfig lineUp;
    engine::Ref<LogLevel> logLevel;
    int _curLevel = 1;

    void Awake() override;
    void Start() override;

    void CreateEnemy();
    /// The level advance after a win, with its server log.
    void CheckCurLevel();
    void ReplayLevel();
    /// Every third campaign fight places a trap set ("CountTrap").
    void CreateTrapp();
    int GetIndexSpawn() const;
    int _PCurLevel() const { return _curLevel; }
    const LEVEL& getCurrentData() const { return levelTemp; }
    /// The line-up holds no enemies (missing asset): the fight has nobody to fight.
    bool Empty() const { return lineUp.listEnemy.empty(); }
};

}  // namespace game
