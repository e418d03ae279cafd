// Enemies left, the next enemy, the last blow, kills, stats and the level's end.
#include "game/fight/lineup/EnemyManager.h"

#include <spdlog/spdlog.h>

#include "engine/core/GameObject.h"
#include "game/combat/SlowmotionManager.h"
#include "game/combat/finish/CinematicLastHit.h"
#include "game/fight/FightTutorial.h"
#include "game/fight/lineup/EnemySpawner.h"
#include "game/shell/core/BadLogic.h"
#include "game/shell/core/EventDispatcher.h"
#include "game/shell/core/TaskUtil.h"
#include "game/shell/saved/AchievementData.h"

namespace game {

namespace {
CharacterStat Flat(float hp) {
    CharacterStat s;
    s.HP.Value = hp;
    s.SPD.Value = 1;
    return s;
}
}  // namespace

void EnemyManager::Awake() {
    if (!instance_) instance_ = this;
    lateToltalKill = AchievementData::GetCurrentValue(AchievementType::Warrior, "");
    if (auto* router = LogicEnemy::Instance()) router->RegisterBookkeeping(ModeGame::Single, this, this);
}

void EnemyManager::OnDestroy() {
    if (instance_.get() == this) instance_ = nullptr;
}

void EnemyManager::SendHealthEnemy(const std::string&, float) {}

bool EnemyManager::RemoveEnemy() {
    --countEnemy;
    if (countEnemy > 0) {
        TaskUtil::Schedule(
            this, [this] { CreateEnemy(); }, 2.f);
        return true;
    }
    DisableLateEnemy();
    // The finishing cinematic posts the win. A fight without one (no hero carries it) would never end: its last
    // death ends it as the cinematic would.
    if (!CinematicLastHit::Instance()) {
        spdlog::warn("EnemyManager: no finishing cinematic in this fight; the last death posts the win itself");
        TaskUtil::Schedule(
            this, [] { PostEvent(EventID::OnEndGame, "W"); }, CinematicLastHit::kWinDelay);
    }
    return false;
}

bool EnemyManager::CheckCinematic() {
    ++lateToltalKill;
    return countEnemy == 1;
}

std::optional<CharacterStat> EnemyManager::GetStat(const std::string& id) {
    if (BadLogic::bTryLevel) return Flat(2000);
    if (FightTutorial::On()) return Flat(5000);
    auto* spawner = enemySpawner.get();
    auto it = spawner ? spawner->listInfo.find(id) : decltype(spawner->listInfo.end()){};
    if (!spawner || it == spawner->listInfo.end()) {
        spdlog::warn("EnemyManager non info {}", id);
        return CharacterStat{};
    }
    CharacterStat s;
    s.ATK.Value = it->second.ATK;
    s.DEF.Value = it->second.DEF;
    s.HP.Value = it->second.HP;
    s.SPD.Value = it->second.Speed;
    return s;
}

void EnemyManager::SetCount(int count, const std::vector<std::string>&) { countEnemy = count; }

void EnemyManager::ShowActive(int) {}

void EnemyManager::DisableLateEnemy() {}

void EnemyManager::SpawnEnemy() {
    if (enemySpawner) enemySpawner->CreateEnemy();
}
void EnemyManager::CreateEnemy() { SpawnEnemy(); }

engine::Transform* EnemyManager::GetEnemyPos() const {
    auto* spawner = enemySpawner.get();
    auto* enemy = spawner ? spawner->currentEnemy.get() : nullptr;
    return enemy ? enemy->transform() : nullptr;
}

int EnemyManager::GetCurrentLevel() const { return enemySpawner ? enemySpawner->_PCurLevel() : 1; }
LEVEL EnemyManager::getCurrentLevel() const { return enemySpawner ? enemySpawner->getCurrentData() : LEVEL{}; }

void EnemyManager::OnEndLevel(bool win) {
    AchievementData::SetCurrentValue(AchievementType::Warrior, "", lateToltalKill);
    if (win) {
        if (enemySpawner) enemySpawner->CheckCurLevel();
    } else {
        int level = LevelData::LevelPlay();
        spdlog::info("LogLevel level {} Easy time {} Fail place Level_{}", level, SlowmotionManager::timer, level);
    }
}

void EnemyManager::ReplayLevel() {
    if (enemySpawner) enemySpawner->ReplayLevel();
}

}  // namespace game
