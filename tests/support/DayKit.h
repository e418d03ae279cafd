// Another day for the day keeper, through what it really compares: the device's date and the last day it recorded.
#pragma once
#include <chrono>

#include "engine/store/PlayerPrefs.h"
#include "game/shell/scenes/TimeManager.h"

namespace testkit {

/// The device's date, as the day keeper reads it.
inline std::chrono::year_month_day Today() { return *game::TimeManager::TextToDateTime(game::TimeManager::TimeSystem()); }

/// `n` days from today (negative: before it).
inline std::chrono::year_month_day DaysFromToday(int n) {
    return std::chrono::year_month_day{std::chrono::sys_days{Today()} + std::chrono::days{n}};
}

/// Records the keeper's last day as `n` days before today (negative: after it, as when the clock was set back), so
/// the next keeper finds a new day when n > 0 and the same day otherwise.
inline void RecordLastDay(int daysAgo) {
    engine::PlayerPrefs::SetInt(game::TimeManager::kStartDayKey, game::TimeManager::DayKey(DaysFromToday(-daysAgo)));
}

}  // namespace testkit
