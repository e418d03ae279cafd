// The arithmetic of a day-long trial: its start is a saved time of day, it lasts until 23:59:59 has passed since
// then, and its countdown reads hours, minutes and seconds.
#pragma once
#include <optional>
#include <string>

namespace game::TrialClock {

/// Seconds of 23:59:59, the length of a trial.
constexpr int kDaySeconds = 86399;

/// Seconds since midnight of an "H:M:S" text (hours 0..23, minutes and seconds 0..59); nothing otherwise.
std::optional<int> SecondsOfDay(const std::string& text);
/// Seconds left of a trial started at `start` when the time of day is `now`: 23:59:59 - (now - start). A start
/// that is empty or unreadable counts as expired (0). A clock earlier than the start gives more than a day.
int Remaining(const std::string& start, const std::string& now);
/// A span of milliseconds as "HH:MM:SS", two digits each, whole days dropped; negative spans read 00:00:00.
std::string RemainingText(double milliseconds);
/// The video unlock is complete: at least as many videos watched as needed.
inline bool VideosReached(int count, int needed) { return count >= needed; }

}  // namespace game::TrialClock
