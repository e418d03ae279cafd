// The player's experience and level: one persistent manager that adds experience, works the level and the
// progress within it out of the cumulative level table "PlayerLevel/PlayerLevel", saves all three and tells the
// one registered listener pair (the menu badge).
#pragma once
#include <any>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace game {

/// One row of the level table: the total experience needed to stand at `Level`.
struct PlayerLevel {
    int Level = 0;
    /// Cumulative experience.
    int Exp = 0;
};

class PlayerLevelManager : public engine::Behaviour {
public:
    static constexpr const char* kTablePath = "PlayerLevel/PlayerLevel";

    /// The live manager; null before Create.
    static PlayerLevelManager* Instance() { return instance_.get(); }
    /// Creates the persistent manager once (it survives scene changes); later calls return the same one.
    static PlayerLevelManager* Create();

    int currentLevel = 1;
    int currentExp = 0;
    std::vector<PlayerLevel> listLevelExp;
    std::function<void(std::any)> OnUpdateExp;
    std::function<void(float)> OnUpdateProcessing;

    /// Adds `exp`, raises the level through the table (never lowers it), saves "PlayerExp", "ProcessingLevel_Player"
    /// and "PlayerLevel", then calls the level listener with the level and the progress listener with the progress.
    void UpdateExp(int exp);
    /// Stores both listeners, replacing any pair registered before.
    void Register(std::function<void(std::any)> level, std::function<void(float)> progress);
    void Remove();
    /// "current/needed" with group separators ("12,500/20,000"); at the top level the last row's total.
    std::string GetInforExp() const;

    /// The table rows from its text: one "level<TAB>exp" line each, the row's Exp the running sum of the exp
    /// column. Unreadable lines are skipped and logged (with `where`); a sum that would overflow stops the table.
    static std::vector<PlayerLevel> ReadTable(const std::string& text, const std::string& where);
    /// The level reached with `exp` from `level` over `rows` (the last row whose total is reached; never lower
    /// than `level`).
    static int LevelFor(const std::vector<PlayerLevel>& rows, int level, int exp);
    /// Progress 0..1 within `level` with `exp`; 1 at or above the top level, also for an empty table.
    static float Progress(const std::vector<PlayerLevel>& rows, int level, int exp);

    void Awake() override;
    void OnDestroy() override;

private:
    static inline engine::Ref<PlayerLevelManager> instance_;
};

}  // namespace game
