// Achievement definitions: reading the asset and building its levels.
#include "game/economy/AchievementConfig.h"

#include "game/shell/saved/AchievementData.h"

#include <spdlog/spdlog.h>

#include <climits>

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"

namespace game {

// Turns achievement assets into checked level lists and answers whether a reward is waiting.
// ReadJson copies the raw fields and runs GetValue, which pairs the dash-separated targets and
// rewards into listTarget_Reward. A refused definition leaves that list empty, and Load reads an
// empty list as no achievement. AnyClaimable goes through Load too, so it skips refused
// definitions and compares the rest with the progress kept in AchievementData.
const char* Name(AchievementID id) {
    static constexpr const char* kNames[] = {"None", "A1", "A2", "A3", "A4", "A5", "A6", "A7", "A8", "A9", "A10"};
    int i = int(id);
    return i >= 0 && i <= 10 ? kNames[i] : "None";
}

namespace {
// Keeps empty parts, so the result has one part more than the text has dashes: "10--5" gives "10",
// "" and "5". A minus sign therefore splits like any dash and never reaches the parser.
std::vector<std::string> SplitDash(const std::string& text) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;) {
        size_t dash = text.find('-', start);
        parts.push_back(text.substr(start, dash == std::string::npos ? std::string::npos : dash - start));
        if (dash == std::string::npos) break;
        start = dash + 1;
    }
    return parts;
}
}  // namespace

std::string AchievementConfig::intToXL(int index) {
    static constexpr const char* kNumerals[] = {"I", "II", "III", "IV", "V", "VI", "VII", "VIII", "IX", "X"};
    return index >= 1 && index <= 10 ? kNumerals[index - 1] : "Null";
}

// The tens digit picks the map and the ones digit the difficulty: 24 gives "BLOODY ARENA mode
// Nightmare". 20 fails on difficulty 0 and 61 on map 6. GetValue uses the empty result as its
// validity test.
std::string AchievementConfig::PerfectionText(int target) {
    if (target < 11 || target > 99) return {};
    int map = target / 10, mode = target % 10;
    if (map < 1 || map > 5 || mode < 1 || mode > 4) return {};
    return std::string(kMapNames[map - 1]) + " mode " + kModeNames[mode - 1];
}

bool AchievementConfig::GetValue(const std::string& where) {
    listTarget_Reward.clear();
    // An empty text counts as a definition without levels, not as an error, so this answers true
    // and logs nothing here.
    if (stringValue.empty() || strinReward.empty()) return true;
    auto targets = SplitDash(stringValue);
    auto rewards = SplitDash(strinReward);
    // Clears the levels already pushed, so a bad third part does not leave the first two behind as
    // a shorter achievement.
    auto refuse = [&](const std::string& why) {
        listTarget_Reward.clear();
        spdlog::warn("{}: {}; the achievement has no levels", where, why);
        return false;
    };
    // Surplus rewards are tolerated and ignored, since the loop runs over the targets; this check
    // keeps rewards[i] in bounds.
    if (rewards.size() < targets.size())
        return refuse("strinReward \"" + engine::Excerpt(strinReward) + "\" has fewer rewards than stringValue has targets");
    for (size_t i = 0; i < targets.size(); ++i) {
        auto target = engine::Parse::Int(targets[i]);
        auto reward = engine::Parse::Int(rewards[i]);
        // The range is tested on the parsed value before the casts to int below, which would
        // otherwise change a too large number.
        if (!target || *target < 0 || *target > INT_MAX)
            return refuse("stringValue part " + std::to_string(i + 1) + " \"" + engine::Excerpt(targets[i]) +
                          "\" is not a target");
        if (!reward || *reward < 0 || *reward > INT_MAX)
            return refuse("strinReward part " + std::to_string(i + 1) + " \"" + engine::Excerpt(rewards[i]) +
                          "\" is not a gem reward");
        if (achievementType == AchievementType::Perfection && PerfectionText(int(*target)).empty())
            return refuse("Perfection target " + std::to_string(*target) +
                          " is not a map 1..5 followed by a difficulty 1..4");
        // "10-50" with rewards "5-20" becomes I: 10 for 5 gems, then II: 50 for 20 gems.
        listTarget_Reward.push_back({intToXL(int(i) + 1), int(*target), TypeReward::Gem, int(*reward)});
    }
    return true;
}

std::shared_ptr<const AchievementConfig> AchievementConfig::Load(AchievementID id) {
    std::string path = std::string(kFolder) + Name(id);
    auto config = engine::Resources::Load<AchievementConfig>(path);
    if (!config) return nullptr;
    if (config->listTarget_Reward.empty()) {
        engine::Log::WarnOnce("AchievementConfig:empty:" + path, path + ": the achievement has no levels; its row is hidden");
        return nullptr;
    }
    return config;
}

void ReadJson(const engine::JsonReader& j, AchievementConfig& c) {
    int id = j.Int("ID", 0, 0, 10);
    c.ID = AchievementID(id);
    int type = j.Int("achievementType", 0, 0, 10);
    c.achievementType = AchievementType(type);
    c.AchievementName = j.String("AchievementName");
    c.DescribeBefore = j.String("DescribeBefore");
    c.DescribeAfter = j.String("DescribeAfter");
    c.stringValue = j.String("stringValue");
    c.strinReward = j.String("strinReward");
    // The result can be dropped because a refusal shows as an empty listTarget_Reward, which Load
    // checks.
    c.GetValue(j.File());
}

bool AchievementConfig::AnyClaimable() {
    for (int i = 1; i <= 10; ++i) {
        auto config = Load(AchievementID(i));
        if (!config) continue;
        auto type = config->achievementType;
        int level = AchievementData::GetCurrentLevel(type);
        // The level is a zero-based index of the step being worked on; with three steps, level 3
        // means none is left.
        if (level < 0 || level >= int(config->listTarget_Reward.size())) continue;
        const auto& step = config->listTarget_Reward[size_t(level)];
        std::string sub = type == AchievementType::Perfection ? std::to_string(step.target) : "";
        int target = type == AchievementType::Perfection ? 45 : step.target;
        // The claim key joins the type's name and the zero-based level, so the first step's key
        // ends in "_0".
        if (AchievementData::GetCurrentValue(type, sub) >= target &&
            !AchievementData::GetClaimAchievement(std::string(Name(type)) + "_" + std::to_string(level)))
            return true;
    }
    return false;
}

}  // namespace game
