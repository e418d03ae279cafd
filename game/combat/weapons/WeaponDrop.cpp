// Reading the drop table's text.
#include "game/combat/weapons/WeaponDrop.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <charconv>
#include <sstream>

#include "engine/core/Resources.h"

namespace game {

namespace {
std::vector<std::string> Split(const std::string& s, char sep) {
    std::vector<std::string> out;
    std::string part;
    std::istringstream in(s);
    while (std::getline(in, part, sep)) out.push_back(part);
    if (!s.empty() && s.back() == sep) out.emplace_back();
    return out;
}
/// A decimal integer with an optional sign and surrounding white space.
bool ParseInt(const std::string& s, int& out) {
    size_t b = s.find_first_not_of(" \t\r\n"), e = s.find_last_not_of(" \t\r\n");
    if (b == std::string::npos) return false;
    std::string t = s.substr(b, e - b + 1);
    if (!t.empty() && t[0] == '+') t.erase(0, 1);
    auto [p, ec] = std::from_chars(t.data(), t.data() + t.size(), out);
    return ec == std::errc() && p == t.data() + t.size();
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
            const size_t index = size_t(kMaps * m + k);
            std::vector<std::string> fields = index < lines.size() ? Split(lines[index], '\t') : std::vector<std::string>{};
            for (int f = 1; f <= 3; ++f) {
                int value = 1;
                if (size_t(f) >= fields.size() || !ParseInt(fields[size_t(f)], value)) {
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
    if (listRatioDrop.empty()) return {1, 1, 1};
    int m = std::clamp(mode, 1, int(listRatioDrop.size()));
    int k = std::clamp(map, 1, kMaps);
    return listRatioDrop[size_t(m - 1)].mapWeaponDrop[size_t(k - 1)].ratioDrop;
}

}  // namespace game
