// Day-long trial times.
#include "game/heroes/TrialClock.h"

#include <cmath>
#include <cstdint>

#include "engine/core/Format.h"

namespace game::TrialClock {

// Turns "H:M:S" texts into seconds and works out what is left of a trial. Remaining parses both of
// its times with SecondsOfDay and answers in seconds, whereas RemainingText expects milliseconds,
// so a caller passing one to the other must multiply by 1000.
std::optional<int> SecondsOfDay(const std::string& text) {
    int parts[3];
    size_t start = 0;
    for (int i = 0; i < 3; ++i) {
        size_t colon = i < 2 ? text.find(':', start) : std::string::npos;
        if (i < 2 && colon == std::string::npos) return std::nullopt;
        auto v = engine::Parse::Int(std::string_view(text).substr(start, colon == std::string::npos ? colon : colon - start));
        if (!v || *v < 0 || *v > (i == 0 ? 23 : 59)) return std::nullopt;
        parts[i] = int(*v);
        // After the third part colon is npos and this wraps to 0, but the loop ends without using
        // it.
        start = colon + 1;
    }
    return parts[0] * 3600 + parts[1] * 60 + parts[2];
}

int Remaining(const std::string& start, const std::string& now) {
    auto s = SecondsOfDay(start), n = SecondsOfDay(now);
    if (!s) return 0;
    if (!n) return 0;
    // A start of 10:00:00 seen at 12:30:00 leaves 86399 - 9000 = 77399 seconds.
    return kDaySeconds - (*n - *s);
}

std::string RemainingText(double milliseconds) {
    if (!std::isfinite(milliseconds) || milliseconds < 0) milliseconds = 0;
    int64_t seconds = int64_t(milliseconds / 1000.0) % 86400;
    return engine::Format::D2(int(seconds / 3600)) + ":" + engine::Format::D2(int(seconds / 60 % 60)) + ":" +
           engine::Format::D2(int(seconds % 60));
}

}  // namespace game::TrialClock
