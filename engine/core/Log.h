// Logging: spdlog to stderr and to <data dir>/log.txt; one-time messages for missing data.
#pragma once
#include <spdlog/spdlog.h>
#include <string>

namespace engine::Log {

/// Sets up the default logger: stderr plus, when dataDir is not empty, <dataDir>/log.txt.
void Init(const std::string& dataDir, bool quiet = false);
/// Logs a warning the first time `key` is seen; later calls with the same key are silent.
void WarnOnce(const std::string& key, const std::string& message);
/// Forgets the keys WarnOnce has seen (tests start each case clean).
void ResetOnce();

}  // namespace engine::Log
