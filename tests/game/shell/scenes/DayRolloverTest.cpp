// The day keeper: the first day, the same day, a new day (once, in order, whatever days were skipped), a clock
// set back, the ordered day key and the migration from the month-day-year text of older saves. Other days are the
// device's date against a last recorded day moved back or ahead.
#include <gtest/gtest.h>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <ctime>
#include <fstream>
#include <thread>

#include "engine/core/GameObject.h"
#include "engine/store/PlayerPrefs.h"
#include "game/shell/saved/GameData.h"
#include "game/shell/scenes/TimeManager.h"
#include "engine/store/Settings.h"
#include "support/DayKit.h"
#include "support/GameHarness.h"
#include "support/LogCapture.h"
#include "tests/engine/net/LoopbackHttpServer.h"

using namespace game;
using namespace std::chrono;

namespace {
struct DayKeeper : ::testing::Test {
    testkit::GameHarness h;
    std::vector<std::string> resets;
    DayKeeper() {
        TimeManager::ResetVideo = [this] { resets.push_back("video ladder"); };
        TimeManager::MaxCountPlaySurvaival = [](int tier) { return std::array{3, 4, 5, 7, 10, 12}[tier]; };
        TimeManager::SetSurvivalPlays = [this](int vip, int free) {
            resets.push_back("survival " + std::to_string(vip) + "+" + std::to_string(free));
        };
    }
    ~DayKeeper() override {
        TimeManager::ResetVideo = nullptr;
        TimeManager::MaxCountPlaySurvaival = nullptr;
        TimeManager::SetSurvivalPlays = nullptr;
    }
    /// A menu visit: a new day keeper; returns whether it found the same day.
    bool Visit() {
        auto* keeper = engine::GameObject::Create("TimeManager")->AddComponent<TimeManager>();
        bool same = keeper->bSameDay;
        engine::Destroy(keeper->gameObject());
        h.Step();
        return same;
    }
    /// Marks the daily counters as used, so a reset shows.
    void UseTheDay() {
        GameData::SetCountVideoSpine(4);
        GameData::SetCheckUpdate(true);
        GameData::SetRewardVideo(TypeReward::Gold, VideoType::GoldShop);
    }
    bool DayWasReset() {
        return GameData::CountVideoSpine() == 0 && !GameData::CheckUpdate() &&
               !GameData::GetRewardVideo(TypeReward::Gold, VideoType::GoldShop);
    }
};
}  // namespace

TEST_F(DayKeeper, ResetsRunOnTheFirstVisitOfEachNewDayOnly) {
    GameData::SetUserVip(3);
    EXPECT_FALSE(Visit());  // first day ever: the plays, no other reset
    EXPECT_EQ(GameData::DayCount(), 1);
    EXPECT_EQ(resets, (std::vector<std::string>{"survival 4+3"}));

    struct Step {
        const char* what;
        int lastDayAgo;  // the last recorded day, in days before today
        bool same;
        int dayCount;
    } steps[] = {
        {"same day again", 0, true, 1}, {"three days later", 3, false, 2}, {"later that day", 0, true, 2},
        {"clock set back a day", -1, true, 2}, {"the day after", 1, false, 3},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        resets.clear();
        UseTheDay();
        testkit::RecordLastDay(s.lastDayAgo);
        EXPECT_EQ(Visit(), s.same);
        EXPECT_EQ(GameData::DayCount(), s.dayCount);
        EXPECT_EQ(DayWasReset(), !s.same);
        const std::vector<std::string> none, daily{"video ladder", "survival 4+3"};
        EXPECT_EQ(resets, s.same ? none : daily);
        if (!s.same) {
            EXPECT_EQ(engine::PlayerPrefs::GetInt(TimeManager::kStartDayKey, 0), TimeManager::DayKey(testkit::Today()));
        }
    }
}

TEST_F(DayKeeper, OlderSavesAreReadOnceFromTheMonthDayYearText) {
    auto text = [](year_month_day d) {
        return std::to_string(unsigned(d.month())) + "-" + std::to_string(unsigned(d.day())) + "-" +
               std::to_string(int(d.year()));
    };
    struct Case {
        std::string stored;
        bool newDay;
    } cases[] = {
        {"12-31-2018", true},  // by day number: a text compare would put it after most days of a year
        {"1-12-2019", true},   // 1-12 and 11-2 are different days
        {"11-2-2019", true},
        {text(testkit::DaysFromToday(-1)), true},
        {text(testkit::Today()), false},
        {text(testkit::DaysFromToday(1)), false},  // a clock set back
        {"12-25", true},                           // not a date: logged, taken as a new day
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        engine::PlayerPrefs::DeleteAll();
        GameData::SetDayCount(5);
        engine::PlayerPrefs::SetString(TimeManager::kStartGameKey, c.stored);
        EXPECT_EQ(Visit(), !c.newDay);
        EXPECT_EQ(GameData::DayCount(), c.newDay ? 6 : 5);
        if (c.newDay) {
            EXPECT_EQ(engine::PlayerPrefs::GetInt(TimeManager::kStartDayKey, 0), TimeManager::DayKey(testkit::Today()));
            EXPECT_EQ(engine::PlayerPrefs::GetString(TimeManager::kStartGameKey, ""), text(testkit::Today()));
        }
    }
}

TEST_F(DayKeeper, DayKeysAreOrderedAndUnambiguous) {
    EXPECT_EQ(TimeManager::DayKey(2019y / May / 1), 20190501);
    EXPECT_NE(TimeManager::DayKey(2019y / January / 12), TimeManager::DayKey(2019y / November / 2));
    EXPECT_LT(TimeManager::DayKey(2018y / December / 31), TimeManager::DayKey(2019y / January / 1));
    // The device's date, month-day-year without zero padding.
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    EXPECT_EQ(TimeManager::TimeSystem(), std::to_string(local.tm_mon + 1) + "-" + std::to_string(local.tm_mday) + "-" +
                                             std::to_string(local.tm_year + 1900));
    EXPECT_EQ(TimeManager::DayToInt(2019y / January / 1) - TimeManager::DayToInt(2018y / December / 31), 1);
}

namespace {
/// A day keeper that asks the web time service at `url` (the setting), run until it has its answer.
struct WebDayKeeper : DayKeeper {
    testkit::LogCapture log;
    TimeManager* Ask(const std::string& url) {
        std::ofstream(h.world().Config().dataDir + "/settings.json") << nlohmann::json{{"time", {{"url", url}}}}.dump();
        engine::Settings::Reload();
        auto* keeper = engine::GameObject::Create("TimeManager")->AddComponent<TimeManager>();
        const int answersBefore = log.Count("web time: ");
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(15);
        while (log.Count("web time: ") == answersBefore && std::chrono::steady_clock::now() < until) {
            h.Step();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return keeper;
    }
};
}  // namespace

TEST(DayKeeperWebTime, ABodyIsADateASlashAndATimeOfDay) {
    testkit::GameHarness h;
    auto* keeper = engine::GameObject::Create("TimeManager")->AddComponent<TimeManager>();
    struct Case {
        const char* body;
        bool ok;
    } cases[] = {
        {"6-3-2019/10:4:2", true},  {"12-31-2018/23:59:59\r\n", true}, {"6-3-2019", false},
        {"6-3-2019/", false},       {"13-3-2019/10:4:2", false},       {"6-3-2019/24:0:0", false},
        {"6-3-2019/10:4", false},   {"<html>down</html>", false},      {"", false},
        {"6-3-2019/10:+-4:2", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        EXPECT_EQ(keeper->TakeWebTime(c.body), c.ok);
        EXPECT_EQ(keeper->TimeIsReady, c.ok);
    }
    keeper->TakeWebTime("6-3-2019/10:4:2");
    EXPECT_EQ(keeper->_currentDate, "6-3-2019");
    EXPECT_EQ(keeper->Internet_GetCurrentTimeNow(), "10:4:2");
    EXPECT_EQ(keeper->getCurrentDateNowInt(), 20190603);
}

TEST_F(WebDayKeeper, TheWebDateServesWhenItCameAndTheDeviceClockOtherwise) {
    testkit::LoopbackHttpServer server([](const std::string& target) {
        if (target == "/time") return testkit::LoopbackHttpServer::Answer{testkit::LoopbackHttpServer::Reply(200, "6-3-2019/10:4:2")};
        if (target == "/garbage") return testkit::LoopbackHttpServer::Answer{testkit::LoopbackHttpServer::Reply(200, "no date here")};
        return testkit::LoopbackHttpServer::Answer{testkit::LoopbackHttpServer::Reply(404, "")};
    });
    // Two keepers in a row on the one server: each asks once.
    for (int visit = 0; visit < 2; ++visit) {
        auto* keeper = Ask(server.Url("/time"));
        EXPECT_TRUE(keeper->TimeIsReady);
        EXPECT_EQ(keeper->Internet_GetCurrentTimeNow(), "10:4:2");
        EXPECT_EQ(keeper->getCurrentDateNowInt(), 20190603);
        EXPECT_EQ(keeper->getCurrentDateNow(), TimeManager::DayToInt(2019y / June / 3));
        EXPECT_EQ(GameData::DayCount(), 1) << "the rollover itself keeps to the device clock";
        engine::Destroy(keeper->gameObject());
        h.Step();
    }
    EXPECT_EQ(server.Targets().size(), 2u);

    // A closed port (offline), an error status and a body that is no date: the device clock.
    int closed = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(closed, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    socklen_t len = sizeof addr;
    getsockname(closed, reinterpret_cast<sockaddr*>(&addr), &len);
    const std::string offline = "http://127.0.0.1:" + std::to_string(ntohs(addr.sin_port)) + "/time";
    close(closed);
    for (const std::string& url : {offline, server.Url("/missing"), server.Url("/garbage")}) {
        SCOPED_TRACE(url);
        auto* keeper = Ask(url);
        EXPECT_FALSE(keeper->TimeIsReady);
        EXPECT_TRUE(log.Has("the device clock is used")) << log.Text();
        EXPECT_EQ(keeper->getCurrentDateNowInt(), TimeManager::DayKey(testkit::Today()));
        EXPECT_EQ(keeper->_currentDate, TimeManager::TimeSystem());
        engine::Destroy(keeper->gameObject());
        h.Step();
    }
}
