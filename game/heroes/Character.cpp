// Hero records: loading, the level-row text format and the stats at saved levels.
#include "game/heroes/Character.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <string_view>

#include "engine/core/Format.h"
#include "engine/core/JsonReader.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "game/shell/saved/CharacterData.h"

namespace game {
namespace {
// Turns hero data assets and tab-separated level text into shared Character records. ReadJson
// fills the fields and ends with OnValidate, which rebuilds `formats` through Convert and looks
// for the hero in the unlock table through GetUnlock and Check. Load fetches a record by path and
// runs OnValidate again if the record named another hero. Get uses the upgrade level as an index
// into `formats`, so the order of the rows decides their level, not their ID.
constexpr std::string_view kBlanks = " \t\r\n\v\f";

// Returns a view into the argument, so the underlying text must outlive the result. Text made only
// of blanks gives an empty view.
std::string_view TrimBlanks(std::string_view t) {
    auto b = t.find_first_not_of(kBlanks);
    if (b == std::string_view::npos) return {};
    return t.substr(b, t.find_last_not_of(kBlanks) - b + 1);
}

// Empty fields are kept so that columns hold their positions: two tabs in a row yield an empty
// field between them, and a line without tabs yields one field. The views point into `line`.
std::vector<std::string_view> SplitTabs(std::string_view line) {
    std::vector<std::string_view> out;
    size_t start = 0;
    for (;;) {
        size_t tab = line.find('\t', start);
        out.push_back(line.substr(start, tab == std::string_view::npos ? std::string_view::npos : tab - start));
        if (tab == std::string_view::npos) return out;
        start = tab + 1;
    }
}

std::optional<float> Number(std::string_view field) {
    auto v = engine::Parse::Float(field);
    // Infinity and NaN count as unreadable, which keeps them out of the stats.
    if (!v || !std::isfinite(*v)) return std::nullopt;
    return v;
}

/// An enumeration field written as its value name or its number; anything else keeps `fallback` (logged).
template <class E>
E ReadEnum(const engine::JsonReader& j, const char* key, int count, E fallback) {
    const nlohmann::json* v = j.Find(key);
    if (!v) return fallback;
    if (v->is_number_integer()) {
        // The fallback -1 lies outside the accepted range, so a number the reader cannot deliver
        // ends at the warning below, like one that is too large.
        int i = j.Int(key, -1);
        if (i >= 0 && i < count) return E(i);
    } else if (v->is_string()) {
        auto name = v->get<std::string>();
        for (int i = 0; i < count; ++i)
            if (name == Name(E(i))) return E(i);
    }
    // The replace handler stops dump from throwing when the value holds invalid UTF-8.
    j.Warn(key, std::string("has an unknown value ") +
                    engine::Excerpt(v->dump(-1, ' ', false, nlohmann::json::error_handler_t::replace)) + "; using " +
                    Name(fallback));
    return fallback;
}
}  // namespace

std::string Character::PathOf(CharacterID id) { return std::string("CharacterConfig/") + Name(id); }

std::shared_ptr<const Character> Character::Load(CharacterID id) {
    // Checked before a path is built, so Resources is asked only for heroes 1 to 15.
    if (int(id) < 1 || int(id) > 15) {
        engine::Log::WarnOnce("Character:none:" + std::to_string(int(id)),
                              "no hero record for hero value " + std::to_string(int(id)));
        return nullptr;
    }
    auto record = engine::Resources::Load<Character>(PathOf(id));
    if (!record) return nullptr;
    if (record->characterID != id) {
        // The path names the hero; a record that names another (or none) is completed from its path once.
        if (record->characterID != CharacterID::None)
            spdlog::warn("{} names hero {}; using {}", PathOf(id), Name(record->characterID), Name(id));
        record->characterID = id;
        // The rows must be read again: the earlier run in ReadJson used the hero named in the
        // record, or read none at all if it named none.
        record->OnValidate();
    }
    return record;
}

std::shared_ptr<const Character> Character::Load(const std::string& hero) {
    auto id = CharacterIDFromName(hero);
    if (!id || *id == CharacterID::None) {
        engine::Log::WarnOnce("Character:name:" + hero, "no hero record for hero name \"" + hero + "\"");
        return nullptr;
    }
    return Load(*id);
}

Stat Character::Get(UPGRADE_TYPE UT) const { return Get(UT, CharacterData::CharacterLevel(characterID, UT)); }

Stat Character::Get(UPGRADE_TYPE UT, int level) const {
    Stat s;
    s.currentLevel = level;
    // Leaves before any row is touched; the result carries the level but no value from the table.
    if (UT == UPGRADE_TYPE::None || int(UT) > int(UPGRADE_TYPE::SPEED)) return s;
    if (formats.empty()) {
        engine::Log::WarnOnce("Character:norows:" + PathOf(characterID),
                              PathOf(characterID) + " has no level rows; its stats read as 0");
        return s;
    }
    int last = int(formats.size()) - 1;
    // Needs at least one row, which the check above ensures. With rows 0 to 9, level 12 reads row
    // 9 and level -1 reads row 0.
    int row = std::clamp(level, 0, last);
    if (row != level)
        engine::Log::WarnOnce(
            "Character:clamp:" + PathOf(characterID) + ":" + std::to_string(level),
            PathOf(characterID) + " has no row for level " + std::to_string(level) + "; reading level " + std::to_string(row));
    s.Value = formats[size_t(row)].GetValue(UT);
    return s;
}

CharacterStat Character::CurrentFormat() const {
    CharacterStat stat;
    stat.ATK = Get(UPGRADE_TYPE::ATK);
    stat.DEF = Get(UPGRADE_TYPE::DEF);
    stat.HP = Get(UPGRADE_TYPE::HP);
    stat.SPD = Get(UPGRADE_TYPE::SPEED);
    return stat;
}

std::optional<CharacterFormat> Character::Convert(const std::string& flevel) {
    auto fields = SplitTabs(flevel);
    // Fields after the fifth are ignored, so a row may carry extra columns.
    if (fields.size() < 5) return std::nullopt;
    CharacterFormat f;
    auto id = engine::Parse::Int(fields[0]);
    auto atk = Number(fields[1]);
    auto def = Number(fields[2]);
    auto hp = Number(fields[3]);
    // Speed: designers write the decimal comma ("1,15"); a point is read the same, a sign is not allowed.
    std::string_view speedText = TrimBlanks(fields[4]);
    // The empty test comes first because front() on an empty view is undefined.
    auto speed = speedText.empty() || speedText.front() == '-' || speedText.front() == '+' ? std::nullopt : Number(speedText);
    // The range test on the ID comes before the cast to int, so the cast cannot change the number.
    // One bad field rejects the whole row.
    if (!id || *id < INT_MIN || *id > INT_MAX || !atk || !def || !hp || !speed) return std::nullopt;
    f.ID = int(*id);
    f.ATK = *atk;
    f.DEF = *def;
    f.HP = *hp;
    f.Speed = *speed;
    return f;
}

void Character::OnValidate() {
    // Without a hero there is no level text to look up, so `formats` stays as it is.
    if (characterID == CharacterID::None) return;
    // Makes repeated calls harmless: rows are replaced, not appended a second time.
    formats.clear();
    std::string text = CharacterData::LevelData(characterID);
    std::string_view rest = text;
    if (rest.starts_with("\xEF\xBB\xBF")) rest.remove_prefix(3);  // a byte-order mark left by a text editor
    int lineNumber = 0;
    while (!rest.empty()) {
        size_t lf = rest.find('\n');
        std::string_view line = rest.substr(0, lf);
        // A last line without a line feed is still handled; `rest` then becomes empty and ends the
        // loop.
        rest = lf == std::string_view::npos ? std::string_view() : rest.substr(lf + 1);
        // Counted before blank lines are skipped, so the number in the warning matches the line in
        // the text.
        ++lineNumber;
        if (TrimBlanks(line).empty()) continue;
        auto row = Convert(std::string(line));
        if (!row) {
            spdlog::warn("{}: line {} is not a level row (\"{}\"); rows from there on are ignored", PathOf(characterID),
                         lineNumber, engine::Excerpt(TrimBlanks(line)));
            // Stops instead of skipping, because position is level: dropping the row of level 3
            // would make the row of level 4 answer for level 3.
            break;
        }
        formats.push_back(*row);
    }
    // A missing unlock row is only reported; the record and its level rows stay in use.
    if (!GetUnlock())
        engine::Log::WarnOnce("Character:unlock:" + PathOf(characterID),
                              std::string("CharacterConfig/UnlockConfig has no row for hero ") + Name(characterID));
}

bool Character::GetUnlock() const {
    std::string table = CharacterData::UnlockConfig();
    std::string_view rest = table;
    while (!rest.empty()) {
        size_t lf = rest.find('\n');
        // When no line feed is left, substr takes the remainder, so the last line is checked
        // before the loop ends.
        if (Check(std::string(rest.substr(0, lf)))) return true;
        if (lf == std::string_view::npos) break;
        rest.remove_prefix(lf + 1);
    }
    return false;
}

bool Character::Check(const std::string& text) const {
    // Without a tab, find gives npos and the whole line is the first field. The full field is
    // compared, so a row for C10 does not match C1.
    std::string_view first = std::string_view(text).substr(0, text.find('\t'));
    return TrimBlanks(first) == Name(characterID);
}

void ReadJson(const engine::JsonReader& j, Character& c) {
    // The count is one above the highest number accepted: 18 here allows 0 to 17, and 16 for
    // characterID allows 0 to 15.
    c.weaponID = ReadEnum(j, "weaponID", 18, WeaponID::None);
    c.bMale = j.Bool("bMale", true);
    c.characterID = ReadEnum(j, "characterID", 16, CharacterID::None);
    c.TypeUnlock = ReadEnum(j, "TypeUnlock", 6, TYPE_UNLOCK::None);
    c.ValueToUnlock = j.Float("ValueToUnlock", 0.0f, 0, 1e9f);
    c.textLock = j.String("textLock");
    c.bLockHero = j.Bool("bLockHero", false);
    c.subPow = j.String("subPow");
    c.star = j.Float("star", 1.5f, 0, 10);
    c.type_Char = ReadEnum(j, "type_Char", 5, TYPE_CHAR::None);
    // Must come after characterID is read, since that field selects the level text and the unlock
    // row.
    c.OnValidate();
}

}  // namespace game
