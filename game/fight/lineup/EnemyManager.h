// The campaign fight's bookkeeping: enemies left, the next enemy 2 s after a death, the last enemy's
// finishing blow, kills for the Warrior achievement, enemy stats, the level advance, and the enemy HUD.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/fight/LogicEnemy.h"
#include "game/fight/levels/LevelData.h"

namespace game {

class EnemySpawner;
class EnemiesStatus;
class EnemyTarget;
class HPBarScript;
class UIEnemyStatus;

class EnemyManager : public engine::Behaviour, public EnemyBookkeeping {
public:
    static EnemyManager* Instance() { return instance_.get(); }
    /// Game seconds the health bar's flash stays after a change.
    static constexpr float kFlash = 0.1f;
    /// The avatar sprite path of an enemy from its hero number text ("12" for C12: the display asset
    /// "CharacterUI/EUI12"); empty when the asset is missing (the queue row shows a blank avatar).
    static std::string EnemyAvatar(const std::string& number);

    engine::Ref<EnemySpawner> enemySpawner;
    /// Enemies not yet killed.
    int countEnemy = 0;
    /// All-time campaign kills, loaded when the manager is created.
    int lateToltalKill = 0;

    // The enemy HUD (scene values), all optional.
    /// One queue row per enemy of the level, in line-up order.
    std::vector<engine::Ref<UIEnemyStatus>> listUI;
    engine::Ref<EnemiesStatus> rectStatus;
    /// The enemy health bar's fill and its flash.
    engine::Ref<engine::Image> imgFill, imgFillEffect;
    engine::Ref<engine::Text> textHp, textRatio;
    engine::Ref<EnemyTarget> enemyTarget;
    /// The player's hero, found when the manager starts.
    engine::Ref<engine::Transform> posP;
    /// The pointer follows the enemy now fighting.
    bool bSyncPos = false;
    /// Row of the enemy now fighting.
    int indexRound = 0;
    /// Row that last moved into the first slot.
    int lateIndex = 0;
    /// The small bar over the enemy now fighting.
    engine::Ref<HPBarScript> hpBar;

    void Awake() override;
    void Start() override;
    /// The pointer toward the enemy while it is out of view.
    void Update() override;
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
    /// Switches the health bar's flash off.
    void Reset();
    /// "99%" for 0.999: the whole part of ratio x 100 and a percent sign.
    static std::string RatioText(float ratio);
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
    engine::Routine FindPlayer();
    void MoveInto(int row, int slot);
    UIEnemyStatus* Row(int row) const;
    engine::RoutineHandle reset_;
};

}  // namespace game
