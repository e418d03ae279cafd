/*
 * Turns level results, resource flows, ad events and load times into client messages and hands
 * them to NetManager. The matching LogConfig switch is checked first, and a record whose switch is
 * off is dropped with a warning. Level and load-time records are sent as not important, so they
 * are lost while no session runs; resource and ad records are important and go to NetManager's
 * queue instead. LogConfig::Apply replaces the switches, which are static and so take effect for
 * the next record.
 */
#include <spdlog/spdlog.h>
#include "game/services/session/LogManager.h"
#include "game/services/session/NetManager.h"

#include <algorithm>
#include <cctype>

#include "protocol/Messages.h"

namespace QVNet {

namespace {
std::string Lower(std::string s) {
    // The lambda takes unsigned char because std::tolower is undefined for negative values, which
    // a plain char can hold for bytes above 127.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return s;
}
const char* Name(LevelDifficulty d) {
    switch (d) {
        case LevelDifficulty::Normal:
            return "Normal";
        case LevelDifficulty::Hard:
            return "Hard";
        // Easy has no case of its own, so a value outside the enum is also reported as "Easy". The
        // status names below treat Fail, and the ad status names Open, in the same way.
        default:
            return "Easy";
    }
}
const char* Name(PassLevelStatus s) {
    switch (s) {
        case PassLevelStatus::Pass:
            return "Pass";
        case PassLevelStatus::FailAfterPassed:
            return "FailAfterPassed";
        case PassLevelStatus::Repass:
            return "Repass";
        default:
            return "Fail";
    }
}
const char* Name(AdsType t) { return t == AdsType::Interstitial ? "Interstitial" : "RewardedVideo"; }
const char* Name(AdsStatus s) {
    switch (s) {
        case AdsStatus::Fail:
            return "Fail";
        case AdsStatus::Success:
            return "Success";
        default:
            return "Open";
    }
}
}  // namespace

void LogManager::LogLevel(int level, LevelDifficulty difficulty, int duration, PassLevelStatus status, const std::string& where) {
    if (!LogConfig::LogLevel) {
        spdlog::warn("Server Config Turn Off Log Level");
        return;
    }
    CSLevelLog m;
    m.level = level;
    // Difficulty and status go out in lower case: Hard becomes "hard" and FailAfterPassed becomes
    // "failafterpassed". The text in where is sent as given.
    m.difficulty = Lower(Name(difficulty));
    m.duration = duration;
    m.status = Lower(Name(status));
    m.where = where;
    NetManager::Instance().Send(m, false);
}

void LogManager::LogResource(const std::string& flowType, const std::string& itemType, const std::string& itemId,
                             const std::string& currency, int amount, int level) {
    if (!LogConfig::LogResource) {
        spdlog::warn("Server Config Turn Off Log Resource");
        return;
    }
    CSResourceLog m;
    m.flowType = Lower(flowType);
    m.itemType = Lower(itemType);
    m.itemId = Lower(itemId);
    // Unlike the three fields above, the currency keeps its letter case.
    m.currency = currency;
    m.amount = amount;
    m.level = level;
    NetManager::Instance().Send(m, true);
}

void LogManager::LogAds(const std::string& sessionId, AdsType type, const std::string& adId, const std::string& adSource,
                        const std::string& adName, const std::string& adWhere, int level) {
    if (!LogConfig::LogAds) {
        spdlog::warn("Server Config Turn Off Log Ads");
        return;
    }
    CSAdLog m;
    m.sessionId = sessionId;
    // The ad type keeps its mixed case, "Interstitial" or "RewardedVideo", unlike the lower-case
    // names in LogLevel.
    m.type = Name(type);
    m.adId = adId;
    m.adSource = adSource;
    m.adName = adName;
    m.adWhere = adWhere;
    m.level = level;
    NetManager::Instance().Send(m, true);
}

void LogManager::UpdateLogAds(const std::string& sessionId, AdsStatus status) {
    if (!LogConfig::LogAds) {
        spdlog::warn("Server Config Turn Off Log Ads");
        return;
    }
    CSUpdateAdLog m;
    // Carries no ad details, so the session id is the one field that can link this status to a
    // record from LogAds.
    m.sessionId = sessionId;
    m.status = Name(status);
    NetManager::Instance().Send(m, true);
}

void LogManager::LogTimeLoadGame(int64_t timeLoadGame, int level) {
    if (!LogConfig::LogTimeLoadGame) {
        spdlog::warn("Server Config Turn Off Log Time Load Game");
        return;
    }
    CSLoadGameLog m;
    m.timeLoadGame = timeLoadGame;
    m.level = level;
    NetManager::Instance().Send(m, false);
}

// Overwrites all six switches at once; nothing of the earlier settings is kept.
void LogConfig::Apply(const SCClientConfig& config) {
    LogAds = config.logAd;
    LogLevel = config.logLevel;
    LogInApp = config.logInapp;
    LogResource = config.logResource;
    LogTimeLoadGame = config.logTimeLoadGame;
    UpdateAccount = config.updateAccount;
}

}  // namespace QVNet
