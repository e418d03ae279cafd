// Logging: spdlog to stderr and to <data dir>/log.txt, one line per message; one-time messages for missing data.
#pragma once
#include <spdlog/spdlog.h>

#include <string>
#include <string_view>

namespace engine::Log {

/// Earlier runs' logs kept beside the current one: log.1.txt (the last run) .. log.<kKeptRuns>.txt.
inline constexpr int kKeptRuns = 4;

/// Sets up the default logger: stderr plus, when dataDir is not empty, <dataDir>/log.txt (mode 0600; the
/// previous logs move to log.1.txt and on, the oldest is dropped).
void Init(const std::string& dataDir, bool quiet = false);
/// A message as the log writes it: one line, with the colour tags of rich text ("<color=#0092cc>", "</color>")
/// dropped and line breaks and other control characters written as escapes (a line break as the two characters \n,
/// an escape character as \x1b), so what a message carries from outside (a name, a server's answer) can neither
/// fake further lines nor drive the terminal.
std::string Clean(std::string_view message);
/// Logs a warning the first time `key` is seen; later calls with the same key are silent.
void WarnOnce(const std::string& key, const std::string& message);
/// Forgets the keys WarnOnce has seen (tests start each case clean).
void ResetOnce();

}  // namespace engine::Log
