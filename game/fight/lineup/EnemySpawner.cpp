// The level of the fight, its line-up, the enemies one at a time, and the trap of every third fight.
#include "game/fight/lineup/EnemySpawner.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "game/combat/SlowmotionManager.h"
#include "game/combat/traps/TrapSets.h"
#include "game/combat/weapons/WeaponManager.h"
#include "game/fight/FightContext.h"
#include "game/fight/FightTutorial.h"
#include "game/fight/lineup/EnemyManager.h"
#include "game/fight/lineup/LogLevel.h"
#include "game/fighters/seams/FightHooks.h"
#include "game/services/session/LogManager.h"
#include "game/shell/core/BadLogic.h"
#include "game/shell/core/TaskUtil.h"
#include "game/shell/saved/CharacterData.h"

namespace game {

// Settles the level before Start uses it: choose levelTemp, work out map and level in map, publish
// them to FightContext, then load the line-up and index its stats by enemy id.
void EnemySpawner::Awake() {
    if (BadLogic::bTryLevel) {
        levelTemp = LevelData::TryLevel();
    } else if (LevelData::CurrentLevel) {
        // A copy, so when CheckCurLevel later writes the next number into the shared record, this
        // fight keeps its own level and mode.
        levelTemp = *LevelData::CurrentLevel;
    } else {
        // Opened without the level picker (the first launch, or --scene Main): not an error.
        spdlog::info("Level Chua co du lieu: no level was picked; the fight plays the next level");
        if (FightTutorial::On()) levelTemp = LEVEL{"map3", 3, MODE::Normal, 1};
        if (levelTemp.Level <= 0) {
            // Opened without the menu's picker: the next level to play.
            if (LevelData::LevelPlay() <= 0) LevelData::SetLevelPlay(1);
            // LevelPlay is at least 1 here. The map given is only a placeholder, since the
            // campaign branch below derives the map from the level number.
            levelTemp = LEVEL{"map1", 1, MODE::Normal, LevelData::LevelPlay()};
        }
        // Published so that CheckCurLevel and ReplayLevel have a shared record to write the new
        // level into.
        LevelData::CurrentLevel = std::make_shared<LEVEL>(levelTemp);
    }
    std::string idMap;
    if (BadLogic::bTryLevel) {
        idMap = levelTemp.IDMap;
        _curLevel = levelTemp.Level;
    } else {
        // The global number decides the map, not levelTemp.IDMap: level 20 is map2, level 5. A
        // try-hero fight skips this and uses its map and level as given.
        auto where = MapOfLevel::Of(levelTemp.Level);
        idMap = where.idMap;
        _curLevel = where.levelInMap;
    }
    // The AI's difficulty rows and the weapons' wear table read this fight's mode and map.
    const MODE mode = levelTemp.Mode == MODE::None ? MODE::Normal : levelTemp.Mode;
    const int map = BadLogic::bTryLevel ? std::max(1, levelTemp.iIDMap) : MapOfLevel::Of(levelTemp.Level).iMap;
    auto* context = FightContext::Current();
    if (!context) context = gameObject()->AddComponent<FightContext>();  // a line-up outside the fight scene
    context->SetLevel(mode, levelTemp.Level, map);
    if (logLevel) logLevel->SetLevel(levelTemp.Level - 1, levelTemp.Level, levelTemp.Level + 1);
    // The line-up comes from the Normal asset at each difficulty; the chosen mode reaches the
    // fight through FightContext, set above.
    std::string path = Spawner::PathOf(idMap, MODE::Normal, _curLevel);
    spdlog::info("EnemySpawner: {}", path);
    auto spawner = Spawner::Load(path);
    if (spawner) {
        lineUp = spawner->levelConfig;  // our own copy: the asset is shared
        // The opponent is swapped before listInfo is filled, so the stats are stored under the new
        // id. An unknown tried hero counts as 0, which excludes nobody from the draw.
        if (BadLogic::bTryLevel && !lineUp.listEnemy.empty()) {
            auto tried = CharacterIDFromName(CharacterData::TryCharacterID);
            int n = TryLevelData::RandomCharID(tried ? int(*tried) : 0);
            lineUp.listEnemy[0] = Name(CharacterID(n));
        }
        // emplace keeps the first entry for an id, so an enemy listed twice fights with its first
        // stats both times.
        for (size_t i = 0; i < lineUp.listEnemy.size() && i < spawner->enemisFormat.size(); ++i)
            listInfo.emplace(lineUp.listEnemy[i], spawner->enemisFormat[i]);
    } else {
        spdlog::error("EnemySpawner: no line-up for level {}; the arena stays empty", levelTemp.Level);
    }
}

// The tutorial announces one enemy and returns without creating it or a trap, so the first
// CreateEnemy call has to come from elsewhere.
void EnemySpawner::Start() {
    auto* manager = EnemyManager::Instance();
    if (FightTutorial::On()) {
        if (manager) manager->SetCount(1, {"C9"});
        return;
    }
    // The queue must exist before the first CreateEnemy, whose ShowActive(0) highlights row 0.
    // After a failed load the count is 0 and no enemy is created.
    if (manager) manager->SetCount(int(lineUp.listEnemy.size()), lineUp.listEnemy);
    if (!currentEnemy) CreateEnemy();
    CreateTrapp();
}

// Brings in the enemy at indexEnemy and does nothing once the line-up is used up. EnemyManager
// calls it again after each death that leaves enemies.
void EnemySpawner::CreateEnemy() {
    std::string id;
    if (FightTutorial::On())
        id = "C9";
    else if (indexEnemy < int(lineUp.listEnemy.size()))
        id = lineUp.listEnemy[size_t(indexEnemy)];
    else
        return;
    engine::Vec2 at = posStart.empty() ? engine::Vec2{} : posStart[size_t(GetIndexSpawn())];
    auto* enemy = engine::Instantiate(pathPrefix + id + "_Enemy", nullptr, at);
    if (!enemy) {
        spdlog::error("EnemySpawner: no enemy template for {}", id);
        return;
    }
    currentEnemy = enemy;
    // indexEnemy has not been raised yet, so it still names the enemy being created.
    const bool last = indexEnemy == int(lineUp.listEnemy.size()) - 1;
    // Both scales have a negative x, which mirrors the fighter; the last enemy of level 15 is also
    // a quarter larger.
    if (!FightTutorial::On() && levelTemp.Level == 15 && last)
        enemy->transform()->SetLocalScale({-1.25f, 1.25f});
    else
        enemy->transform()->SetLocalScale({-1, 1});  // facing the hero
    WeaponID weapon = FightTutorial::On()                                ? WeaponID::W8
                      : size_t(indexEnemy) < lineUp.list_weaponID.size() ? lineUp.list_weaponID[size_t(indexEnemy)]
                                                                         : WeaponID::None;
    if (weapon != WeaponID::None) FightHooks::CallSpawnWeapon(enemy->transform(), weapon, false);
    // Called after currentEnemy is set and before indexEnemy is raised, because ShowActive reads
    // the first and needs this enemy's own row number.
    if (auto* manager = EnemyManager::Instance()) manager->ShowActive(indexEnemy);
    ++indexEnemy;
}

// The first enemy takes the second start point if there is one; later ones take the point farthest
// from the hero. With the hero at x = 2 and points at -6, 0 and 6, the squared distances are 64, 4
// and 16, so index 0 wins. Without a hero, distances are measured from the origin.
int EnemySpawner::GetIndexSpawn() const {
    if (indexEnemy == 0) return posStart.size() > 1 ? 1 : 0;
    auto* hero = engine::GameObject::FindWithTag("Player");
    engine::Vec2 p = hero ? hero->transform()->Position() : engine::Vec2{};
    int best = 0;
    // Below any squared distance, so the first point is accepted even when the hero stands on it.
    // Of equally far points the lower index stays.
    float far = -1;
    for (size_t i = 0; i < posStart.size(); ++i) {
        engine::Vec2 d = posStart[i] - p;
        float dist = d.x * d.x + d.y * d.y;
        if (dist > far) {
            far = dist;
            best = int(i);
        }
    }
    return best;
}

void EnemySpawner::CreateTrapp() { TrapSets::CreateTrapp(); }

// Advances from the saved LevelPlay and takes only the mode from levelTemp. Winning level 7 stores
// 8 and unlocks level 8 of map1; winning level 15 stores 16, keeps map1 at 15 and unlocks level 1
// of map2.
void EnemySpawner::CheckCurLevel() {
    int level = LevelData::LevelPlay();
    QVNet::LogManager::LogLevel(level, QVNet::LevelDifficulty::Easy, int(SlowmotionManager::timer), QVNet::PassLevelStatus::Pass,
                                "Level_" + std::to_string(level));
    LevelData::SetLevelPlay(level + 1);
    if (LevelData::CurrentLevel) LevelData::CurrentLevel->Level = level + 1;
    // The map screen opens the level after a won one, at the difficulty it was won at.
    if (level >= 1 && !BadLogic::bTryLevel && !FightTutorial::On()) {
        const auto won = MapOfLevel::Of(level);
        const MODE mode = levelTemp.Mode == MODE::None ? MODE::Normal : levelTemp.Mode;
        // Capped at 15, since a map has no sixteenth level to unlock.
        LevelData::SetMaxLevelUnlock(won.idMap, mode, std::min(won.levelInMap + 1, LevelData::MaxLevelMap));
        // A map's last level opens the next map's first (after the seventh map's last there is none: a no-op).
        if (won.levelInMap == LevelData::MaxLevelMap)
            LevelData::SetMaxLevelUnlock(MapOfLevel::Of(level + 1).idMap, mode, 1);
    }
}

// Relies on CheckCurLevel having moved the number on: after a win at 12 the store holds 13, and
// this puts 12 back in the store and the shared record. Levels unlocked by the win stay unlocked.
void EnemySpawner::ReplayLevel() {
    int level = LevelData::LevelPlay() - 1;
    LevelData::SetLevelPlay(level);
    if (LevelData::CurrentLevel) LevelData::CurrentLevel->Level = level;
}

}  // namespace game
