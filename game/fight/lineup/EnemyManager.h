// The campaign fight's bookkeeping: enemies left, the next enemy 2 s after a death, the last enemy's
// finishing blow, kills for the Warrior achievement, enemy stats, the level advance, and the enemy HUD.
#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/fight/LogicEnemy.h"
#include "game/fight/levels/LevelData.h"

namespace game {

class EnemySpawner;

class EnemyManager : public engine::Behaviour, public EnemyBookkeeping {
public:
    static EnemyManager* Instance() { return instance_.get(); }

    engine::Ref<EnemySpawner> enemySpawner;
    /// Enemies not yet killed.
    int countEnemy = 0;
    /// All-time campaign kills, loaded when the manager is created.
    int lateToltalKill = 0;

    void Awake() override;
    void OnDestroy() override;

    // EnemyBookkeeping (through the router)
    void SendHealthEnemy(const std::string& health, float ratio) override;
    bool RemoveEnemy() override;
    bool CheckCinematic() override;
    std::optional<CharacterStat> GetStat(const std::string& id) override;

    /// The number of enemies and the queue of their avatars.
    void SetCount(int count, const std::vector<std::string>& ids);
    /// Enemy number `newIndex` (line-up order) enters the arena.
    void ShowActive(int newIndex);
    /// The row of the enemy now fighting gets the defeated look.
    void DisableLateEnemy();
    void SpawnEnemy();
    void CreateEnemy();
    engine::Transform* GetEnemyPos() const;
    /// The level within its map.
    int GetCurrentLevel() const;
    LEVEL getCurrentLevel() const;
    /// The level is over: kills saved, and after a win the level advances; logged either way.
    void OnEndLevel(bool win);
    void ReplayLevel();

private:
    static inline engine::Ref<EnemyManager> instance_;
};

}  // namespace game
