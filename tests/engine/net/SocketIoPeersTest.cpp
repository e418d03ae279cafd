// Our Socket.IO client against the npm server, and our server against the npm client, on loopback:
// query parameters, events both ways, the server's pings, reconnect after the server restarts.
#include <gtest/gtest.h>

#include "engine/net/MainThreadQueue.h"
#include "engine/net/SocketIoClient.h"
#include "engine/net/SocketIoServer.h"
#include "tests/engine/net/NodePeer.h"
#include "support/BuildPaths.h"

using namespace engine::net;
using nlohmann::json;
using testkit::NodePeer;

namespace {

// Runs the engine's Socket.IO client and server against real Node.js peers over loopback. Engine
// callbacks arrive through MainThreadQueue, so nothing is recorded until the test drains it,
// either with DrainUntil or by passing Pump to a wait on the child. The child reports what it saw
// as JSON lines, which lets a test compare both ends of one exchange. The fixture finds and starts
// the peers, and Recorder keeps the client's events in order.
class SocketIoPeersTest : public ::testing::Test {
protected:
    void SetUp() override {
        peers_ = NodePeer::PeersDir(testkit::SourceAssetsDir());
        // A skip raised in SetUp also keeps the test body from running, so machines without
        // Node.js report skipped tests, not failures.
        if (auto missing = NodePeer::Missing(peers_); !missing.empty()) GTEST_SKIP() << missing;
        // Tasks left by an earlier test could point at its dead locals, so they are run off before
        // this test creates anything.
        MainThreadQueue::Drain();
    }

    // Gives null if the peer does not report within 15 seconds. The port is taken from its report,
    // so a caller can pass 0 and read nodePort_ afterwards. Destroying the returned peer kills the
    // process.
    std::unique_ptr<NodePeer> StartNodeServer(int port) {
        auto server = std::make_unique<NodePeer>(
            peers_, "server.js",
            std::vector<std::string>{"--port", std::to_string(port), "--ping-interval", "150", "--ping-timeout", "400"});
        auto listening = server->WaitFor("listening", 15);
        if (!listening) return nullptr;
        nodePort_ = (*listening)["listening"].get<int>();
        return server;
    }

    // Retries start after 0.05 s and wait at most 0.2 s, so several of them fit well inside the
    // ten-second waits.
    static SocketIoOptions FastReconnect() {
        SocketIoOptions o;
        o.reconnectionDelaySeconds = 0.05;
        o.reconnectionDelayMaxSeconds = 0.2;
        o.connectTimeoutSeconds = 5;
        return o;
    }

    // Handed to NodePeer waits, which call it between reads, so that engine callbacks keep running
    // while the test waits for the child.
    static void Pump() { MainThreadQueue::Drain(); }

    std::string peers_;
    int nodePort_ = 0;
};

// Records every event the client hands to the main thread.
struct Recorder {
    std::vector<std::pair<std::string, json>> events;
    void Attach(SocketIoClient& client, std::initializer_list<const char*> names) {
        // The callback keeps this and the bare pointer n: the recorder must stay in place while
        // callbacks can run, and the names should be string literals.
        for (const char* n : names) client.On(n, [this, n](const json& args) { events.emplace_back(n, args); });
    }
    int Count(const std::string& name) const {
        int c = 0;
        for (auto& [n, a] : events) c += n == name ? 1 : 0;
        return c;
    }
    // Searches from the newest event back and gives null when there is none. The pointer leads
    // into the vector, so the next recorded event may invalidate it.
    const json* Last(const std::string& name) const {
        for (auto it = events.rbegin(); it != events.rend(); ++it)
            if (it->first == name) return &it->second;
        return nullptr;
    }
};

}  // namespace

TEST_F(SocketIoPeersTest, OurClientTalksToTheNpmServer) {
    auto server = StartNodeServer(0);
    ASSERT_TRUE(server);
    SocketIoOptions options = FastReconnect();
    options.query = {{"version", "1.4.2"}, {"language", "en"}, {"token", "t0ken"}};
    SocketIoClient client("http://127.0.0.1:" + std::to_string(nodePort_) + "/", options);
    Recorder seen;
    seen.Attach(client, {"connect", "disconnect", "welcome", "echo", "news", "connect_error"});
    client.Connect();

    ASSERT_TRUE(DrainUntil([&] { return seen.Count("welcome") == 1; }, 10));
    EXPECT_TRUE(client.IsOpen());
    // Arguments arrive as an array, so [0] is the first one. The reference is used up before the
    // next drain can add an event and move the storage.
    const json& welcome = (*seen.Last("welcome"))[0];
    EXPECT_EQ(welcome["id"], client.Id());
    EXPECT_EQ(welcome["query"], (json{{"version", "1.4.2"}, {"language", "en"}, {"token", "t0ken"}}));
    EXPECT_EQ(seen.Count("connect"), 1);

    // Client to server and back, with JSON arguments of every kind.
    json args = json::array({{{"n", 1}, {"list", {1.5, "x", nullptr, true}}}, "two", 3});
    // The array is spread into three arguments, and the echo has to bring the same three back.
    client.Emit("echo", args);
    ASSERT_TRUE(DrainUntil([&] { return seen.Count("echo") == 1; }, 10));
    EXPECT_EQ(*seen.Last("echo"), args);
    auto got = server->WaitFor("event", 5);
    ASSERT_TRUE(got);
    EXPECT_EQ((*got)["event"], "echo");
    EXPECT_EQ((*got)["args"], args);

    // Server to client.
    server->Send({{"emit", "news"}, {"args", {{{"headline", "hi"}}}}});
    ASSERT_TRUE(DrainUntil([&] { return seen.Count("news") == 1; }, 10));
    EXPECT_EQ(*seen.Last("news"), json::array({{{"headline", "hi"}}}));

    // The server pings every 150 ms and drops a client that stops answering within 400 ms.
    int pongs = 0;
    // Each line carries the running count. Four pongs at 150 ms span about 600 ms, longer than the
    // 400 ms the server allows for an answer, so a silent client would be caught.
    while (pongs < 4) {
        auto line = server->WaitFor("pong", 5, Pump);
        ASSERT_TRUE(line) << "the client stopped answering pings";
        pongs = (*line)["pong"].get<int>();
    }
    // Picks up a disconnect that was queued after the last pump, before the count is checked.
    Pump();
    EXPECT_EQ(seen.Count("disconnect"), 0);
    EXPECT_TRUE(client.IsOpen());
}

TEST_F(SocketIoPeersTest, OurClientReconnectsAfterTheNpmServerRestarts) {
    auto server = StartNodeServer(0);
    ASSERT_TRUE(server);
    // The restarted server must take this same port, because the client keeps retrying the address
    // it was built with.
    int port = nodePort_;
    SocketIoClient client("http://127.0.0.1:" + std::to_string(port), FastReconnect());
    Recorder seen;
    seen.Attach(client, {"connect", "disconnect", "reconnect_attempt", "reconnecting", "reconnect", "welcome"});
    // Added beside the recorder's own connect handler, not in place of it. The first handshake has
    // already gone out by then, so only the reconnect can carry the session parameter.
    client.On("connect", [&](const json&) { client.SetQueryParameter("session", client.Id()); });
    client.Connect();
    ASSERT_TRUE(DrainUntil([&] { return seen.Count("welcome") == 1; }, 10));
    // Copied now because the reconnect gives the client a new id.
    std::string firstId = client.Id();

    server->Kill();  // as a crash: no goodbye
    ASSERT_TRUE(DrainUntil([&] { return seen.Count("disconnect") == 1; }, 10));
    EXPECT_FALSE(client.IsOpen());
    // Each attempt is told twice ("reconnect_attempt", then "reconnecting"): the pair may arrive in two drains.
    ASSERT_TRUE(DrainUntil(
        [&] { return seen.Count("reconnect_attempt") >= 2 && seen.Count("reconnecting") == seen.Count("reconnect_attempt"); }, 10))
        << "no attempts while the server is down, or an attempt without its reconnecting report";

    server = StartNodeServer(port);
    ASSERT_TRUE(server);
    ASSERT_TRUE(DrainUntil([&] { return seen.Count("welcome") == 2; }, 10));
    EXPECT_EQ(seen.Count("connect"), 2);
    ASSERT_EQ(seen.Count("reconnect"), 1);
    // The argument is the number of the attempt that succeeded. At least two were reported while
    // the server was down, so it cannot be 1.
    EXPECT_GE((*seen.Last("reconnect"))[0].get<int>(), 2);
    // The query set in the connect handler went with the reconnect.
    EXPECT_EQ((*seen.Last("welcome"))[0]["query"]["session"], firstId);
    EXPECT_NE(client.Id(), firstId);
}

TEST_F(SocketIoPeersTest, OurServerTalksToTheNpmClientAndSurvivesARestart) {
    SocketIoServerOptions options;
    options.pingIntervalMs = 150;
    options.pingTimeoutMs = 400;
    options.server.threads = 3;
    SocketIoServer server(options);
    // The handlers fill these lists without a lock, which relies on them running on the test's own
    // thread when the queue is drained.
    std::vector<SocketIoPeer> joined;
    std::vector<std::string> left;
    server.OnConnect([&](const SocketIoPeer& peer) {
        joined.push_back(peer);
        server.Emit(peer.id, "welcome", json{{"code", peer.Query("code")}});
    });
    server.OnDisconnect([&](uint64_t, const std::string& reason) { left.push_back(reason); });
    server.On("echo", [&](uint64_t id, const json& args) { server.Emit(id, "echo", args); });
    ASSERT_TRUE(server.Start());
    int port = server.Port();

    NodePeer client(peers_, "client.js",
                    {"http://127.0.0.1:" + std::to_string(port), "--query", R"({"code":"A7","platform":"linux"})"});
    ASSERT_TRUE(client.WaitFor("connect", 15, Pump));
    ASSERT_TRUE(DrainUntil([&] { return joined.size() == 1; }, 5));
    EXPECT_EQ(joined[0].Query("code"), "A7");
    EXPECT_EQ(joined[0].Query("platform"), "linux");
    EXPECT_EQ(joined[0].Query("EIO"), "");
    // WaitFor stores each line it reads and stops at the match, so the last line seen is still the
    // connect report.
    EXPECT_EQ(client.Seen().back()["connect"], joined[0].socketId);
    auto welcome = client.WaitFor("event", 5, Pump);
    ASSERT_TRUE(welcome);
    EXPECT_EQ(*welcome, (json{{"event", "welcome"}, {"args", {{{"code", "A7"}}}}}));

    json args = json::array({{{"deep", {{"er", {1, 2, 3}}}}}, "s", -4.25});
    client.Send({{"emit", "echo"}, {"args", args}});
    auto echo = client.WaitFor("event", 5, Pump);
    ASSERT_TRUE(echo);
    EXPECT_EQ((*echo)["args"], args);

    // The npm client counts our pings; it would drop the connection if they stopped.
    int pings = 0;
    while (pings < 4) {
        auto line = client.WaitFor("ping", 5, Pump);
        ASSERT_TRUE(line) << "no pings from our server";
        pings = (*line)["ping"].get<int>();
    }
    EXPECT_TRUE(left.empty());

    server.Stop();
    // Stopping the server ends the connection, not the session, so the npm client goes on to retry
    // by itself.
    ASSERT_TRUE(client.WaitFor("disconnect", 5, Pump));
    ASSERT_TRUE(DrainUntil([&] { return left.size() == 1; }, 5));
    EXPECT_EQ(left[0], "transport close");
    ASSERT_TRUE(server.Start());  // the same server again, on the same port
    // The npm client retries its old address, so a different port here would leave the reconnect
    // below waiting in vain.
    ASSERT_EQ(server.Port(), port);
    ASSERT_TRUE(client.WaitFor("reconnect", 15, Pump));
    ASSERT_TRUE(DrainUntil([&] { return joined.size() == 2; }, 5));
    EXPECT_EQ(joined[1].Query("code"), "A7");

    // A kick ends the session for good: the client does not come back.
    server.Disconnect(joined[1].id);
    auto gone = client.WaitFor("disconnect", 5, Pump);
    ASSERT_TRUE(gone);
    // The npm client does not reconnect by itself after this reason, unlike after a lost
    // transport.
    EXPECT_EQ((*gone)["disconnect"], "io server disconnect");
    ASSERT_TRUE(DrainUntil([&] { return left.size() == 2; }, 5));
    EXPECT_EQ(left[1], "server namespace disconnect");
    // The connect line of the earlier reconnect was already read while waiting for the disconnect,
    // so only a new connection could match. Running into the half-second limit is the expected
    // result.
    EXPECT_FALSE(client.WaitFor("connect", 0.5, Pump));
}
