// The game server under many clients at once on loopback: every one of 1,000 fresh installs gets its own
// account, within a bounded time.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <mutex>
#include <set>
#include <thread>

#include "engine/net/IoThreads.h"
#include "engine/net/WebSocketClient.h"
#include "server/GameServer.h"
#include "support/Harness.h"

using namespace engine::net;

TEST(GameServerLoad, ThousandFreshClientsEachGetTheirOwnAccount) {
    constexpr int kClients = 1000;
    testkit::TempDir dir;
    server::ServerConfig config;
    config.port = 0;
    config.dataDir = dir.path;
    config.maxConnectionsPerAddress = 0;  // every client comes from loopback
    server::GameServer srv(config);
    ASSERT_TRUE(srv.Start());

    // Raw Engine.IO clients on a few io threads: join, ask for a session, answer pings.
    std::vector<std::unique_ptr<IoThreads>> io;
    // Sockets are dealt out round-robin, so each of the four serves 250 clients. Their handlers
    // run beside the test thread, hence the atomics and the mutex.
    for (int i = 0; i < 4; ++i) io.push_back(std::make_unique<IoThreads>(1));
    std::atomic<int> answered{0}, closed{0};
    std::mutex mutex;
    // A set, so a code handed out twice counts once: 1,000 answers with one repeat would leave 999
    // codes.
    std::set<int> codes;
    const std::string ask =
        R"(42["cs_init_session",{"whatChanged":"","accountData":{"clientData":{"sequence":1},"serverData":{"code":-1,"token":null}}}])";
    std::vector<WebSocketPtr> sockets;
    const std::string url = "ws://127.0.0.1:" + std::to_string(srv.Port()) + "/socket.io/?EIO=4&transport=websocket";
    for (int i = 0; i < kClients; ++i) {
        WebSocketEvents e;
        e.onMessage = [&](const WebSocketPtr& c, std::string&& text) {
            if (text.rfind("0{", 0) == 0) {
                c->Send("40");
            } else if (text.rfind("40", 0) == 0) {
                c->Send(ask);
            } else if (text == "2") {
                c->Send("3");
            } else if (text.rfind(R"(42["sc_init_session",)", 0) == 0) {
                // Dropping the leading "42" leaves the JSON array [event, body], so doc[1] is the
                // body. With exceptions off, bad JSON comes back as a discarded value.
                auto doc = nlohmann::json::parse(text.substr(2), nullptr, false);
                if (doc.is_discarded() || doc[1]["type"] != 1) return;
                std::lock_guard lock(mutex);
                // Inserted before the count goes up, so once the test thread reads 1,000 answers
                // every code is already in the set.
                codes.insert(doc[1]["account"]["serverData"]["code"].get<int>());
                ++answered;
            }
        };
        e.onClose = [&](const WebSocketPtr&, const std::string&) { ++closed; };
        sockets.push_back(ConnectWebSocket(io[size_t(i) % io.size()]->Context(), url, {}, e));
    }
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    // One closed connection already fails the test, so the wait ends there instead of running out
    // its 60 seconds.
    while (answered < kClients && closed == 0 && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(answered.load(), kClients);
    EXPECT_EQ(closed.load(), 0);
    {
        std::lock_guard lock(mutex);
        EXPECT_EQ(codes.size(), size_t(kClients)) << "one account each";
    }
    EXPECT_EQ(srv.Store().CountAccounts(), kClients);
    for (auto& s : sockets) s->Close();
    // Waits at most 2 seconds (400 times 5 ms) for the closes to be reported. The handlers hold
    // this function's locals by reference, so the io threads are stopped before those go out of
    // scope.
    for (int i = 0; i < 400 && closed < kClients; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    for (auto& t : io) t->Stop();
}
