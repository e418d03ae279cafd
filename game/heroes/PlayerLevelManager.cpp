// Experience, level search and progress over the cumulative level table.
#include "game/heroes/PlayerLevelManager.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <climits>
#include <sstream>

#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/JsonReader.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "game/shell/saved/GameData.h"

namespace game {

// Keeps the player's experience and level in one object that outlives scene changes. Awake
// publishes it in instance_, takes over the saved values and loads the level table; UpdateExp then
// works out the new level and progress, saves them and tells the listeners. In the table, level L
// is the row at index L - 1: the search and the progress go by position and do not read the Level
// column.
PlayerLevelManager* PlayerLevelManager::Create() {
    if (auto* m = instance_.get()) return m;
    auto* go = engine::GameObject::Create("PlayerLevelManager");
    engine::DontDestroyOnLoad(go);
    return go->AddComponent<PlayerLevelManager>();
}

void PlayerLevelManager::Awake() {
    // A second manager removes its own object and returns before it touches the shared reference
    // or loads anything.
    if (instance_.get() && instance_.get() != this) {
        engine::Destroy(gameObject());
        return;
    }
    instance_ = engine::Ref<PlayerLevelManager>(this);
    currentLevel = std::max(1, GameData::PlayerLevel());
    currentExp = std::max(0, GameData::PlayerExp());
    auto text = engine::Resources::LoadText(kTablePath);
    std::string where = kTablePath;
    where += ".txt";
    // A missing text is read as an empty one, which gives an empty table; progress then counts as
    // full and the level stays put.
    listLevelExp = ReadTable(text ? *text : std::string(), where);
    if (listLevelExp.size() < 100)
        spdlog::warn("{}.txt: {} rows, fewer than the 100 the profile expects; the last row is the top level", kTablePath,
                     listLevelExp.size());
}

void PlayerLevelManager::OnDestroy() {
    // Only the published manager clears the reference, so a duplicate being destroyed leaves the
    // live one reachable.
    if (instance_.get() == this) instance_.reset();
}

// Amounts of 0, 100 and 150 become totals of 0, 100 and 250. A skipped line leaves no gap: the
// next good row takes its position.
std::vector<PlayerLevel> PlayerLevelManager::ReadTable(const std::string& text, const std::string& where) {
    std::vector<PlayerLevel> rows;
    std::istringstream in(text);
    std::string line;
    int64_t sum = 0;
    int n = 0;
    while (std::getline(in, line)) {
        ++n;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.find_first_not_of(" \t") == std::string::npos) continue;
        size_t tab = line.find('\t');
        auto level = engine::Parse::Int(std::string_view(line).substr(0, tab));
        // Without the tab check, npos + 1 would wrap to 0 and the whole line would be parsed as
        // the experience.
        auto exp = tab == std::string::npos ? std::nullopt : engine::Parse::Int(std::string_view(line).substr(tab + 1));
        if (!level || !exp || *exp < 0) {
            spdlog::warn("{}: line {} is not \"level<TAB>exp\" with exp of 0 or more (\"{}\"); skipped", where, n,
                         engine::Excerpt(line));
            continue;
        }
        if (sum + *exp > INT_MAX) {
            spdlog::warn("{}: line {} takes the total past {}; the table ends before it", where, n, INT_MAX);
            // Ending the table here, rather than skipping the row, keeps a missing amount from
            // making later totals too low.
            break;
        }
        sum += *exp;
        rows.push_back({int(std::clamp<int64_t>(*level, INT_MIN, INT_MAX)), int(sum)});
    }
    return rows;
}

// With totals 0, 100 and 250, level 1 and 260 experience reach level 3 in one call. At level 2
// with 50 experience no row matches and the level stays 2.
int PlayerLevelManager::LevelFor(const std::vector<PlayerLevel>& rows, int level, int exp) {
    const int n = int(rows.size());
    int found = level;
    // Every row is looked at: one call may cross several levels, and the search does not stop at a row missed.
    for (int i = std::max(level, 1); i <= n; ++i)
        if (exp >= rows[size_t(i - 1)].Exp) found = i;
    return found;
}

// The row at index `level` belongs to the next level. With totals of 100 and 250 at level 2, 175
// experience gives 1 - 75 / 150 = 0.5.
float PlayerLevelManager::Progress(const std::vector<PlayerLevel>& rows, int level, int exp) {
    const int n = int(rows.size());
    if (level >= n || n == 0) return 1.f;
    if (level < 1) return 0.f;
    const float next = float(rows[size_t(level)].Exp), here = float(rows[size_t(level - 1)].Exp);
    // Two rows with the same total leave no span to divide by: the level is either reached or not.
    if (next <= here) return float(exp) >= next ? 1.f : 0.f;
    return std::clamp(1.f - (next - float(exp)) / (next - here), 0.f, 1.f);
}

void PlayerLevelManager::UpdateExp(int exp) {
    // The sum is formed in 64 bits so that it cannot overflow before the clamp. A negative amount
    // lowers the experience, down to 0, but not the level.
    currentExp = int(std::clamp<int64_t>(int64_t(currentExp) + exp, 0, INT_MAX));
    GameData::SetPlayerExp(currentExp);
    currentLevel = LevelFor(listLevelExp, currentLevel, currentExp);
    const float progress = Progress(listLevelExp, currentLevel, currentExp);
    GameData::SetProcessingLevel(progress);
    GameData::SetPlayerLevel(currentLevel);
    spdlog::info("player level {} exp {} progress {}", currentLevel, currentExp, engine::Format::General(progress));
    // The listeners may replace themselves: each is copied before it runs.
    if (auto level = OnUpdateExp) level(std::any(currentLevel));
    if (auto bar = OnUpdateProcessing) bar(progress);
}

void PlayerLevelManager::Register(std::function<void(std::any)> level, std::function<void(float)> progress) {
    OnUpdateExp = std::move(level);
    OnUpdateProcessing = std::move(progress);
}

void PlayerLevelManager::Remove() {
    OnUpdateExp = nullptr;
    OnUpdateProcessing = nullptr;
}

std::string PlayerLevelManager::GetInforExp() const {
    const int n = int(listLevelExp.size());
    int target = currentExp;
    // Index currentLevel is the next level's row; the clamp falls back to the last row at the top
    // level. With an empty table the current experience stands on both sides.
    if (n > 0) target = listLevelExp[size_t(std::clamp(currentLevel, 0, n - 1))].Exp;
    return engine::Format::Group(currentExp) + "/" + engine::Format::Group(target);
}

}  // namespace game
