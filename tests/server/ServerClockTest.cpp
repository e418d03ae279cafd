// The server's clock at "/time" and the game's day keeper against it on loopback: the answer's form, two requests
// in a row on one client, only GET, the Socket.IO endpoint beside it untouched; the keeper takes the server's date,
// and gives up a slow service for the device clock without holding up the frames, also while the game is paused.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <ctime>
#include <fstream>
#include <thread>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/net/HttpClient.h"
#include "engine/net/MainThreadQueue.h"
#include "engine/store/Settings.h"
#include "game/shell/scenes/TimeManager.h"
#include "server/GameServer.h"
#include "support/DayKit.h"
#include "support/GameHarness.h"
#include "support/Harness.h"
#include "support/LogCapture.h"
#include "support/LoopbackGameServer.h"
#include "tests/engine/net/LoopbackHttpServer.h"

using game::TimeManager;

namespace {

/// One raw HTTP/1.1 exchange with the server on loopback; the whole answer, headers included.
std::string Exchange(unsigned short port, const std::string& request) {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = htons(port);
    std::string answer;
    if (connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0) {
        timeval wait{5, 0};
        setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
        (void)!write(fd, request.data(), request.size());
        char buf[1024];
        for (ssize_t n; (n = read(fd, buf, sizeof buf)) > 0;) answer.append(buf, size_t(n));
    }
    close(fd);
    return answer;
}

class ServerClock : public ::testing::Test {
protected:
    ~ServerClock() override { engine::Time::timeScale = 1; }
    std::string TimeUrl() const { return "http://127.0.0.1:" + std::to_string(server.Port()) + server::kTimePath; }

    /// A menu's day keeper asking `url` (the setting "time.url"), stepped until it has logged its answer.
    TimeManager* Keeper(const std::string& url, double timeoutSeconds = 10) {
        std::ofstream(h.world().Config().dataDir + "/settings.json") << nlohmann::json{{"time", {{"url", url}}}}.dump();
        engine::Settings::Reload();
        auto* keeper = engine::GameObject::Create("TimeManager")->AddComponent<TimeManager>();
        keeper->webTimeoutSeconds = timeoutSeconds;
        const int before = log.Count("web time: ");
        frames = 0;
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(15);
        while (log.Count("web time: ") == before && std::chrono::steady_clock::now() < until) {
            h.Step();
            ++frames;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return keeper;
    }

    testkit::LoopbackGameServer server;
    testkit::GameHarness h;
    testkit::LogCapture log;
    int frames = 0;
};

}  // namespace

TEST(ServerClockText, MonthDayYearSlashTimeOfDayWithoutZeroPadding) {
    struct Case {
        int year, month, day, hour, minute, second;
        const char* text;
    } cases[] = {
        {2019, 6, 3, 10, 4, 2, "6-3-2019/10:4:2"},
        {2018, 12, 31, 23, 59, 59, "12-31-2018/23:59:59"},
        {2020, 1, 1, 0, 0, 0, "1-1-2020/0:0:0"},
    };
    for (const Case& c : cases) {
        std::tm local{};
        local.tm_year = c.year - 1900;
        local.tm_mon = c.month - 1;
        local.tm_mday = c.day;
        local.tm_hour = c.hour;
        local.tm_min = c.minute;
        local.tm_sec = c.second;
        local.tm_isdst = -1;
        EXPECT_EQ(server::ClockText(std::mktime(&local)), c.text);
    }
}

TEST_F(ServerClock, AnswersEveryGetOnOneClientAndOnlyGet) {
    // Two requests in a row on one client: each gets the server's date, in the form the day keeper takes.
    engine::net::HttpClient client;
    std::vector<engine::net::HttpResult> results;
    for (int i = 0; i < 2; ++i) {
        engine::net::HttpRequest request;
        request.url = TimeUrl();
        request.timeoutSeconds = 5;
        client.Get(request, [&](const engine::net::HttpResult& r) { results.push_back(r); });
        ASSERT_TRUE(engine::net::DrainUntil([&] { return results.size() == size_t(i + 1); }, 10));
        const auto& r = results.back();
        ASSERT_TRUE(r.Ok()) << r.error;
        EXPECT_EQ(r.status, 200);
        auto* keeper = engine::GameObject::Create("Reader")->AddComponent<TimeManager>();
        EXPECT_TRUE(keeper->TakeWebTime(r.Text())) << r.Text();
        EXPECT_EQ(keeper->_currentDate, TimeManager::TimeSystem());
        engine::Destroy(keeper->gameObject());
    }
    const std::string get = Exchange(server.Port(), "GET /time HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
    EXPECT_NE(get.find("200"), std::string::npos) << get;
    EXPECT_NE(get.find("text/plain"), std::string::npos) << get;
    EXPECT_NE(Exchange(server.Port(), "POST /time HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: 0\r\n\r\n").find(" 405 "),
              std::string::npos);
    // The session endpoint and unknown paths answer as before.
    EXPECT_NE(Exchange(server.Port(), "GET /socket.io/?EIO=4&transport=polling HTTP/1.1\r\nHost: x\r\n\r\n").find(" 400 "),
              std::string::npos);
    EXPECT_NE(Exchange(server.Port(), "GET /times HTTP/1.1\r\nHost: x\r\n\r\n").find(" 404 "), std::string::npos);
}

TEST_F(ServerClock, TheDayKeeperTakesTheServersDateAndGivesUpASlowService) {
    // Two menu visits in a row: each keeper asks the server once and takes its date.
    for (int visit = 0; visit < 2; ++visit) {
        SCOPED_TRACE(visit);
        auto* keeper = Keeper(TimeUrl());
        EXPECT_TRUE(keeper->TimeIsReady) << log.Text();
        EXPECT_EQ(keeper->getCurrentDateNowInt(), TimeManager::DayKey(testkit::Today()));
        EXPECT_FALSE(keeper->Internet_GetCurrentTimeNow().empty());
        engine::Destroy(keeper->gameObject());
        h.Step();
    }

    // A service slower than the keeper's limit, asked while the game runs and while it is paused (the limit is real
    // time): the device clock serves, and the frames went on meanwhile.
    testkit::LoopbackHttpServer slow([](const std::string&) {
        return testkit::LoopbackHttpServer::Answer{testkit::LoopbackHttpServer::Reply(200, "6-3-2019/10:4:2"), 2};
    });
    for (float scale : {1.f, 0.f}) {
        SCOPED_TRACE(scale);
        engine::Time::timeScale = scale;
        const auto start = std::chrono::steady_clock::now();
        auto* keeper = Keeper(slow.Url("/time"), 0.5);
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(1800));
        EXPECT_FALSE(keeper->TimeIsReady);
        EXPECT_TRUE(log.Has("the device clock is used")) << log.Text();
        EXPECT_EQ(keeper->getCurrentDateNowInt(), TimeManager::DayKey(testkit::Today()));
        EXPECT_GT(frames, 20) << "the wait held up the frames";
        engine::Destroy(keeper->gameObject());
        h.Step();
    }
}
