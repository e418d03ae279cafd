// The game's session client against a small game server on the npm Socket.IO server (tests/peers): the
// handshake's query, registration, a refused token, logs, the account across restarts, and the queue of
// important messages while that server is down.
#include <gtest/gtest.h>

#include <chrono>

#include "SessionTestSupport.h"
#include "engine/net/MainThreadQueue.h"
#include "tests/engine/net/NodePeer.h"
#include "support/BuildPaths.h"

using namespace QVNet;
using engine::net::DrainUntil;
using nlohmann::json;
using testkit::NodePeer;

namespace {

// Runs the real session client against a Node process on the loopback address and compares what
// each side saw. The server reports its events as JSON lines, which the tests read through
// NodePeer, while the client's network results wait in the main-thread queue. Client and test
// share one thread, so every wait has to drain that queue and pass NetManager the current time, or
// the client would stand still. Pump does this while waiting for the server, Until while waiting
// for the client.
double RealSeconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

class SessionNpmServer : public sessiontest::SessionTest {
protected:
    // A machine without the tools for the peer skips the test. A peer that is present but does not
    // start is a failure.
    void SetUp() override {
        peers_ = NodePeer::PeersDir(testkit::SourceAssetsDir());
        if (auto missing = NodePeer::Missing(peers_); !missing.empty()) GTEST_SKIP() << missing;
        // Port 0 lets the system choose a free port; the server reports the real one, and
        // StartServer keeps it.
        server_ = StartServer(0);
        ASSERT_TRUE(server_) << "the npm session server did not start";
    }

    // Returns null when the server does not report that it is listening within 15 s, and the
    // process object is then released. `port_` changes only on success. Passing an earlier port
    // brings the server back at the address a client already knows.
    std::unique_ptr<NodePeer> StartServer(int port) {
        auto server =
            std::make_unique<NodePeer>(peers_, "session-server.js", std::vector<std::string>{"--port", std::to_string(port)});
        auto listening = server->WaitFor("listening", 15);
        if (!listening) return nullptr;
        port_ = (*listening)["listening"].get<int>();
        return server;
    }
    std::string Address() const { return "ws://127.0.0.1:" + std::to_string(port_); }

    // Passed to the peer's waits as a callback. Without it, the client's incoming events would
    // stay queued while the test waits for the server to react to them.
    static void Pump() {
        engine::net::MainThreadQueue::Drain();
        NetManager::Instance().Update(RealSeconds());
    }
    // The time is passed on before each look at the condition, so delayed work such as a reconnect
    // can come due during the wait.
    static bool Until(const std::function<bool()>& done, double seconds) {
        return DrainUntil(
            [&] {
                NetManager::Instance().Update(RealSeconds());
                return done();
            },
            seconds);
    }
    /// The body of the next `event` the npm server received.
    json Received(const std::string& event, double seconds = 10) {
        // One deadline covers the whole search. Each wait gets only the time that is left, so a
        // stream of other events cannot extend it.
        const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (std::chrono::steady_clock::now() < until) {
            auto line =
                server_->WaitFor("event", std::chrono::duration<double>(until - std::chrono::steady_clock::now()).count(), Pump);
            if (!line) break;
            // Events with another name are used up and skipped, so calls must follow the order in
            // which the server receives things. An event without arguments gives JSON null, and so
            // does a timeout, which is why callers check for an object or a member.
            if ((*line)["event"] == event) return (*line)["args"].empty() ? json() : (*line)["args"][0];
        }
        return nullptr;
    }

    std::string peers_;
    // Kept after the server is killed, so that a new one can take over the same port.
    int port_ = 0;
    std::unique_ptr<NodePeer> server_;
};

}  // namespace

TEST_F(SessionNpmServer, RegistersLogsAndKeepsTheAccountAcrossRestarts) {
    NetManager::Instance().Start(Address());
    auto hello = server_->WaitFor("connection", 10, Pump);
    ASSERT_TRUE(hello);
    const json query = (*hello)["query"];
    EXPECT_EQ(query.value("platform", ""), "android");
    // Query values are text, so the missing account is "-1" here and the number -1 in the message
    // body below.
    EXPECT_EQ(query.value("code", ""), "-1");
    for (const char* key : {"version", "timezone", "language"}) EXPECT_TRUE(query.contains(key)) << key;

    const json ask = Received("cs_init_session");
    ASSERT_TRUE(ask.is_object());
    EXPECT_EQ(ask["accountData"]["serverData"]["code"], -1);
    EXPECT_EQ(ask["accountData"]["clientData"]["sequence"], 1);
    EXPECT_EQ(ask["accountData"]["clientData"]["gameId"], AccountManager::kGameId);
    // The server having received the request does not mean its answer is back. Code and token may
    // be read only once the client is online.
    ASSERT_TRUE(Until([] { return NetManager::Instance().IsOnline(); }, 10));
    const int code = AccountManager::Instance().Code();
    const std::string token = AccountManager::Instance().Token();
    // Codes given out by the server start at 1, so this also rules out the -1 of an unregistered
    // device.
    EXPECT_GE(code, 1);
    EXPECT_EQ(token.size(), 64u);

    LogManager::LogLevel(4, LevelDifficulty::Easy, 61, PassLevelStatus::Pass, "Level_4");
    const json level = Received("cs_level_log");
    EXPECT_EQ(level["level"], 4);
    EXPECT_EQ(level["duration"], 61);
    EXPECT_EQ(level["where"], "Level_4");
    EXPECT_TRUE(level["clientTime"].is_number_integer());

    sessiontest::FreshSession();  // the game is closed and opened again
    NetManager::Instance().Start(Address());
    hello = server_->WaitFor("connection", 10, Pump);
    ASSERT_TRUE(hello);
    // The saved code already travels in the handshake, before the session request repeats it
    // together with the token.
    EXPECT_EQ((*hello)["query"].value("code", ""), std::to_string(code));
    const json again = Received("cs_init_session");
    EXPECT_EQ(again["accountData"]["serverData"]["code"], code);
    EXPECT_EQ(again["accountData"]["serverData"]["token"], token);
    ASSERT_TRUE(Until([] { return NetManager::Instance().IsOnline(); }, 10));
    EXPECT_EQ(AccountManager::Instance().Code(), code) << "the server knew the account";
    EXPECT_EQ(AccountManager::Instance().Token(), token);

    // A token the server does not know for this code: refused, and the game asks again at once as a new
    // install, which the server answers with a new account.
    sessiontest::FreshSession();
    // Only the token is replaced; the saved code stays, so the server gets a known code with the
    // wrong token.
    AccountManager::Instance().SetToken("guess");
    NetManager::Instance().Start(Address());
    EXPECT_EQ(Received("cs_init_session")["accountData"]["serverData"]["token"], "guess");
    // The request with "guess" was used up by the line above, so this one is the client's second.
    // Its code of -1 shows that the refused account was dropped.
    EXPECT_EQ(Received("cs_init_session", 5)["accountData"]["serverData"]["code"], -1);
    ASSERT_TRUE(Until([] { return NetManager::Instance().IsOnline(); }, 10));
    EXPECT_NE(AccountManager::Instance().Code(), code);
    EXPECT_GE(AccountManager::Instance().Code(), 1);
}

TEST_F(SessionNpmServer, ImportantMessagesWaitWhileTheServerIsDownAndGoOutInOrder) {
    // The server is stopped before the client starts, so no connection can succeed until it is
    // brought back.
    server_->Kill();
    NetManager::Instance().Start(Address());
    LogManager::LogAds("ad-1", AdsType::RewardedVideo, "id", "src", "name", "revival_", 2);
    LogManager::UpdateLogAds("ad-1", AdsStatus::Success);
    LogManager::LogLevel(2, LevelDifficulty::Easy, 30, PassLevelStatus::Pass, "Level_2");  // not important: dropped
    EXPECT_EQ(sessiontest::QueuedEvents(), (std::vector<std::string>{"cs_ad_log", "cs_update_ad_log"}));

    // The client still holds the address given to Start, so the new server must listen on the same
    // port. Start is not called again: the client has to reconnect by itself, which is why the
    // wait below allows 20 s.
    server_ = StartServer(port_);
    ASSERT_TRUE(server_) << "the npm session server did not start again on port " << port_;
    ASSERT_TRUE(Until([] { return NetManager::Instance().IsOnline(); }, 20));
    EXPECT_EQ(Received("cs_ad_log")["sessionId"], "ad-1");
    const auto& seen = server_->Seen();
    const json update = Received("cs_update_ad_log");
    EXPECT_EQ(update["sessionId"], "ad-1");
    // Received skips other events without a word, so the dropped level log is looked for among all
    // lines seen. Lines that carry no event, such as the listening report, read as an empty name.
    for (const auto& line : seen) EXPECT_NE(line.value("event", ""), "cs_level_log");
    // Entries leave the file once they have been sent.
    EXPECT_TRUE(sessiontest::QueuedEvents().empty());

    // The server drops the session: the game comes back by itself, and asks for a session again.
    server_->Send({{"kick", true}});
    ASSERT_TRUE(Until([] { return !NetManager::Instance().IsOnline(); }, 10));
    // Nothing is pumped between the end of the wait above and this call, so the client cannot be
    // back online yet and the message must go to the file.
    LogManager::UpdateLogAds("ad-2", AdsStatus::Fail);
    EXPECT_EQ(sessiontest::QueuedEvents(), std::vector<std::string>{"cs_update_ad_log"});
    // This order matters: had the queued message gone out before the new session request, this
    // call would have skipped it and the next one would find nothing.
    EXPECT_TRUE(Received("cs_init_session", 20).is_object());
    EXPECT_EQ(Received("cs_update_ad_log")["sessionId"], "ad-2");
    ASSERT_TRUE(Until([] { return NetManager::Instance().IsOnline(); }, 10));
    EXPECT_TRUE(sessiontest::QueuedEvents().empty());
}
