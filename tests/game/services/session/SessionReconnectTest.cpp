// The session client when a server closes the session itself: it comes back after a delay, and asks for
// a new session on the new connection.
#include <gtest/gtest.h>

#include <chrono>

#include "SessionTestSupport.h"
#include "engine/net/MainThreadQueue.h"
#include "engine/net/SocketIoServer.h"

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
