// The survival spawner: the turns of a run (turn 0 from the asset, each later one grown from the one before), the
// clock on game time that brings the next turn and the next entry, and the entries one at a time at the spawn point
// farthest from the player.
#pragma once
#include <array>
#include <deque>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"
#include "game/fight/survival/SurvivalTurn.h"

namespace engine {
class Text;
}

namespace game {

class SurvivalManager;

class SurvivalSpawn : public engine::Behaviour {
public:
    /// Most enemies alive before an entry ends the run.
    static constexpr int kMaxAlive = 9;

    /// Spawn points, world units (scene values).
    std::vector<engine::Vec2> posStart;
    std::shared_ptr<const SurvivalTurn> _survivalTurn;
    Turn currentTurn;
    TurnEnemy currentTurnEnemy;
    EnemyBag bag;
    float timer = 0, timerNext = 0;
    float durationNextTurn = 0, durationNextEnemyTurn = 0;
    int countTurn = 0;
    int lateCountTurn = 0;
    int countEnemyTurn = 0;
    int maxEnemyTurn = 0;
    int countAll = 0;
    int numberKill = 0;
    bool bEnd = false;
    bool bCreating = false;
    bool bCache = false;
    /// Diagnostic display of the two timers (may be unset).
    engine::Ref<engine::Text> textTimer, textTimerNext;
    engine::Ref<SurvivalManager> manager;

    int GetTurn() const { return countTurn; }
    int GetKill() const { return numberKill; }
    int GetEnemyInTurn() const { return maxEnemyTurn; }

    /// "EnemiesPrefabs/<id>_Enemy", with "_Zombie" when the remote flag asks for it and that template exists.
    static std::string EnemyPath(const std::string& id);

    void StartTurn();
    void CreateTurn();
    void NextTurn();
    void NextEnemyTurn();
    void CreateEnemy(const std::string& id);
    void RemoveEnemy();
    CharacterStat GetStat(const std::string& id) const;
    int GetIndexSpawn() const;
    /// Entries asked for while another was under way, still to come.
    size_t Waiting() const { return queue_.size(); }

    void Awake() override;
    void Start() override;

private:
    engine::Routine WaitForFight();
    engine::Routine Clock();
    engine::Routine Entry(std::string id, int turnSerial);
    /// Enemies of the current turn asked for so far (created or on the way).
    int countRequested_ = 0;
    /// Counts the turns created, so that a late entry of an earlier turn is not counted in the new one.
    int turnSerial_ = 0;
    std::deque<std::pair<std::string, int>> queue_;
};

}  // namespace game
