// The map screen's state and rules.
#include "game/screens/map/LevelManager.h"

#include <spdlog/spdlog.h>

#include <algorithm>

#include "engine/core/World.h"

#include "game/shell/core/BadLogic.h"
#include "game/shell/saved/GameData.h"
#include "game/shell/scenes/Manager.h"
#include "game/shell/uikit/StatusBar.h"

namespace game {

namespace {
// Writes two separate records: the flag that ButtonMode::ReadOpen checks, and the level unlock
// that Switch, SyncData and PageLevel::Fill read. With only one of them set, the difficulty button
// and the level page would disagree.
void Open(const std::string& idMap, MODE mode) {
    LevelData::SetModeUnlocked(idMap, mode);
    LevelData::SetMaxLevelUnlock(idMap, mode, 1);
    spdlog::info("map: {} opens {}", idMap, Name(mode));
}
}  // namespace

MODE LevelManager::StrToMode(const std::string& text) {
    if (text == "Hard") return MODE::Hard;
    if (text == "SrazyHard") return MODE::SrazyHard;
    if (text == "Nightmare") return MODE::Nightmare;
    return MODE::Normal;
}

// Takes at most one step per call along Normal, Hard, SrazyHard, Nightmare. A step needs the
// difficulty before it at exactly MaxLevelMap and its own unlock at 0, so a repeated call leaves
// the progress of an opened difficulty alone.
void LevelManager::SyncData(const std::string& idMap) {
    const int top = LevelData::MaxLevelMap;
    if (LevelData::GetMaxLevelUnlock(idMap, MODE::Normal) != top) return;
    const int hard = LevelData::GetMaxLevelUnlock(idMap, MODE::Hard);
    if (hard == 0) {
        Open(idMap, MODE::Hard);
        return;
    }
    if (hard != top) return;
    const int crazy = LevelData::GetMaxLevelUnlock(idMap, MODE::SrazyHard);
    if (crazy == top && LevelData::GetMaxLevelUnlock(idMap, MODE::Nightmare) == 0)
        Open(idMap, MODE::Nightmare);
    else if (crazy == 0)
        Open(idMap, MODE::SrazyHard);
}

void LevelManager::SyncSaved() {
    if (!GameData::SyncData()) return;
    for (int m = 1; m <= kMaps; ++m) SyncData("map" + std::to_string(m));
    // Cleared after the loop, so a pass broken off midway is run again the next time.
    GameData::SetSyncData(false);
    spdlog::info("map: the difficulties of every map are in step with this version");
}

void LevelManager::SyncCampaign() {
    const int play = LevelData::LevelPlay();
    for (int m = 1; m <= kMaps; ++m) {
        // With 15 levels to a map and level 20 next, map 1 gets 15, map 2 gets 5, and map 3 comes
        // to -10, which is clamped to 0 and not written.
        const int open = std::clamp(play - (m - 1) * LevelData::MaxLevelMap, 0, LevelData::MaxLevelMap);
        if (open > 0) LevelData::SetMaxLevelUnlock("map" + std::to_string(m), MODE::Normal, open);
    }
}

void LevelManager::LogicLevel() {
    LevelData::SetMaxLevelUnlock("map1", MODE::Normal, 1);
    LevelData::SetCurrentMode("map1", MODE::Normal);
}

std::string LevelManager::ChestKey(const std::string& idMap, MODE mode, int level) {
    return idMap + Name(mode) + "_" + std::to_string(level);
}

void LevelManager::Awake() {
    if (LevelData::LevelStart()) LogicLevel();
    // Runs before the SyncData calls because they test the Normal unlock written here; the other
    // way round, a new difficulty would open one visit late.
    SyncCampaign();
    SyncSaved();
    // A chain completed since the last visit opens the map's next difficulty now.
    for (int m = 1; m <= kMaps; ++m) SyncData("map" + std::to_string(m));
    // A second manager destroys itself and leaves the live one in place. The static syncs above
    // have run by then, whichever manager called them.
    if (instance_ && instance_.get() != this) {
        engine::Destroy(gameObject());
        return;
    }
    instance_ = this;
    currentMap = std::clamp(LevelData::FocusMap(), 0, numberMap - 1);
    Switch();
}

void LevelManager::Start() {
    spdlog::info("map: {} at {} ({} open)", MapId(), Name(currentMode), LevelData::GetMaxLevelUnlock(MapId(), currentMode));
}

void LevelManager::OnDestroy() {
    // A duplicate being destroyed must not clear the reference to the live manager.
    if (instance_.get() == this) instance_.reset();
}

void LevelManager::Switch() {
    if (auto* dots = statusBar.get()) dots->Index(currentMap);
    mapConfig = MapConfig::Load(currentMap + 1);
    // Each map has its own saved difficulty. ChangeMode does not save, so paging away and back
    // returns to the saved one.
    currentMode = StrToMode(LevelData::GetCurrentMode(mapConfig->nameMap));
    // A difficulty saved as the map's current one but closed since shows Normal.
    if (currentMode != MODE::Normal && LevelData::GetMaxLevelUnlock(mapConfig->nameMap, currentMode) == 0) currentMode = MODE::Normal;
    // The record is updated in place, and its Level keeps the old value until ClickLevel sets it.
    curLEVEL->Mode = currentMode;
    curLEVEL->iIDMap = currentMap + 1;
    curLEVEL->IDMap = mapConfig->nameMap;
}

void LevelManager::ClickNext() {
    currentMap = (currentMap + 1) % numberMap;
    Switch();
    spdlog::info("map: pages to {} at {}", MapId(), Name(currentMode));
    if (OnChangeMap) OnChangeMap();
}

void LevelManager::ClickPrev() {
    // Adding numberMap first keeps the left side of % from going negative: from map 0 of 7, (0 + 7
    // - 1) % 7 gives 6.
    currentMap = (currentMap + numberMap - 1) % numberMap;
    Switch();
    spdlog::info("map: pages back to {} at {}", MapId(), Name(currentMode));
    if (OnChangeMap) OnChangeMap();
}

// Does not check that the mode is open; ButtonMode::Click does so before calling. The fields are
// set before the listener runs because PageLevel::Fill reads currentMode.
void LevelManager::ChangeMode(MODE mode) {
    currentMode = mode;
    curLEVEL->Mode = mode;
    spdlog::info("map: {} at {}", MapId(), Name(mode));
    if (OnChangeMode) OnChangeMode();
}

void LevelManager::ClickLevel(int level) {
    level = std::clamp(level, 1, maxLevelOfMap);
    // The fight, the win screen and the level advance read the campaign's global number.
    const int global = GlobalLevel(currentMap + 1, level);
    // Level 4 of map 3 is stored as 2 * 15 + 4 = 34.
    curLEVEL->Level = global;
    curLEVEL->Mode = currentMode;
    CacheScene::indexMap = curLEVEL->iIDMap;
    LevelData::CurrentLevel = curLEVEL;
    // Awake returns to this map on the next visit. Paging alone does not save it.
    LevelData::SetFocusMap(currentMap);
    spdlog::info("map: level {}-{} at {} chosen (level {} of the campaign)", currentMap + 1, level, Name(currentMode), global);
    if (showBeforePlay) showBeforePlay();
}

// Relies on an earlier ClickLevel: before that, the record's Level is not a chosen level.
void LevelManager::StartFight() {
    // The level to play becomes the chosen one only now: a popup closed without a fight changes nothing.
    LevelData::SetLevelPlay(curLEVEL->Level);
    CacheScene::indexMap = curLEVEL->iIDMap;
    LevelData::CurrentLevel = curLEVEL;
    const auto where = MapOfLevel::Of(curLEVEL->Level);
    spdlog::info("map: the fight of level {}-{} at {} starts", where.iMap, where.levelInMap, Name(curLEVEL->Mode));
    Manager::LoadScene(SceneName::Main, true);
}

}  // namespace game
