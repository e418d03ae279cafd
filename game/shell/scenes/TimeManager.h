// The menu's day keeper: on creation it decides whether a new calendar day has begun since the last recorded
// one and, if so, runs the daily resets in their fixed order; it also gives the device's date and time as texts.
#pragma once
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Component.h"

namespace engine::net {
class HttpClient;
struct HttpResult;
}  // namespace engine::net

namespace game {

class TimeManager : public engine::Behaviour {
public:
    /// The day keeper created first that still exists.
    static TimeManager* Instance() { return instance_.get(); }

    // The daily resets of the subsystems above the shell (set by the composition root; unset ones are logged).
    /// The video reward ladder starts over.
    static inline std::function<void()> ResetVideo;
    /// Survival plays allowed a day at a VIP tier.
    static inline std::function<int(int tier)> MaxCountPlaySurvaival;
    /// Stores the day's VIP and free survival plays.
    static inline std::function<void(int vipPlays, int freePlays)> SetSurvivalPlays;

    /// Saved text of the last recorded day, month-day-year ("12-25-2018"); still written for older readers.
    static constexpr const char* kStartGameKey = "TimeManager_StartGame";
    /// Saved day key of the last recorded day, year * 10000 + month * 100 + day: ordered and unambiguous.
    static constexpr const char* kStartDayKey = "TimeManager_StartDay";

    /// The day count, loaded from "DayCount".
    int CountDay = 0;
    /// No new day was found when this keeper was created.
    bool bSameDay = false;
    /// Setting that holds the address of the web time service.
    static constexpr const char* kUrlSetting = "time.url";
    /// Address of the web time service (the setting; empty: the device clock only).
    std::string _url;
    /// The last body received from the service.
    std::string _timeData;
    /// The date (month-day-year) and the time of day of that body.
    std::string _currentDate, _currentTime;
    /// A body was received and split; until then, and after a failed or bad answer, the device clock serves.
    bool TimeIsReady = false;
    /// Longest wait for the web time service's answer, real seconds; a slower one is given up and the device
    /// clock serves.
    double webTimeoutSeconds = 10;

    /// The device's local date as month-day-year without zero padding ("1-5-2019").
    static std::string TimeSystem();
    /// Reads a month-day-year text; nothing when it is not one.
    static std::optional<std::chrono::year_month_day> TextToDateTime(const std::string& text);
    /// Whole days from 1 January of year 1 to the date.
    static long DayToInt(std::chrono::year_month_day date);
    /// The ordered day key of a date: 2019-05-01 gives 20190501.
    static int DayKey(std::chrono::year_month_day date);
    /// The device's local time of day as "H:M:S" in decimal without leading zeros (hours 0..23).
    static std::string System_getCurrentTimeNow();
    /// Day number of the current date.
    long getCurrentDateNow();
    /// Day key of the current date (see DayKey).
    int getCurrentDateNowInt();
    /// The web service's time of day (empty until it answered).
    std::string Internet_GetCurrentTimeNow() const { return _currentTime; }
    /// Takes a body of the web time service: date, "/", time of day; false (and the device clock) when it is not one.
    bool TakeWebTime(const std::string& body);

    /// The rollover check: on the first check of a new calendar day, the daily resets.
    void CheckSameDay();
    /// Grants the day's survival plays: VIP plays for the saved tier, and three free ones.
    void VipSurvival();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    TimeManager();
    ~TimeManager() override;

private:
    void OnWebTime(const engine::net::HttpResult& result);
    /// The date the day numbers use: the web date when one came, else the device's.
    std::chrono::year_month_day CurrentDate();
    /// The one web request of this keeper (cancelled with it).
    std::unique_ptr<engine::net::HttpClient> web_;
    static std::chrono::year_month_day Today();
    /// The last recorded day: the day key, else (once, for older saves) the month-day-year text.
    static std::optional<std::chrono::year_month_day> StoredDay();
    static void RecordToday();
    static inline engine::Ref<TimeManager> instance_;
};

}  // namespace game
