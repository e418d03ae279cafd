// The day keeper.
#include "game/shell/scenes/TimeManager.h"

#include <algorithm>
#include <ctime>
#include <vector>

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/net/HttpClient.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/store/Settings.h"
#include "game/shell/saved/GameData.h"

namespace game {
using namespace std::chrono;
using engine::PlayerPrefs;

namespace {
// Keeps the day count, runs the daily resets and supplies the current date. Awake compares the
// last recorded day with the device's date and, on a later day, raises the count, resets the daily
// data and records today. Start then sends one request to the web time service, if an address is
// set. A valid answer changes only the date behind getCurrentDateNow and getCurrentDateNowInt; the
// rollover check stays on the device clock. Two saved forms of the day exist, and StoredDay
// prefers the numeric key to the text.
std::tm LocalNow() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return local;
}

std::string MonthDayYear(year_month_day d) {
    return std::to_string(unsigned(d.month())) + "-" + std::to_string(unsigned(d.day())) + "-" + std::to_string(int(d.year()));
}
}  // namespace

year_month_day TimeManager::Today() {
    std::tm t = LocalNow();
    // tm_year counts from 1900 and tm_mon from 0, so May 2019 arrives as 119 and 4.
    return year{t.tm_year + 1900} / month{unsigned(t.tm_mon + 1)} / day{unsigned(t.tm_mday)};
}

std::string TimeManager::TimeSystem() { return MonthDayYear(Today()); }

std::optional<year_month_day> TimeManager::TextToDateTime(const std::string& text) {
    // Starting with one empty part means "1-5-2019" yields three parts and an empty text yields
    // one, which the size check rejects.
    std::vector<std::string> parts(1);
    for (char c : text) {
        if (c == '-')
            parts.emplace_back();
        else
            parts.back().push_back(c);
    }
    if (parts.size() != 3) return std::nullopt;
    auto m = engine::Parse::Int(parts[0]), d = engine::Parse::Int(parts[1]), y = engine::Parse::Int(parts[2]);
    if (!m || !d || !y) return std::nullopt;
    year_month_day date{year{int(*y)}, month{unsigned(*m)}, day{unsigned(*d)}};
    // Three numbers need not form a date: 2-30-2019 parses but is rejected here.
    if (!date.ok()) return std::nullopt;
    return date;
}

// 1 January of year 1 gives 0 and the next day 1, so differences are whole days even across months
// and years, unlike differences of DayKey values.
long TimeManager::DayToInt(year_month_day date) {
    static const sys_days kFirst = year{1} / January / 1;
    return long((sys_days{date} - kFirst).count());
}

int TimeManager::DayKey(year_month_day date) {
    return int(date.year()) * 10000 + int(unsigned(date.month())) * 100 + int(unsigned(date.day()));
}

std::string TimeManager::System_getCurrentTimeNow() { return engine::Format::LocalTimeOfDay(); }

year_month_day TimeManager::CurrentDate() {
    if (TimeIsReady)
        if (auto web = TextToDateTime(_currentDate)) return *web;
    // Without a usable web date the device's date is written into _currentDate too, so the field
    // holds whichever date was last used.
    _currentDate = TimeSystem();
    return Today();
}

long TimeManager::getCurrentDateNow() { return DayToInt(CurrentDate()); }

int TimeManager::getCurrentDateNowInt() { return DayKey(CurrentDate()); }

bool TimeManager::TakeWebTime(const std::string& body) {
    size_t slash = body.find('/');
    std::string date = slash == std::string::npos ? body : body.substr(0, slash);
    std::string time = slash == std::string::npos ? std::string() : body.substr(slash + 1);
    while (!time.empty() && (time.back() == '\n' || time.back() == '\r' || time.back() == ' ')) time.pop_back();
    // The time of day: hours, minutes and seconds joined by ":", each a small number.
    int fields = 0;
    // Eight characters is the longest valid form, as in "23:59:59".
    bool timeOk = !time.empty() && time.size() <= 8;
    // For "12:34:56" the fields start at 0, 3 and 6; the next start, 9, is past the size 8 and
    // ends the loop with fields at 3. Using <= lets a trailing colon count as an empty field
    // instead of being ignored.
    for (size_t at = 0; timeOk && at <= time.size(); ++fields) {
        size_t colon = time.find(':', at);
        if (colon == std::string::npos) colon = time.size();
        auto n = engine::Parse::Int(std::string_view(time).substr(at, colon - at));
        // fields is still 0 while the first number is checked, so only the hours get the limit of
        // 24.
        timeOk = n && *n >= 0 && *n < 60 && (fields > 0 || *n < 24);
        at = colon + 1;
    }
    timeOk = timeOk && fields == 3;
    if (slash == std::string::npos || !TextToDateTime(date) || !timeOk) {
        TimeIsReady = false;
        spdlog::warn("web time: the answer of {} is not \"month-day-year/hour:minute:second\" ({} bytes); the device "
                     "clock is used",
                     _url, body.size());
        return false;
    }
    // The members change only after both halves have passed, so a bad body never leaves a
    // half-updated date and time.
    _timeData = body;
    _currentDate = date;
    _currentTime = time;
    TimeIsReady = true;
    spdlog::info("web time: date {}, time {}", _currentDate, _currentTime);
    return true;
}

void TimeManager::OnWebTime(const engine::net::HttpResult& result) {
    if (!result.Ok()) {
        TimeIsReady = false;
        spdlog::info("web time: no answer from {} ({}); the device clock is used", _url, result.error);
        return;
    }
    TakeWebTime(result.Text());
}

TimeManager::TimeManager() = default;
TimeManager::~TimeManager() = default;

std::optional<year_month_day> TimeManager::StoredDay() {
    if (PlayerPrefs::HasKey(kStartDayKey)) {
        int key = PlayerPrefs::GetInt(kStartDayKey, 0);
        // Undoes DayKey: 20190501 splits into 2019, 5 and 1. A damaged key such as 20191301 gives
        // month 13 and fails ok().
        year_month_day d{year{key / 10000}, month{unsigned(key / 100 % 100)}, day{unsigned(key % 100)}};
        if (d.ok()) return d;
        spdlog::warn("saved {} {} is not a day; the day is taken as new", kStartDayKey, key);
        return std::nullopt;
    }
    if (!PlayerPrefs::HasKey(kStartGameKey)) return Today();
    std::string text = PlayerPrefs::GetString(kStartGameKey, "");
    if (auto d = TextToDateTime(text)) return d;
    spdlog::warn("saved {} \"{}\" is not a month-day-year date; the day is taken as new", kStartGameKey, text);
    return std::nullopt;
}

// Writes both forms of the same day together, so text and key agree.
void TimeManager::RecordToday() {
    PlayerPrefs::SetString(kStartGameKey, TimeSystem());
    PlayerPrefs::SetInt(kStartDayKey, DayKey(Today()));
    PlayerPrefs::Save();
}

void TimeManager::Awake() {
    // The first keeper holds the instance; a later one still does its own day check.
    if (!instance_) instance_ = this;
    CountDay = GameData::DayCount();
    // Zero means no day has been counted yet: the first day is recorded and granted its plays
    // without the daily resets.
    if (CountDay != 0) {
        CheckSameDay();
        return;
    }
    RecordToday();
    CountDay = 1;
    GameData::SetDayCount(1);
    bSameDay = false;
    spdlog::info("first day: day count 1");
    VipSurvival();
}

void TimeManager::CheckSameDay() {
    auto stored = StoredDay();
    // A stored day later than today also counts as the same day, so setting the clock back from 1
    // May to 30 April triggers no resets. An unreadable stored day counts as new.
    bSameDay = stored && DayToInt(*stored) >= DayToInt(Today());
    if (bSameDay) return;
    ++CountDay;
    GameData::SetDayCount(CountDay);
    spdlog::info("a new day: day count {}, daily resets", CountDay);
    GameData::ResetAllRewardVideo();
    GameData::SetCountVideoSpine(0);
    if (ResetVideo)
        ResetVideo();
    else
        spdlog::info("daily reset: no video reward ladder in this build");
    GameData::ClearRoll();
    // Once today is recorded, further checks on this day stop at the early return above.
    RecordToday();
    VipSurvival();
}

void TimeManager::VipSurvival() {
    int tier = GameData::UserVip();
    if (!MaxCountPlaySurvaival || !SetSurvivalPlays) {
        spdlog::info("daily survival plays (VIP tier {}): no survival mode in this build", tier);
        return;
    }
    // The tier's maximum includes the three free plays: a maximum of 5 is stored as 2 VIP and 3
    // free.
    SetSurvivalPlays(MaxCountPlaySurvaival(tier) - 3, 3);
}

void TimeManager::Start() {
    spdlog::info("day keeper ready ({})", TimeSystem());
    _url = engine::Settings::GetString(kUrlSetting);
    if (_url.empty()) {
        spdlog::info("web time: no address in the setting \"{}\"; the device clock is used", kUrlSetting);
        return;
    }
    engine::net::HttpRequest request;
    request.url = _url;
    const double wait = std::max(0.1, webTimeoutSeconds);  // never "no limit"
    request.timeoutSeconds = wait;
    // Connecting may use at most 5 seconds of the whole wait: a wait of 10 gives 5, a wait of 2
    // gives 2.
    request.connectTimeoutSeconds = std::min(5.0, wait);
    request.maxBytes = 256;  // a date and a time
    request.maxRedirects = 0;
    // Held in a member because the request outlives this method.
    web_ = std::make_unique<engine::net::HttpClient>();
    engine::Ref<TimeManager> self(this);
    // The client goes with this keeper: the answer never reaches a keeper that is gone.
    web_->Get(std::move(request), [self](const engine::net::HttpResult& result) {
        if (auto* keeper = self.get()) keeper->OnWebTime(result);
    });
}

void TimeManager::OnDestroy() {
    // Only the keeper that holds the instance clears it, so destroying a second one leaves the
    // first reachable.
    if (instance_.get() == this) instance_.reset();
}

}  // namespace game
