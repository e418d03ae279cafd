// Analytic records sent to the game server, each kind switched on or off by the server's configuration.
#pragma once
#include <cstdint>
#include <string>

namespace QVNet {

class SCClientConfig;

/// The server's switches; all on until its "sc_client_config" arrives. Not saved.
struct LogConfig {
    static inline bool LogAds = true;
    static inline bool LogLevel = true;
    static inline bool LogInApp = true;
    static inline bool LogResource = true;
    static inline bool LogTimeLoadGame = true;
    static inline bool UpdateAccount = true;
    static void Reset() { LogAds = LogLevel = LogInApp = LogResource = LogTimeLoadGame = UpdateAccount = true; }
    /// Takes the server's switches.
    static void Apply(const SCClientConfig& config);
};

enum class LevelDifficulty { Easy = 0, Normal = 1, Hard = 2 };
enum class PassLevelStatus { Fail = 0, Pass = 1, FailAfterPassed = 2, Repass = 3 };
enum class AdsType { RewardedVideo = 0, Interstitial = 1 };
enum class AdsStatus { Open = 0, Fail = 1, Success = 2 };

class LogManager {
public:
    static void LogLevel(int level, LevelDifficulty difficulty, int duration, PassLevelStatus status, const std::string& where);
    static void LogResource(const std::string& flowType, const std::string& itemType, const std::string& itemId,
                            const std::string& currency, int amount, int level);
    static void LogAds(const std::string& sessionId, AdsType type, const std::string& adId, const std::string& adSource,
                       const std::string& adName, const std::string& adWhere, int level);
    static void UpdateLogAds(const std::string& sessionId, AdsStatus status);
    static void LogTimeLoadGame(int64_t timeLoadGame, int level);
};

}  // namespace QVNet
