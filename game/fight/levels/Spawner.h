// A campaign level's line-up asset: the enemies in fighting order, the weapon each holds, and their stats,
// filled from the designers' two tab-separated tables (the level table and the map's enemy stat table).
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "game/fight/levels/LevelData.h"
#include "game/heroes/CharacterFormat.h"
#include "game/shell/core/GameTypes.h"

namespace game {

/// Level within a map: None 0, L1 .. L15 = 1 .. 15.
enum class LEVELID { None = 0 };

struct LevelConfig {
    /// Row key: map number, "-", level number ("3-12").
    std::string state;
    int numberEnemy = 0;
    std::vector<std::string> listEnemy;
    std::vector<WeaponID> list_weaponID;
};

class Spawner {
public:
    std::string pathText;
    std::string pathTextInfo;
    LEVELID levelID = LEVELID::None;
    MODE mode = MODE::None;
    LevelConfig levelConfig;
    std::vector<CharacterFormat> enemisFormat;
    int _idMap = 0;
    /// The asset's own name ("Spawner12"); the import reads the level number from it.
    std::string name;

    /// Stat column group of `mode`: Normal 0, Hard 1, SrazyHard 2, Nightmare 3, otherwise 0.
    int ModeToIndex() const;
    /// Fills the line-up and the stats from the two tables.
    void _OnValidate();
    /// Takes one level-table row when it belongs to `idLevel`.
    bool GetData(const std::string& text, const std::string& idLevel);
    void GetEnemyInfo();
    bool _GetInfo(const std::string& text);
    CharacterFormat GetFormat(const std::string& text) const;

    /// The line-up asset at `path` ("EnemyInMap/map3/Normal/Spawner12"): its JSON names the tables, the map
    /// number and the mode, and the line-up is imported from the tables. Null and a log line when the asset
    /// or its tables are missing or malformed, or the line-up breaks what the fight relies on.
    static std::shared_ptr<const Spawner> Load(const std::string& path);
    /// The resource path of level `levelInMap` of map `idMap` at `mode`.
    static std::string PathOf(const std::string& idMap, MODE mode, int levelInMap);
};

}  // namespace game
