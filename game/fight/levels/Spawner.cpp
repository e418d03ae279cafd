// The line-up import from the level table and the enemy stat table, and the run-time load of a level's asset.
#include "game/fight/levels/Spawner.h"

#include <spdlog/spdlog.h>

#include <set>

#include "engine/core/Format.h"
#include "engine/core/Resources.h"

namespace game {

namespace {

// The set includes "\r", so a table saved with Windows line ends leaves no stray character in a
// row's last field. Text of whitespace alone gives an empty string.
std::string Trim(std::string_view s) {
    const char* ws = " \t\r\n\v\f";
    auto b = s.find_first_not_of(ws);
    if (b == std::string_view::npos) return {};
    auto e = s.find_last_not_of(ws);
    return std::string(s.substr(b, e - b + 1));
}

// Empty pieces are kept, so a blank cell does not shift the columns after it: "a", tab, tab, "b"
// gives three fields. Empty input gives one empty piece, which is why callers read element 0
// without checking the size.
std::vector<std::string> Split(std::string_view s, char sep) {
    std::vector<std::string> out;
    size_t start = 0;
    while (true) {
        auto p = s.find(sep, start);
        out.emplace_back(s.substr(start, p == std::string_view::npos ? std::string_view::npos : p - start));
        if (p == std::string_view::npos) break;
        start = p + 1;
    }
    return out;
}

std::optional<WeaponID> WeaponFromName(const std::string& name) {
    for (int i = 0; i <= 17; ++i)
        if (name == Name(WeaponID(i))) return WeaponID(i);
    return std::nullopt;
}

// A missing or unreadable cell costs one stat, not the whole line-up: it is logged with its row
// and counts as 0.
float Number(const std::vector<std::string>& fields, size_t i, const std::string& row) {
    if (i >= fields.size()) {
        spdlog::warn("Spawner: stat row \"{}\" has no field {}; 0", row, i);
        return 0;
    }
    auto v = engine::Parse::Float(Trim(fields[i]));
    if (!v) spdlog::warn("Spawner: stat row \"{}\" field {} \"{}\" is not a number; 0", row, i, fields[i]);
    return v.value_or(0);
}

}  // namespace

int Spawner::ModeToIndex() const {
    switch (mode) {
        case MODE::Hard:
            return 1;
        case MODE::SrazyHard:
            return 2;
        case MODE::Nightmare:
            return 3;
        default:
            return 0;
    }
}

// Needs name, pathText, pathTextInfo, mode and _idMap filled in beforehand. It returns with the
// line-up untouched when no level number or mode is known.
void Spawner::_OnValidate() {
    // The level number is what follows the first "r": "Spawner12" splits into "Spawne" and "12".
    // Numbers outside 1 to 15 leave levelID as it was.
    auto pieces = Split(name, 'r');
    if (pieces.size() >= 2) {
        auto n = engine::Parse::Int(pieces[1]);
        if (n && *n >= 1 && *n <= 15) levelID = LEVELID(int(*n));
    }
    if (levelID == LEVELID::None || mode == MODE::None) return;
    // Emptied first because the stats are appended; importing twice would otherwise double them.
    enemisFormat.clear();
    levelConfig.listEnemy.clear();
    levelConfig.list_weaponID.clear();
    std::string idLevel = std::to_string(_idMap) + "-" + std::to_string(int(levelID));
    // The first row with the matching key wins. GetEnemyInfo has to come after this loop, since it
    // takes the number of stat rows to read from listEnemy.
    for (const auto& row : Split(LevelData::GetLevelConfig(pathText), '\n'))
        if (GetData(Trim(row), idLevel)) break;
    GetEnemyInfo();
}

// The columns read are the key, the enemy count and a comma list of enemies, each with an optional
// "-" and weapon. "3-12", "2", "C4,C7" gives enemies C4 and C7, both with WeaponID::None.
bool Spawner::GetData(const std::string& text, const std::string& idLevel) {
    auto fields = Split(text, '\t');
    if (Trim(fields[0]) != idLevel) return false;
    LevelConfig cfg;
    cfg.state = idLevel;
    cfg.numberEnemy = fields.size() > 1 ? engine::Parse::IntOr(Trim(fields[1]), 0) : 0;
    if (fields.size() > 2) {
        for (const auto& entry : Split(Trim(fields[2]), ',')) {
            auto parts = Split(entry, '-');
            cfg.listEnemy.push_back(Trim(parts[0]));
            WeaponID w = WeaponID::None;
            if (parts.size() > 1) {
                auto found = WeaponFromName(parts[1]);
                if (!found) spdlog::warn("Spawner: level {} weapon \"{}\" is not a weapon; bare hands", idLevel, parts[1]);
                w = found.value_or(WeaponID::None);
            }
            // Pushed for each enemy, armed or not, so index i means the same enemy in both lists;
            // EnemySpawner::CreateEnemy relies on that.
            cfg.list_weaponID.push_back(w);
        }
    }
    levelConfig = std::move(cfg);
    return true;
}

// The stat table carries no enemy id that is checked: the first row of this level belongs to the
// first enemy, the second to the second, and so on.
void Spawner::GetEnemyInfo() {
    size_t count = levelConfig.listEnemy.size();
    std::string text = Trim(LevelData::GetLevelEnemyInfo(pathTextInfo));
    for (const auto& row : Split(text, '\n')) {
        if (!_GetInfo(row)) continue;
        // The row just taken was the last one needed. With two enemies the first match lowers
        // count to 1 and the second ends the loop.
        if (count <= 1) break;
        --count;
    }
}

bool Spawner::_GetInfo(const std::string& text) {
    auto fields = Split(text, '\t');
    if (Trim(fields[0]) != std::to_string(int(levelID))) return false;
    enemisFormat.push_back(GetFormat(text));
    return true;
}

// Each difficulty owns four neighbouring columns starting at 4 * k + 2: Normal reads 2 to 5, Hard
// 6 to 9, SrazyHard 10 to 13 and Nightmare 14 to 17.
CharacterFormat Spawner::GetFormat(const std::string& text) const {
    size_t k = size_t(ModeToIndex());
    auto fields = Split(text, '\t');
    CharacterFormat f;
    f.ATK = Number(fields, 4 * k + 2, text);
    f.DEF = Number(fields, 4 * k + 3, text);
    f.HP = Number(fields, 4 * k + 4, text);
    f.Speed = Number(fields, 4 * k + 5, text);
    return f;
}

// The last segment must keep the form "Spawner" plus number, because Load takes the asset's name
// from it and _OnValidate reads the level out of that name.
std::string Spawner::PathOf(const std::string& idMap, MODE mode, int levelInMap) {
    return "EnemyInMap/" + idMap + "/" + Name(mode) + "/Spawner" + std::to_string(levelInMap);
}

// The result is cached under its path and shared, hence const; whoever wants to change a line-up
// copies it first, as EnemySpawner::Awake does.
std::shared_ptr<const Spawner> Spawner::Load(const std::string& path) {
    return engine::Resources::Cached<const Spawner>(path, [path]() -> std::shared_ptr<const Spawner> {
        auto j = engine::Resources::LoadJson(path);
        if (!j) return nullptr;
        auto s = std::make_shared<Spawner>();
        // An absent field and one of the wrong type both read as empty, so the single check below
        // rejects either.
        auto text = [&](const char* field) {
            auto it = j->find(field);
            return it != j->end() && it->is_string() ? it->get<std::string>() : std::string{};
        };
        s->pathText = text("pathText");
        s->pathTextInfo = text("pathTextInfo");
        s->mode = MODEFromName(text("mode")).value_or(MODE::None);
        auto idMap = j->find("_idMap");
        s->_idMap = idMap != j->end() && idMap->is_number_integer() ? idMap->get<int>() : 0;
        // Must precede _OnValidate, which finds the level in the name. For a path without a slash,
        // rfind gives npos, npos + 1 wraps to 0, and the whole path is the name.
        s->name = path.substr(path.rfind('/') + 1);
        if (s->pathText.empty() || s->pathTextInfo.empty() || s->mode == MODE::None || s->_idMap <= 0) {
            engine::Resources::ReportBadAsset(path, "needs pathText, pathTextInfo, mode and a positive _idMap");
            return nullptr;
        }
        s->_OnValidate();
        auto& cfg = s->levelConfig;
        // Also catches an asset name without a usable level number, since _OnValidate then returns
        // before reading any table.
        if (cfg.listEnemy.empty()) {
            engine::Resources::ReportBadAsset(path, "the level table has no enemies for level " + cfg.state);
            return nullptr;
        }
        if (cfg.numberEnemy != int(cfg.listEnemy.size())) {
            spdlog::warn("Spawner \"{}\": {} enemies counted but {} listed; the list counts", path, cfg.numberEnemy,
                         cfg.listEnemy.size());
            cfg.numberEnemy = int(cfg.listEnemy.size());
        }
        if (s->enemisFormat.size() != cfg.listEnemy.size()) {
            spdlog::warn("Spawner \"{}\": {} stat rows for {} enemies; missing rows are zero", path, s->enemisFormat.size(),
                         cfg.listEnemy.size());
            // From here enemisFormat[i] exists for each enemy i. It can only be short, because
            // GetEnemyInfo stops at the number of enemies.
            s->enemisFormat.resize(cfg.listEnemy.size());
        }
        std::set<std::string> seen;
        for (const auto& id : cfg.listEnemy)
            if (!seen.insert(id).second) spdlog::warn("Spawner \"{}\": hero {} fights twice; both use its first stats", path, id);
        return s;
    });
}

}  // namespace game
