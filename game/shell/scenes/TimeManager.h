// The menu's day keeper, as other screens reach it: the same-day flag and the local time text.
#pragma once
#include <string>

namespace game {

class TimeManager {
public:
    /// False on the first menu visit of a new calendar day (the visit that runs the daily resets).
    static inline bool bSameDay = true;
    /// The device's local time of day as "H:M:S" in decimal without leading zeros (hours 0..23).
    static std::string System_getCurrentTimeNow();
};

}  // namespace game
