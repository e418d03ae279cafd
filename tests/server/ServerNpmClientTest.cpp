// The game server against the npm Socket.IO client (tests/peers) speaking the session messages: a fresh
// account, the session answers for its token, an account update, the logs and their acknowledgements, and
// the session asked again after the server came back.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include "engine/net/MainThreadQueue.h"
#include "server/GameServer.h"
#include "support/Harness.h"
#include "tests/engine/net/NodePeer.h"
#include "support/BuildPaths.h"

using engine::net::DrainUntil;
using nlohmann::json;
using testkit::NodePeer;

namespace {

// Runs a real server and, in a child process, the npm client. Emit passes the client a command,
// Received reads the events it reports, and Init joins the two into one session request with its
// answer.
class ServerNpmClient : public ::testing::Test {
protected:
    void SetUp() override {
        peers_ = NodePeer::PeersDir(testkit::SourceAssetsDir());
        // The skip returns from SetUp and keeps the test body from running, so the server and
        // client pointers, still null here, are never used.
        if (auto missing = NodePeer::Missing(peers_); !missing.empty()) GTEST_SKIP() << missing;
        server::ServerConfig config;
        config.port = 0;
        config.dataDir = dir_.path;  // each test in a folder of its own: ctest runs them side by side
        srv_ = std::make_unique<server::GameServer>(config);
        ASSERT_TRUE(srv_->Start());
        // Created after Start, because port 0 lets the system choose and only a started server can
        // tell the client its port.
        client_ = std::make_unique<NodePeer>(peers_, "client.js",
                                             std::vector<std::string>{"http://127.0.0.1:" + std::to_string(srv_->Port())});
        ASSERT_TRUE(client_->WaitFor("connect", 15)) << "the npm client did not connect";
    }

    void Emit(const std::string& event, const json& body) { client_->Send({{"emit", event}, {"args", {body}}}); }
    /// The body of the next `event` the npm client received; null when none came within `seconds`.
    json Received(const std::string& event, double seconds = 5) {
        // One deadline covers the whole call: events of other names are read and dropped without
        // renewing it. Calls must therefore follow the order of arrival, since an event skipped
        // here cannot be received later.
        const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (true) {
            const double left = std::chrono::duration<double>(until - std::chrono::steady_clock::now()).count();
            if (left <= 0) return nullptr;
            auto line = client_->WaitFor("event", left);
            if (!line) return nullptr;
            // An event without arguments also gives null, the same as a timeout.
            if ((*line)["event"] == event) return (*line)["args"].empty() ? json() : (*line)["args"][0];
        }
    }
    // Code -1 with a null token stands for a fresh install that has no account yet.
    static json Account(int code, const json& token, int sequence) {
        return {{"clientData", {{"sequence", sequence}, {"deviceId", "d"}, {"name", "Ragnar"}}},
                {"serverData", {{"code", code}, {"token", token}}}};
    }
    json Init(int code, const json& token, int sequence) {
        Emit("cs_init_session", {{"whatChanged", ""}, {"accountData", Account(code, token, sequence)}, {"clientTime", 1}});
        return Received("sc_init_session");
    }

    testkit::TempDir dir_;  // declared first: it outlives the server and the peer
    std::string peers_;
    std::unique_ptr<server::GameServer> srv_;
    std::unique_ptr<NodePeer> client_;
};

}  // namespace

TEST_F(ServerNpmClient, SessionsUpdatesAndLogs) {
    const json fresh = Init(-1, nullptr, 1);
    ASSERT_EQ(fresh["type"], 1) << fresh.dump();
    const int code = fresh["account"]["serverData"]["code"];
    const json token = fresh["account"]["serverData"]["token"];
    ASSERT_TRUE(token.is_string());
    EXPECT_EQ(fresh["account"]["clientData"]["name"], "Ragnar");
    EXPECT_EQ(fresh["status"], 0);
    EXPECT_EQ(fresh["message"], "Success");
    EXPECT_TRUE(fresh["timeServer"].is_number_integer());
    EXPECT_TRUE(fresh["localTimeString"].is_string());
    // Read after Init, which would have dropped this event had it arrived before the session
    // answer.
    const json config = Received("sc_client_config");
    for (const char* key : {"logAd", "logLevel", "logInapp", "logResource", "logTimeLoadGame", "updateAccount"})
        EXPECT_EQ(config[key], true) << key;

    struct Case {
        const char* name;
        int code;
        json token;
        int sequence;
        int type;
        int answeredSequence;
    };
    // The order matters, as all cases meet the same stored account. The first raises its sequence
    // from 1 to 3, so the second, sending 2, is behind and gets 3 back. The refused token gets its
    // own 9 echoed.
    const Case cases[] = {
        {"own token, newer changes", code, token, 3, 0, 3},
        {"own token, older changes: the server's newer count", code, token, 2, 2, 3},
        {"wrong token", code, "guess", 9, -1, 9},
        {"a code never issued", 999999, "x", 1, 1, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const json a = Init(c.code, c.token, c.sequence);
        EXPECT_EQ(a["type"], c.type) << a.dump();
        EXPECT_EQ(a["account"]["clientData"]["sequence"], c.answeredSequence);
        if (c.type == -1) {
            EXPECT_EQ(a["account"]["serverData"]["code"], -1);
        }
        if (c.type == 0 || c.type == 2) {
            EXPECT_EQ(a["account"]["serverData"]["code"], code);
        }
    }

    // The wrong token goes first, so an answer to it would leave a second one for the 0.3 second
    // wait below to catch.
    Emit("cs_update_account", {{"whatChanged", "{4:coin}"}, {"accountData", Account(code, "guess", 4)}});
    Emit("cs_update_account", {{"whatChanged", "{4:coin}"}, {"accountData", Account(code, token, 4)}});
    EXPECT_EQ(Received("sc_update_account_rsp")["sequence"], 4) << "only the update with the right token is answered";
    EXPECT_TRUE(Received("sc_update_account_rsp", 0.3).is_null());
    // The stored sequence is now 4, so asking with 3 gives type 2. Had the update been lost, 3
    // would have met 3, and equal sequences give type 0.
    EXPECT_EQ(Init(code, token, 3)["type"], 2) << "the update was kept";

    struct Log {
        const char* event;
        json body;
        // Null where the test expects no acknowledgement; the log is then checked in the store
        // alone.
        const char* answer;
    };
    const Log logs[] = {
        {"cs_ad_log", {{"sessionId", "s1"}, {"type", "RewardedVideo"}, {"level", 2}}, "sc_ad_log"},
        {"cs_update_ad_log", {{"sessionId", "s1"}, {"status", "Success"}}, "sc_update_ad_log"},
        {"cs_load_game_log", {{"timeLoadGame", 1200}, {"level", 1}}, "sc_load_game_log"},
        {"cs_level_log", {{"level", 3}, {"status", "Pass"}}, nullptr},
        {"cs_resource_log", {{"flowType", "Earn"}, {"amount", 5}}, nullptr},
    };
    for (const auto& l : logs) {
        SCOPED_TRACE(l.event);
        Emit(l.event, l.body);
        if (l.answer) {
            const json ack = Received(l.answer);
            ASSERT_TRUE(ack.is_object());
            EXPECT_EQ(ack["status"], 0);
            if (std::string(l.event) == "cs_ad_log") {
                EXPECT_EQ(ack["sessionId"], "s1");
            }
        }
        // Polled, because a log without an acknowledgement gives no sign of when it was stored.
        // Each event name occurs once in the table, so the count must be exactly 1.
        EXPECT_TRUE(DrainUntil([&] { return srv_->Store().CountLogs(l.event) == 1; }, 5));
    }
}

TEST_F(ServerNpmClient, TheClientAsksForItsSessionAgainAfterTheServerCameBack) {
    const json fresh = Init(-1, nullptr, 1);
    ASSERT_EQ(fresh["type"], 1);
    const json server = fresh["account"]["serverData"];
    srv_->Stop();
    // Seeing the disconnect before the restart proves that the client really lost its connection,
    // so the later reconnect belongs to the restarted server.
    ASSERT_TRUE(client_->WaitFor("disconnect", 5));
    // The client keeps the address it was given at launch, so it can only come back if the server
    // listens on the same port again, although the configured port is 0.
    ASSERT_TRUE(srv_->Start());
    ASSERT_TRUE(client_->WaitFor("reconnect", 15)) << "the npm client came back";
    // Sends the first session's code and token with the same sequence, 1. A server that had lost
    // the account would not know the code and would answer type 1, as in the table above.
    const json again = Init(server["code"], server["token"], 1);
    EXPECT_EQ(again["type"], 0) << "the account outlived the restart";
    EXPECT_EQ(srv_->Store().CountAccounts(), 1);
}
