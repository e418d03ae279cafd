// The map screen's state and rules: which map and difficulty are shown, paging through the maps, the level record
// handed to the fight, and the re-sync that opens a map's next difficulty once its chain is complete.
#pragma once
#include <array>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "game/fight/levels/LevelData.h"
#include "game/screens/map/MapConfig.h"

namespace game {

class StatusBar;

class LevelManager : public engine::Behaviour {
public:
    /// The campaign's maps, all shown on the map screen.
    static constexpr int kMaps = 7;
    /// The levels of a page's twelve level buttons and of its three chests.
    static constexpr std::array<int, 12> kButtonLevels{1, 2, 3, 5, 6, 7, 8, 10, 11, 12, 13, 15};
    static constexpr std::array<int, 3> kChestLevels{4, 9, 14};

    /// The live manager of the map screen, or null.
    static LevelManager* Instance() { return instance_.get(); }

    int numberMap = kMaps;
    int maxLevelOfMap = LevelData::MaxLevelMap;
    /// 0-based map shown.
    int currentMap = 0;
    MODE currentMode = MODE::Normal;
    std::shared_ptr<const MapConfig> mapConfig;
    /// The level record handed to the fight; its Level is the campaign's global number once a level is pressed.
    std::shared_ptr<LEVEL> curLEVEL = std::make_shared<LEVEL>(LEVEL{"map1", 1, MODE::Normal, 1});
    engine::Ref<StatusBar> statusBar;
    /// What a level press opens (the pre-fight popup); set by the scene.
    std::function<void()> showBeforePlay;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void ClickNext();
    void ClickPrev();
    /// Shows difficulty `mode` (not saved) and tells the mode listener.
    void ChangeMode(MODE mode);
    /// Level `level` (1..15 within the shown map) pressed: the fight's level record, then the pre-fight popup.
    void ClickLevel(int level);
    /// The pre-fight popup's start: the chosen level becomes the level to play and its fight opens.
    void StartFight();
    /// Each keeps one listener, replacing the last.
    void RegisterChangeMode(std::function<void()> cb) { OnChangeMode = std::move(cb); }
    void RegisterChangeMap(std::function<void()> cb) { OnChangeMap = std::move(cb); }
    /// Loads the shown map's asset and difficulty into the manager and the level record.
    void Switch();
    /// The shown map's id ("map3").
    std::string MapId() const { return "map" + std::to_string(currentMap + 1); }

    /// "Normal" or "" -> Normal, "Hard", "SrazyHard", "Nightmare"; anything else Normal.
    static MODE StrToMode(const std::string& text);
    /// Opens the next difficulty of map `idMap` when its chain is complete (its top one at level 15).
    static void SyncData(const std::string& idMap);
    /// The per-version re-sync: when the running version's flag is set, SyncData for every map, then the flag is
    /// cleared. Run at start-up and when the map screen opens.
    static void SyncSaved();
    /// Raises each map's Normal unlock to what the campaign has passed (the level to play next is open).
    static void SyncCampaign();
    /// The first-start unlock of map 1 at Normal.
    static void LogicLevel();
    /// The campaign's global number of level `levelInMap` of map `mapNumber` (1-based both).
    static int GlobalLevel(int mapNumber, int levelInMap) { return (mapNumber - 1) * LevelData::MaxLevelMap + levelInMap; }
    /// The chest key of a map, difficulty and chest level ("map2Hard_9").
    static std::string ChestKey(const std::string& idMap, MODE mode, int level);

private:
    std::function<void()> OnChangeMode, OnChangeMap;
    static inline engine::Ref<LevelManager> instance_;
};

}  // namespace game
