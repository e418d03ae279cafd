// One achievement's definition, the data asset "AchievementConfig/A1".."A10": what it counts, its texts and its
// levels (a target and a gem reward each), with the level numerals "I".."X".
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/JsonReader.h"
#include "game/shell/core/GameTypes.h"

namespace game {

enum class AchievementID { None = 0, A1, A2, A3, A4, A5, A6, A7, A8, A9, A10 };
const char* Name(AchievementID id);

/// One level of an achievement.
struct Target_Reward {
    std::string IndexRoman;
    int target = 0;
    TypeReward typeReward = TypeReward::Gem;
    int reward = 0;
};

struct AchievementConfig {
    static constexpr const char* kFolder = "AchievementConfig/";
    /// The map names a Perfection target's first digit picks (maps 1..5) and the difficulty names of its second
    /// digit (MODE 1..4).
    static constexpr const char* kMapNames[5] = {"DEATH GRAVAYARD", "BLOODY ARENA", "HELL PRISON", "HELL CAVE",
                                                 "CHEMICAL FACTORY"};
    static constexpr const char* kModeNames[4] = {"Normal", "Hard", "Crazy Hard", "Nightmare"};

    AchievementID ID = AchievementID::None;
    AchievementType achievementType = AchievementType::None;
    std::string AchievementName;
    std::string DescribeBefore;
    std::string DescribeAfter;
    /// Targets and rewards, "-" separated ("10-50-100").
    std::string stringValue;
    std::string strinReward;
    std::vector<Target_Reward> listTarget_Reward;

    /// Rebuilds the levels from the two texts. A part that is not a whole number, a reward list shorter than the
    /// target list, or a Perfection target that does not name a map 1..5 and a difficulty 1..4 refuses the whole
    /// definition: no levels, one log line naming `where`. False in that case.
    bool GetValue(const std::string& where = "achievement");
    /// "I".."X" for 1..10, "Null" for any other index.
    static std::string intToXL(int index);
    /// The map and difficulty a Perfection target names ("HELL PRISON mode Normal" for 31); empty when it names none.
    static std::string PerfectionText(int target);

    /// The definition of `id`, loaded from its asset with its levels built; null (logged) when missing or refused.
    static std::shared_ptr<const AchievementConfig> Load(AchievementID id);
    /// Some achievement has reached its current target and is not claimed yet.
    static bool AnyClaimable();
};

void ReadJson(const engine::JsonReader& j, AchievementConfig& c);

}  // namespace game
