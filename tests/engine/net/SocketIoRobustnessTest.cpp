// Our Socket.IO server and client facing a raw WebSocket peer that misbehaves: malformed packets, bad JSON,
// oversized frames, a bad open packet, missing pings, wrong paths.
#include <gtest/gtest.h>

#include <chrono>
#include <mutex>
#include <thread>

#include "engine/net/IoThreads.h"
#include "engine/net/LogLimiter.h"
#include "engine/net/MainThreadQueue.h"
#include "engine/net/SocketIoClient.h"
#include "engine/net/SocketIoServer.h"
#include "engine/net/WebSocketClient.h"
#include "engine/net/WebSocketServer.h"
#include "support/LogCapture.h"

using namespace engine::net;
using nlohmann::json;

namespace {

// Frames one raw connection received, and whether it ended; filled on the io thread.
struct RawInbox {
    // Guards both fields below: the callbacks write them on the io thread while the test thread
    // polls them through Has, HasPrefix and Closed.
    std::mutex mutex;
    std::vector<std::string> frames;
    bool closed = false;

    // The callbacks keep a bare pointer to this inbox, so it must stay at one address while a
    // connection can still call them.
    WebSocketEvents Events() {
        WebSocketEvents e;
        e.onMessage = [this](const WebSocketPtr&, std::string&& text) {
            std::lock_guard lock(mutex);
            frames.push_back(std::move(text));
        };
        e.onClose = [this](const WebSocketPtr&, const std::string&) {
            std::lock_guard lock(mutex);
            closed = true;
        };
        return e;
    }
    // Matches a whole frame byte for byte, so an echo counts only if it comes back exactly as it
    // was sent.
    bool Has(const std::string& frame) {
        std::lock_guard lock(mutex);
        return std::find(frames.begin(), frames.end(), frame) != frames.end();
    }
    // rfind with position 0 can match only at the start, which makes this a starts-with test
    // without scanning the rest of the frame.
    bool HasPrefix(const std::string& prefix) {
        std::lock_guard lock(mutex);
        return std::any_of(frames.begin(), frames.end(), [&](const std::string& f) { return f.rfind(prefix, 0) == 0; });
    }
    bool Closed() {
        std::lock_guard lock(mutex);
        return closed;
    }
};

std::string Address(int port, const std::string& target) { return "ws://127.0.0.1:" + std::to_string(port) + target; }

}  // namespace

TEST(SocketIoServerRobustnessTest, SkipsMalformedPacketsAndClosesOnOversizedFrames) {
    MainThreadQueue::Drain();
    testkit::LogCapture log;
    SocketIoServerOptions options;
    options.server.socket.maxMessageBytes = 1000;
    SocketIoServer server(options);
    // Needs no lock, unlike the inbox: the server's handlers run from the main-thread queue, which
    // DrainUntil works through on this thread.
    std::vector<std::string> left;
    server.On("echo", [&](uint64_t id, const json& args) { server.Emit(id, "echo", args); });
    server.OnDisconnect([&](uint64_t, const std::string& reason) { left.push_back(reason); });
    ASSERT_TRUE(server.Start());

    IoThreads io(1);
    RawInbox inbox;
    auto raw =
        ConnectWebSocket(io.Context(), Address(server.Port(), "/socket.io/?EIO=4&transport=websocket"), {}, inbox.Events());
    // The handshake has a fixed order: the server's open packet "0{...}" comes first, then our
    // "40" asks to join, and the reply "40{"sid"..." confirms it. Events sent earlier would not
    // test the packet parser on a joined client.
    ASSERT_TRUE(DrainUntil([&] { return inbox.HasPrefix("0{"); }, 5));
    raw->Send("40");
    ASSERT_TRUE(DrainUntil([&] { return inbox.HasPrefix("40{\"sid\""); }, 5));

    // Each entry breaks a different rule: no type at all, an unknown type, a message without a
    // Socket.IO type, cut-off JSON, an object where an array belongs, a missing event digit, an
    // event name that is a number, an ack without an id, a namespace nobody joined, and a binary
    // event.
    const std::vector<std::string> bad = {"",
                                          "x",
                                          "4",
                                          "42[\"echo\"",
                                          "42{}",
                                          "4[\"echo\"]",
                                          "42[7]",
                                          "43",
                                          "4/chat[\"x\"]",
                                          R"(451-["echo",{"_placeholder":true,"num":0}])"};
    for (const auto& frame : bad) raw->Send(frame);
    // Goes last on the same connection. WebSocket keeps frames in order, so the echo of this one
    // proves that the server got past all the bad ones before it.
    raw->Send(R"(42["echo","still here"])");
    ASSERT_TRUE(DrainUntil([&] { return inbox.Has(R"(42["echo","still here"])"); }, 5)) << "the server stopped answering";
    // Each is skipped; the warnings about them are limited, so that a flood of bad frames cannot flood the log.
    EXPECT_GE(log.Count("malformed"), 1) << log.Text();
    EXPECT_LE(log.Count("malformed"), int(bad.size())) << log.Text();
    EXPECT_FALSE(inbox.Closed());

    // 11 characters in front, 2000 of filling and 2 behind make 2013 bytes, over the limit of
    // 1000. The JSON itself is valid, so size is the only ground for closing.
    raw->Send("42[\"echo\",\"" + std::string(2000, 'x') + "\"]");
    // The close reaches the raw peer on the io thread and the server's handler through the queue,
    // in either order, so both are waited for.
    ASSERT_TRUE(DrainUntil([&] { return inbox.Closed() && left.size() == 1; }, 5));
    EXPECT_TRUE(log.Has("larger than 1000 bytes"));
    EXPECT_EQ(server.ConnectionCount(), 0u);
}

TEST(SocketIoServerRobustnessTest, RefusesOtherPathsProtocolsAndTransports) {
    SocketIoServer server;
    ASSERT_TRUE(server.Start());
    IoThreads io(1);
    // The first three each differ from the accepted address in one point: the path, the protocol
    // version, the transport. The last has the right path but no query.
    const char* refused[] = {"/other/?EIO=4&transport=websocket", "/socket.io/?EIO=3&transport=websocket",
                             "/socket.io/?EIO=4&transport=polling", "/socket.io/"};
    // Held by pointer because the callbacks keep each inbox's address, which must not change when
    // the vector grows.
    std::vector<std::unique_ptr<RawInbox>> inboxes;
    std::vector<WebSocketPtr> sockets;
    for (const char* target : refused) {
        inboxes.push_back(std::make_unique<RawInbox>());
        sockets.push_back(ConnectWebSocket(io.Context(), Address(server.Port(), target), {}, inboxes.back()->Events()));
    }
    for (size_t i = 0; i < inboxes.size(); ++i) {
        SCOPED_TRACE(refused[i]);
        EXPECT_TRUE(DrainUntil([&] { return inboxes[i]->Closed(); }, 5));
        // Checked after the close, when no further frame can arrive: a refused peer must never
        // have been sent an open packet.
        EXPECT_FALSE(inboxes[i]->HasPrefix("0"));
    }
    EXPECT_EQ(server.ConnectionCount(), 0u);
}

namespace {

// A raw server speaking just enough Engine.IO to misbehave in chosen ways.
struct RogueServer {
    std::atomic<int> connections{0};
    std::atomic<bool> sendPings{false};
    // Declared last, so it is destroyed first, while the counter its callbacks use still exists.
    std::unique_ptr<WebSocketServer> server;

    explicit RogueServer(int pingIntervalMs) {
        WebSocketEvents e;
        e.onOpen = [this, pingIntervalMs](const WebSocketPtr& c) {
            // The number is taken once from the atomic increment, so each connection keeps its own
            // even if two open together.
            int n = ++connections;
            if (n == 1) {
                c->Send("0{not json");  // the first visitor gets a broken open packet
                return;
            }
            // The second visitor, for example, gets sid "s2". The client should allow pingInterval
            // plus pingTimeout between pings: 200 ms for an interval of 100, 10.1 s for 10000.
            c->Send("0" + json{{"sid", "s" + std::to_string(n)}, {"pingInterval", pingIntervalMs}, {"pingTimeout", 100}}.dump());
        };
        e.onMessage = [](const WebSocketPtr& c, std::string&& text) {
            if (text != "40") return;
            c->Send(R"(40{"sid":"abc"})");
            // Eight frames, of which "2" is a proper ping, so seven are malformed. The last is a
            // cut-off "ok" event, which must not be counted as one.
            for (const char* frame : {"", "9", "4", "42[bad", "42{}", "4x", "2", "42[\"ok\",1"}) c->Send(frame);
            c->Send(R"(42["ok",1])");
            // 2012 bytes: a client limited to 1000 drops the connection here, one with a larger
            // limit reads on.
            c->Send(R"(42["big",")" + std::string(2000, 'y') + "\"]");
        };
        server = std::make_unique<WebSocketServer>(WebSocketServerOptions{}, e);
    }
};

}  // namespace

TEST(SocketIoClientRobustnessTest, SkipsMalformedMessagesAndRecoversFromBadOpenAndOversizedFrames) {
    MainThreadQueue::Drain();
    testkit::LogCapture log;
    // With a ping promised only every 10 s, a ping timeout cannot be what ends these connections;
    // the oversized frame does.
    RogueServer rogue(10000);
    ASSERT_TRUE(rogue.server->Start());
    SocketIoOptions options;
    options.socket.maxMessageBytes = 1000;
    options.reconnectionDelaySeconds = 0.02;
    options.reconnectionDelayMaxSeconds = 0.05;
    SocketIoClient client(Address(rogue.server->Port(), ""), options);
    int connects = 0, oks = 0, bigs = 0, disconnects = 0, errors = 0;
    client.On("connect", [&](const json&) { ++connects; });
    client.On("ok", [&](const json& args) { oks += args == json::array({1}) ? 1 : 0; });
    client.On("big", [&](const json&) { ++bigs; });
    client.On("disconnect", [&](const json&) { ++disconnects; });
    client.On("connect_error", [&](const json&) { ++errors; });
    client.Connect();

    // Takes at least three visits: the first fails on the open packet, the second connects, gets
    // "ok" and is cut off by the big frame, and the third connects again.
    ASSERT_TRUE(DrainUntil([&] { return connects >= 2 && oks >= 2; }, 10)) << log.Text();
    EXPECT_GE(errors, 1);  // the broken open packet
    EXPECT_GE(disconnects, 1);
    EXPECT_EQ(bigs, 0);
    EXPECT_TRUE(log.Has("bad open packet"));
    EXPECT_TRUE(log.Has("larger than 1000 bytes"));
    EXPECT_GE(log.Count("malformed"), 7);
    client.Disconnect();
    rogue.server->Stop();
}

TEST(SocketIoClientRobustnessTest, DropsAServerThatStopsPinging) {
    MainThreadQueue::Drain();
    testkit::LogCapture log;
    RogueServer rogue(100);  // promises a ping every 100 ms, sends none
    ASSERT_TRUE(rogue.server->Start());
    SocketIoOptions options;
    options.reconnection = false;
    // 1048576 bytes lets the 2012-byte "big" event through, leaving the missing pings as the only
    // reason to disconnect.
    options.socket.maxMessageBytes = 1 << 20;
    SocketIoClient client(Address(rogue.server->Port(), ""), options);
    std::vector<json> disconnects;
    int connectErrors = 0;
    client.On("disconnect", [&](const json& args) { disconnects.push_back(args); });
    client.On("connect_error", [&](const json&) { ++connectErrors; });
    client.Connect();
    client.Connect();  // a second call while connecting is ignored
    // The first visitor's broken open packet ends the first try; reconnection is off, so try again by hand
    // once the client has given that try up (a call while it is still connecting would be ignored).
    ASSERT_TRUE(DrainUntil([&] { return rogue.connections >= 1 && connectErrors >= 1; }, 5));
    client.Connect();
    // The failed first try was reported as connect_error, so the first entry here belongs to the
    // second connection.
    ASSERT_TRUE(DrainUntil([&] { return !disconnects.empty(); }, 5));
    EXPECT_EQ(disconnects[0], json::array({"ping timeout"}));
    EXPECT_TRUE(log.Has("no ping from the server"));
    EXPECT_FALSE(client.IsOpen());
}

TEST(LogLimiterTest, LetsAFewLinesThroughAndCountsTheRest) {
    LogLimiter limiter(3);
    std::string note;
    int allowed = 0;
    // The first three calls pass and the other seven are held back and counted.
    for (int i = 0; i < 10; ++i) allowed += limiter.Allow(note) ? 1 : 0;
    EXPECT_EQ(allowed, 3);
    // Long enough for the limiter to start a new period.
    std::this_thread::sleep_for(std::chrono::milliseconds(1100));
    ASSERT_TRUE(limiter.Allow(note));
    // 10 calls less 3 allowed leaves 7. The count is handed over once, so the next allowed call
    // must clear the note rather than repeat it.
    EXPECT_EQ(note, " (7 similar lines left out)");
    ASSERT_TRUE(limiter.Allow(note));
    EXPECT_EQ(note, "");
}
