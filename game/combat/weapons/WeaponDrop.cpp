// Reading the drop table's text.
#include "game/combat/weapons/WeaponDrop.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <limits>
#include <sstream>

#include "engine/core/Format.h"
#include "engine/core/Resources.h"

namespace game {

namespace {
// Parses the drop table into four modes of five maps with three thresholds each, and answers
// lookups by 1-based mode and map. LoadData fetches the text and passes it to Parse, which splits
// lines, then TAB fields, and fills the whole grid even when text is short. GetRatio then clamps
// its arguments into that grid.
std::vector<std::string> Split(const std::string& s, char sep) {
    std::vector<std::string> out;
    std::string part;
    std::istringstream in(s);
    while (std::getline(in, part, sep)) out.push_back(part);
    // getline yields no empty last piece, so "a" plus a separator would give one field; this adds
    // the empty second one.
    if (!s.empty() && s.back() == sep) out.emplace_back();
    return out;
}
/// A decimal integer within int range, through the shared number reader (one optional sign, blanks around).
bool ParseInt(const std::string& s, int& out) {
    auto v = engine::Parse::Int(s);
    // The range is tested before the cast, and `out` stays untouched on failure.
    if (!v || *v < std::numeric_limits<int>::min() || *v > std::numeric_limits<int>::max()) return false;
    out = int(*v);
    return true;
}
}  // namespace

void WeaponDrop::LoadData(const std::string& p) {
    auto text = engine::Resources::LoadText(p);
    if (!text) spdlog::warn("{}: drop table missing; every enemy weapon drops at its first blocked strike pair", p);
    Parse(text ? *text : std::string(), p);
    path = p;
}

void WeaponDrop::Parse(const std::string& text, const std::string& where) {
    listRatioDrop.clear();
    std::vector<std::string> lines = Split(text, '\n');
    for (int m = 0; m < kModes; ++m) {
        ModeWeaponDrop mode;
        for (int k = 0; k < kMaps; ++k) {
            // Mode 2, map 3 has m = 1 and k = 2, so index 5 x 1 + 2 = 7, the eighth line.
            const size_t index = size_t(kMaps * m + k);
            std::vector<std::string> fields = index < lines.size() ? Split(lines[index], '\t') : std::vector<std::string>{};
            for (int f = 1; f <= 3; ++f) {
                int value = 1;
                if (size_t(f) >= fields.size() || !ParseInt(fields[size_t(f)], value)) {
                    // With no text at all, 60 warnings (4 x 5 x 3) would only repeat the one from
                    // LoadData.
                    if (!text.empty()) spdlog::warn("{}: line {} field {} is not a threshold; 1 is used", where, index + 1, f);
                    value = 1;
                }
                mode.mapWeaponDrop[size_t(k)].ratioDrop[size_t(f - 1)] = value;
            }
        }
        listRatioDrop.push_back(mode);
    }
}

std::array<int, 3> WeaponDrop::GetRatio(int mode, int map) const {
    // Before the first Parse the list is empty, and clamp with an upper bound of 0 under a lower
    // bound of 1 is undefined.
    if (listRatioDrop.empty()) return {1, 1, 1};
    int m = std::clamp(mode, 1, int(listRatioDrop.size()));
    int k = std::clamp(map, 1, kMaps);
    return listRatioDrop[size_t(m - 1)].mapWeaponDrop[size_t(k - 1)].ratioDrop;
}

}  // namespace game
