// Logging: spdlog to stderr and to <data dir>/log.txt; one-time messages for missing data.
#pragma once
#include <spdlog/spdlog.h>

#include <string>

namespace engine::Log {

/// Earlier runs' logs kept beside the current one: log.1.txt (the last run) .. log.<kKeptRuns>.txt.
inline constexpr int kKeptRuns = 4;

/// Sets up the default logger: stderr plus, when dataDir is not empty, <dataDir>/log.txt (mode 0600; the
/// previous logs move to log.1.txt and on, the oldest is dropped).
void Init(const std::string& dataDir, bool quiet = false);
/// Logs a warning the first time `key` is seen; later calls with the same key are silent.
void WarnOnce(const std::string& key, const std::string& message);
/// Forgets the keys WarnOnce has seen (tests start each case clean).
void ResetOnce();

}  // namespace engine::Log
