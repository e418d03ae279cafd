// HTTP GET against a loopback server: status codes, redirects, limits, slow and dropped answers,
// the hand-over to the main thread and secrets kept out of the log.
#include <gtest/gtest.h>

#include <thread>

#include "engine/net/HttpClient.h"
#include "engine/net/MainThreadQueue.h"
#include "support/LogCapture.h"
#include "tests/engine/net/LoopbackHttpServer.h"

using namespace engine::net;
using testkit::LoopbackHttpServer;

namespace {

// Gives the raw bytes to answer with and, for the slow target, a delay in seconds. A target it
// does not list gets an empty 404.
LoopbackHttpServer::Answer Route(const std::string& target) {
    if (target == "/ok") return {LoopbackHttpServer::Reply(200, "hello")};
    if (target == "/missing") return {LoopbackHttpServer::Reply(404, "nope")};
    // Matched by prefix, so that the target can carry a query string, as the masking test needs.
    if (target.rfind("/broken", 0) == 0) return {LoopbackHttpServer::Reply(500, "oops")};
    if (target == "/moved") return {LoopbackHttpServer::Reply(302, "", "Location: /ok\r\n")};
    // Leads to /ok in two hops by way of /moved, while /loop leads back to itself and can end only
    // at the redirect limit.
    if (target == "/moved-twice") return {LoopbackHttpServer::Reply(301, "", "Location: /moved\r\n")};
    if (target == "/loop") return {LoopbackHttpServer::Reply(302, "", "Location: /loop\r\n")};
    // The 3 s delay is longer than the 0.3 s time limit and the 2 s bounds used below, so a client
    // that waits for the answer fails those checks.
    if (target == "/slow") return {LoopbackHttpServer::Reply(200, "late"), 3.0};
    if (target == "/big") return {LoopbackHttpServer::Reply(200, std::string(5000, 'x'))};
    // Promises 100 bytes, sends 4, hangs up.
    if (target == "/dropped") return {"HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\nabcd"};
    if (target == "/garbage") return {"this is not HTTP\r\n\r\n"};
    return {LoopbackHttpServer::Reply(404, "")};
}

}  // namespace

TEST(HttpClientTest, SortsAnswersIntoSuccessHttpErrorAndNetworkError) {
    LoopbackHttpServer server(Route);
    struct Case {
        std::string target;
        bool networkError;
        bool httpError;
        long status;
        std::string body;
        // Used by the cases that give no value of their own. Five hops are enough for both /moved
        // targets and still stop /loop.
        int maxRedirects = 5;
    };
    const Case cases[] = {
        {"/ok", false, false, 200, "hello"},
        {"/missing", false, true, 404, ""},
        {"/broken", false, true, 500, ""},
        {"/moved", false, false, 200, "hello"},
        {"/moved-twice", false, false, 200, "hello"},
        {"/moved", false, false, 302, "", 0},  // redirects off: the redirect itself is the answer
        {"/loop", true, false, 302, ""},
        {"/dropped", true, false, 200, ""},
        {"/garbage", true, false, 0, ""},
        {"/big", true, false, 200, ""},  // over maxBytes below
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.target);
        HttpRequest request{server.Url(c.target)};
        // /big sends 5000 bytes, five times this limit. The other bodies are far below it.
        request.maxBytes = 1000;
        request.maxRedirects = c.maxRedirects;
        request.timeoutSeconds = 5;
        HttpResult r = HttpClient::Fetch(request);
        EXPECT_EQ(r.networkError, c.networkError) << r.error;
        EXPECT_EQ(r.httpError, c.httpError) << r.error;
        EXPECT_EQ(r.Ok(), !c.networkError && !c.httpError);
        // A network error can still carry a status: 302 from the last hop of the loop, 200 when
        // the body broke off or grew too big, and 0 when no valid status line came.
        EXPECT_EQ(r.status, c.status);
        // Cases with an empty body make no claim here, so what an HTTP error leaves in the body
        // stays open.
        if (!c.body.empty()) {
            EXPECT_EQ(r.Text(), c.body);
        }
        if (c.networkError) {
            // A partial body is thrown away: the 4 bytes that /dropped sends before hanging up
            // must not pass for an answer.
            EXPECT_TRUE(r.body.empty());
        }
        // There is an error text exactly when the request did not succeed, HTTP errors included.
        EXPECT_EQ(r.error.empty(), r.Ok());
    }
}

TEST(HttpClientTest, SlowRefusedAndOddAddressesAreNetworkErrors) {
    LoopbackHttpServer server(Route);
    HttpRequest slow{server.Url("/slow")};
    slow.timeoutSeconds = 0.3;
    auto started = std::chrono::steady_clock::now();
    HttpResult r = HttpClient::Fetch(slow);
    EXPECT_TRUE(r.networkError);
    EXPECT_FALSE(r.httpError);
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(2)) << "the time limit did not hold";

    int closedPort;
    {
        // Borrows a port from a server that is gone by the end of the block, so that connecting to
        // it is refused.
        LoopbackHttpServer gone(Route);
        closedPort = gone.Port();
    }
    for (const std::string& url :
         {"http://127.0.0.1:" + std::to_string(closedPort) + "/ok", std::string("file:///etc/passwd"), std::string("nonsense")}) {
        SCOPED_TRACE(url);
        // The other two are a scheme that is not HTTP and a string that is no address. They too
        // come back as a result with an error text.
        HttpResult failed = HttpClient::Fetch({url});
        EXPECT_TRUE(failed.networkError);
        EXPECT_FALSE(failed.error.empty());
    }
}

TEST(HttpClientTest, ResultsArriveOnTheDrainingThreadAndNeverAfterTheClientIsGone) {
    LoopbackHttpServer server(Route);
    // Runs whatever earlier tests left in the queue, so the checks on `Pending` below see this
    // test's results alone.
    MainThreadQueue::Drain();
    std::vector<std::string> bodies;
    std::thread::id ranOn;
    {
        // In an inner block, so the client goes before `bodies` and `ranOn`, which its callbacks
        // hold by reference.
        HttpClient client;
        for (const char* t : {"/ok", "/missing"})
            client.Get({server.Url(t)}, [&](const HttpResult& r) {
                bodies.push_back(r.Ok() ? r.Text() : "error " + std::to_string(r.status));
                ranOn = std::this_thread::get_id();
            });
        // Nothing runs until the queue is drained.
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        EXPECT_TRUE(bodies.empty());
        ASSERT_TRUE(DrainUntil([&] { return bodies.size() == 2; }, 5));
        EXPECT_EQ(bodies, (std::vector<std::string>{"hello", "error 404"}));
        // The callbacks ran on the thread that drained the queue, which is this one.
        EXPECT_EQ(ranOn, std::this_thread::get_id());

        // A result that is queued but not yet drained when the client goes must not run.
        client.Get({server.Url("/ok")}, [&](const HttpResult&) { bodies.push_back("late"); });
        // Waits up to 500 * 5 ms = 2.5 s for the result to be queued, without draining, since a
        // drain would run the callback while the client still exists.
        for (int i = 0; i < 500 && MainThreadQueue::Pending() == 0; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        // Without a queued result the check after the block would pass without testing anything.
        ASSERT_GT(MainThreadQueue::Pending(), 0u);
    }
    MainThreadQueue::Drain();
    EXPECT_EQ(bodies.size(), 2u);

    // Destroying the client while a slow request is in flight cancels it promptly.
    auto started = std::chrono::steady_clock::now();
    {
        HttpClient client;
        client.Get({server.Url("/slow")}, [&](const HttpResult&) { bodies.push_back("slow"); });
        // Gives the request time to get under way, so that the client is destroyed in the middle
        // of it. The answer itself is 3 s off.
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    // The time includes the client's destructor, so a destructor that waited for the slow answer
    // would break the 2 s bound.
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(2));
    MainThreadQueue::Drain();
    EXPECT_EQ(bodies.size(), 2u);
}

TEST(HttpClientTest, FailuresAreLoggedWithTokensAndKeysMasked) {
    LoopbackHttpServer server(Route);
    testkit::LogCapture log;
    // The client traces failures at debug level (callers log them in their own words).
    struct DebugLevel {
        // Initialised before the constructor body runs, so it holds the level from before the
        // change. The destructor restores it even when an assertion leaves the test early.
        spdlog::level::level_enum was = spdlog::get_level();
        DebugLevel() { spdlog::set_level(spdlog::level::debug); }
        ~DebugLevel() { spdlog::set_level(was); }
    } debugLevel;
    HttpClient client;
    bool done = false;
    client.Get({server.Url("/broken?token=hunter2&key=k3y&v=7")}, [&](const HttpResult& r) {
        done = true;
        EXPECT_TRUE(r.httpError);
        // The address handed back in the result is masked as well, so a caller that logs it does
        // not give the token away.
        EXPECT_EQ(r.finalUrl.find("hunter2"), std::string::npos);
    });
    ASSERT_TRUE(DrainUntil([&] { return done; }, 5));
    // Just the values of `token` and `key` are replaced. Their names and the harmless `v=7` stay
    // readable.
    EXPECT_TRUE(log.Has("/broken?token=***&key=***&v=7")) << log.Text();
    EXPECT_FALSE(log.Has("hunter2"));
    EXPECT_FALSE(log.Has("k3y"));
    EXPECT_EQ(server.Targets().back(), "/broken?token=hunter2&key=k3y&v=7");  // the real value was sent
}
