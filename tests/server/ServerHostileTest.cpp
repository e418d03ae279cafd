// The game server against clients that do not play by the rules, on loopback: logs from connections
// without a session are neither kept nor answered, a flood closes the flooding connection, one address
// cannot hold every connection, and a fresh client still gets its session meanwhile.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <thread>

#include "engine/net/IoThreads.h"
#include "engine/net/WebSocketClient.h"
#include "server/GameServer.h"
#include "support/BuildPaths.h"

using namespace engine::net;

namespace {

constexpr const char* kAsk =
    R"(42["cs_init_session",{"whatChanged":"","accountData":{"clientData":{"sequence":1},"serverData":{"code":-1,"token":null}}}])";

std::string AdLog(size_t padding) {
    std::string text = R"(42["cs_ad_log",{"sessionId":")";
    text.append(padding, 's');
    text.append(R"(","type":"RewardedVideo","level":2}])");
    return text;
}

/// Raw Engine.IO clients on two io threads; each joins and then does what `afterJoin` says.
class RawClients {
public:
    using Step = std::function<void(const WebSocketPtr&)>;
    RawClients() {
        for (int i = 0; i < 2; ++i) io_.push_back(std::make_unique<IoThreads>(1));
    }
    ~RawClients() {
        for (auto& s : sockets_) s->Close();
        for (int i = 0; i < 400 && closed < int(sockets_.size()); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        for (auto& t : io_) t->Stop();
    }
    void Add(unsigned short port, Step afterJoin) {
        WebSocketEvents e;
        e.onMessage = [this, afterJoin](const WebSocketPtr& c, std::string&& text) {
            if (text.rfind("0{", 0) == 0) {
                c->Send("40");
            } else if (text.rfind("40", 0) == 0) {
                ++joined;
                afterJoin(c);
            } else if (text == "2") {
                c->Send("3");
            } else if (text.rfind("42[\"sc_init_session\"", 0) == 0) {
                ++sessions;
            } else if (text.rfind("42[\"sc_ad_log\"", 0) == 0) {
                ++adAnswers;
            }
        };
        e.onClose = [this](const WebSocketPtr&, const std::string&) { ++closed; };
        const std::string url = "ws://127.0.0.1:" + std::to_string(port) + "/socket.io/?EIO=4&transport=websocket";
        sockets_.push_back(ConnectWebSocket(io_[sockets_.size() % io_.size()]->Context(), url, {}, e));
    }
    static bool WaitFor(const std::function<bool()>& done, double seconds) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (!done()) {
            if (std::chrono::steady_clock::now() > until) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return true;
    }
    std::atomic<int> joined{0}, sessions{0}, adAnswers{0}, closed{0};

private:
    std::vector<std::unique_ptr<IoThreads>> io_;
    std::vector<WebSocketPtr> sockets_;
};

struct HostileServer {
    explicit HostileServer(const std::string& name, std::function<void(server::ServerConfig&)> tune = {}) {
        dir = (std::filesystem::path(testkit::TestOutputDir()) / "server" / name).string();
        std::filesystem::remove_all(dir);
        config.port = 0;
        config.dataDir = dir;
        if (tune) tune(config);
        srv = std::make_unique<server::GameServer>(config);
        EXPECT_TRUE(srv->Start());
    }
    std::string dir;
    server::ServerConfig config;
    std::unique_ptr<server::GameServer> srv;
};

}  // namespace

TEST(GameServerHostile, LogsWithoutASessionAreNeitherKeptNorAnswered) {
    HostileServer s("hostile-sessionless");
    RawClients clients;
    // Well within the rate and size limits, so nothing but the missing session stops them.
    for (int i = 0; i < 5; ++i)
        clients.Add(s.srv->Port(), [](const WebSocketPtr& c) {
            for (int n = 0; n < 20; ++n) c->Send(AdLog(2000));
        });
    clients.Add(s.srv->Port(), [](const WebSocketPtr& c) {
        // Before it asks, so surely without a session: sent after the ask, it could reach a server that has
        // already opened the session (the client has not heard so yet, but the server rightly takes it).
        c->Send(AdLog(10));
        c->Send(kAsk);
    });
    ASSERT_TRUE(RawClients::WaitFor([&] { return clients.sessions == 1; }, 10));
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_EQ(clients.adAnswers.load(), 0);
    EXPECT_EQ(s.srv->Store().CountLogs("cs_ad_log"), 0);
    EXPECT_EQ(clients.closed.load(), 0) << "missing a session is no reason to close";
}

TEST(GameServerHostile, FloodsAndOversizedMessagesCloseTheirConnectionWhileAFreshClientGetsItsSession) {
    HostileServer s("hostile-flood", [](server::ServerConfig& c) {
        c.maxMessagesPerSecond = 20;
        c.messageBurst = 40;
        c.maxMessageBytes = 16 * 1024;
    });
    RawClients flood;
    constexpr int kFlooders = 8, kOversized = 4;
    const auto started = std::chrono::steady_clock::now();
    for (int i = 0; i < kFlooders; ++i)
        flood.Add(s.srv->Port(), [](const WebSocketPtr& c) {
            c->Send(kAsk);
            for (int n = 0; n < 400; ++n) c->Send(AdLog(500));
        });
    for (int i = 0; i < kOversized; ++i)
        flood.Add(s.srv->Port(), [](const WebSocketPtr& c) { c->Send(AdLog(64 * 1024)); });
    RawClients fresh;
    fresh.Add(s.srv->Port(), [](const WebSocketPtr& c) { c->Send(kAsk); });
    EXPECT_TRUE(RawClients::WaitFor([&] { return fresh.sessions == 1; }, 10)) << "a fresh client is still served";
    EXPECT_TRUE(RawClients::WaitFor([&] { return flood.closed == kFlooders + kOversized; }, 10))
        << flood.closed << " of " << kFlooders + kOversized << " closed";
    // Each flooder keeps its burst and what its rate let through while it flooded (a slow build floods longer).
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    const int allowed = kFlooders * (40 + int(20 * seconds) + 1);
    EXPECT_LE(s.srv->Store().CountLogs("cs_ad_log"), allowed) << "no more than each burst and its rate were kept";
    EXPECT_LT(s.srv->Store().CountLogs("cs_ad_log"), kFlooders * 400) << "the floods were cut short";
    EXPECT_EQ(fresh.closed.load(), 0);
}

TEST(GameServerHostile, OneAddressHoldsNoMoreThanItsConnections) {
    HostileServer s("hostile-address", [](server::ServerConfig& c) { c.maxConnectionsPerAddress = 5; });
    {
        RawClients many;
        for (int i = 0; i < 8; ++i) many.Add(s.srv->Port(), [](const WebSocketPtr& c) { c->Send(kAsk); });
        EXPECT_TRUE(RawClients::WaitFor([&] { return many.sessions == 5 && many.closed == 3; }, 10))
            << many.sessions << " sessions, " << many.closed << " closed";
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(300));  // the server sees them end too
    // Those connections have ended: the address has its room again.
    RawClients later;
    for (int i = 0; i < 5; ++i) later.Add(s.srv->Port(), [](const WebSocketPtr& c) { c->Send(kAsk); });
    EXPECT_TRUE(RawClients::WaitFor([&] { return later.sessions == 5; }, 10)) << later.sessions;
    EXPECT_EQ(later.closed.load(), 0);
}
