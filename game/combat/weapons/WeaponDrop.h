// The drop table: the wear thresholds of enemy-held weapons by difficulty mode and map.
#pragma once
#include <array>
#include <string>
#include <vector>

namespace game {

struct MapWeaponDrop {
    /// Thresholds for a holder whose upper arm was struck at most once, exactly twice, three or more times.
    std::array<int, 3> ratioDrop{};
};

struct ModeWeaponDrop {
    /// Element k - 1 is map k.
    std::array<MapWeaponDrop, 5> mapWeaponDrop{};
};

struct WeaponDrop {
    static constexpr int kModes = 4, kMaps = 5;
    /// Element m - 1 is mode m (Normal, Hard, SrazyHard, Nightmare).
    std::vector<ModeWeaponDrop> listRatioDrop;
    /// The source text last loaded.
    std::string path;

    /// Fills the table from the text asset at `path`: line 5 x (mode - 1) + (map - 1) holds a label and three
    /// thresholds separated by TABs. A missing line or field is logged (file, line, field) and reads as 1.
    void LoadData(const std::string& path);
    /// Parses `text` (named `where` in log lines) the same way.
    void Parse(const std::string& text, const std::string& where);
    /// The row of `mode` (1..4) and `map` (1..5); values outside are clamped to the nearest row (the campaign
    /// has more maps than the table; a level without a mode reads as Normal).
    std::array<int, 3> GetRatio(int mode, int map) const;
};

}  // namespace game
