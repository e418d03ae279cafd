// The session client when a server closes the session itself: it comes back after a delay, and asks for
// a new session on the new connection. While no server answers, the log says so once, and counts the
// failed attempts when the server is back.
#include <gtest/gtest.h>

#include <chrono>

#include "SessionTestSupport.h"
#include "engine/net/MainThreadQueue.h"
#include "engine/net/SocketIoServer.h"
#include "support/LogCapture.h"

using namespace QVNet;
using engine::net::DrainUntil;

namespace {
class SessionReconnect : public sessiontest::SessionTest {};

double RealSeconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}
}  // namespace

TEST_F(SessionReconnect, ComesBackAfterTheServerClosedTheSession) {
    engine::net::SocketIoServer server;
    int connects = 0, asks = 0;
    std::vector<double> askTimes;
    server.OnConnect([&](const engine::net::SocketIoPeer& peer) {
        if (++connects == 1) server.Disconnect(peer.id);
    });
    // Only the asks on the second connection: the first may carry one before its close arrives.
    server.On("cs_init_session", [&](uint64_t, const nlohmann::json&) {
        if (connects < 2) return;
        ++asks;
        askTimes.push_back(RealSeconds());
    });
    ASSERT_TRUE(server.Start());
    auto& net = NetManager::Instance();
    net.Start("ws://127.0.0.1:" + std::to_string(server.Port()));
    auto pump = [&](auto done) {
        return DrainUntil(
            [&] {
                net.Update(RealSeconds());
                return done();
            },
            8);
    };
    ASSERT_TRUE(pump([&] { return connects == 1 && !net.Socket()->IsOpen(); }));
    const double closedAt = RealSeconds();
    ASSERT_TRUE(pump([&] { return connects == 2 && asks >= 1; })) << "the client came back";
    EXPECT_GE(askTimes.back() - closedAt, 0.8) << "after a delay, not at once";
    EXPECT_TRUE(net.Socket()->IsOpen());
    EXPECT_FALSE(net.IsOnline()) << "no session until the server answers";
}

TEST_F(SessionReconnect, OfflineIsLoggedOnceAndCountedWhenTheServerIsBack) {
    engine::net::SocketIoServer server;
    ASSERT_TRUE(server.Start());
    const auto port = server.Port();
    server.Stop();  // the port is known and nothing listens on it
    testkit::LogCapture log;
    auto& net = NetManager::Instance();
    net.Start("ws://127.0.0.1:" + std::to_string(port));
    auto pump = [&](auto done, double seconds) {
        return DrainUntil(
            [&] {
                net.Update(RealSeconds());
                return done();
            },
            seconds);
    };
    // The client retries after 1 s, then 2 s (each spread by half either way): three failed attempts in 5 s.
    const double until = RealSeconds() + 5;
    pump([&] { return RealSeconds() >= until; }, 8);
    EXPECT_EQ(log.Count("session: offline"), 1) << log.Text();
    ASSERT_TRUE(server.Start());
    ASSERT_TRUE(pump([&] { return log.Has("session: back online"); }, 12)) << log.Text();
    EXPECT_EQ(log.Count("session: offline"), 1);
    EXPECT_FALSE(log.Has("session: back online after 0 ")) << log.Text();
    EXPECT_FALSE(log.Has("session: back online after 1 ")) << log.Text();
    EXPECT_EQ(log.Count("session: connected"), 0) << "the first connect reports the attempts instead";
}
