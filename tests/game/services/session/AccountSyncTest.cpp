// The account model against the server's answers, without a network: the session answer table, the
// change log with its acknowledgements, and where the values are kept.
#include <gtest/gtest.h>

#include "SessionTestSupport.h"
#include "engine/store/SaveGameStore.h"
#include "engine/store/SecurePrefs.h"
#include "support/LogCapture.h"

using namespace QVNet;
using nlohmann::json;
using sessiontest::SessionTest;

namespace {
// Feeds hand-built server answers to the session client and checks what the account holds
// afterwards, in memory, in the store and in the log. Registered puts a known account on the
// device, Answer decodes a server reply, and Receive hands it over as if it had arrived. The
// managers are singletons shared by all steps of a test, so a check that a value was saved first
// calls AccountManager::Reset and then takes Instance() again, which reads the store.
class AccountSync : public SessionTest {};

// Runs the reply through DecodeFrom, so the tests depend on the nested member names of the wire
// format and not just on the struct. `token` must not be null, because a JSON string is built from
// it. The check is an EXPECT because a gtest ASSERT cannot be used in a function that returns a
// value.
SCInitSession Answer(int type, int code, const char* token, int sequence) {
    SCInitSession m;
    m.type = type;
    json body = {{"type", type},
                 {"account", {{"clientData", {{"sequence", sequence}}}, {"serverData", {{"code", code}, {"token", token}}}}}};
    EXPECT_TRUE(m.DecodeFrom(body));
    return m;
}

// Sets the account through its public setters, which also write it to the store, so these values
// outlive a Reset. With sequence 4 set here, the next counted change gets number 5.
void Registered(int code, const char* token, int sequence) {
    auto& a = AccountManager::Instance();
    a.SetCode(code);
    a.SetToken(token);
    a.SetSequence(sequence);
}
}  // namespace

TEST_F(AccountSync, FreshInstallAsksWithCodeMinusOneAndNoToken) {
    auto& a = AccountManager::Instance();
    // The message is filled from the account's own getters and then encoded, so the checks below
    // see what would go over the wire.
    const json body = [&] {
        CSInitSession m;
        m.whatChanged = a.GetWhatChangedString();
        m.accountData = a.GetAccountData();
        return m.Encode();
    }();
    EXPECT_EQ(body["whatChanged"], "");
    EXPECT_EQ(body["accountData"]["clientData"]["sequence"], 1);
    EXPECT_EQ(body["accountData"]["serverData"]["code"], -1);
    // A missing token is encoded as JSON null, not as an empty string.
    EXPECT_TRUE(body["accountData"]["serverData"]["token"].is_null());
    EXPECT_EQ(body["accountData"]["clientData"]["gameId"], AccountManager::kGameId);
}

TEST_F(AccountSync, SessionAnswerTable) {
    struct Case {
        const char* name;
        // These four are what the server answers. Type 0 compares sequences, 1 and 2 take the
        // server's account as it is, and -1 refuses the token.
        int type, code;
        const char* token;
        int sequence;
        // The wanted values are those found after the account is read back from the store.
        int wantCode;
        const char* wantToken;
        int wantSequence;
        bool started;
    };
    // The device holds code 5, token "mine", sequence 4 and one unacknowledged change.
    const Case cases[] = {
        {"ok, same sequence: local account stays", 0, 9, "theirs", 4, 5, "mine", 4, true},
        {"ok, newer on the server: taken", 0, 9, "theirs", 7, 9, "theirs", 7, true},
        {"ok, older on the server: local stays", 0, 9, "theirs", 2, 5, "mine", 4, true},
        {"create new", 1, 11, "new", 1, 11, "new", 1, true},
        {"need update", 2, 5, "mine", 8, 5, "mine", 8, true},
        {"invalid token", -1, 0, "", 0, -1, "", 4, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The singletons would carry one row's outcome into the next, so each row begins with a
        // new session.
        sessiontest::FreshSession();
        Registered(5, "mine", 4);
        AccountManager::Instance().SendUpdateToServer("coin");  // sequence 5, logged
        // The update above raised the sequence to 5 and logged {5:coin}. Setting it back to 4
        // keeps that change pending while the row compares the server's number with 4: an answer
        // of 7 is newer and replaces the account, 4 and 2 are not and leave it.
        AccountManager::Instance().SetSequence(4);
        testkit::LogCapture log;
        auto answer = Answer(c.type, c.code, c.token, c.sequence);
        Receive(answer);
        AccountManager::Reset();  // read back from the store, as after a restart
        auto& a = AccountManager::Instance();
        EXPECT_EQ(a.Code(), c.wantCode);
        EXPECT_EQ(a.Token(), c.wantToken);
        EXPECT_EQ(a.Sequence(), c.wantSequence);
        EXPECT_EQ(NetManager::Instance().isSessionStarted, c.started);
        // A started session clears the pending changes even when the local account wins. A refusal
        // keeps them, along with sequence 4, although code and token are wiped.
        EXPECT_EQ(a.GetWhatChangedString(), c.started ? "" : "{5:coin}");
        EXPECT_EQ(log.Has("QVNet.CSInitSession"), !c.started) << "an invalid token asks again at once";
    }
}

TEST_F(AccountSync, AnswersWithoutTheirMembersStartNothing) {
    Registered(5, "mine", 4);
    // The first body has no account at all, and the second has client data but no code or token.
    // Both still decode, so it is the handling of the answer that must refuse to start a session
    // and leave code 5 alone.
    const char* bodies[] = {R"({"type":0})", R"({"type":1,"account":{"clientData":{"sequence":3}}})"};
    for (const char* body : bodies) {
        SCOPED_TRACE(body);
        SCInitSession m;
        ASSERT_TRUE(m.DecodeFrom(json::parse(body)));
        Receive(m);
        EXPECT_FALSE(NetManager::Instance().isSessionStarted);
        EXPECT_EQ(AccountManager::Instance().Code(), 5);
    }
}

TEST_F(AccountSync, RepeatedRefusalsAskAgainWithGrowingDelays) {
    testkit::LogCapture log;
    auto& net = NetManager::Instance();
    // The clock is set to 100 s and not moved again in this test, so a delayed request never comes
    // due here.
    net.Update(100);
    Receive(Answer(-1, 0, "", 0));
    EXPECT_EQ(log.Count("QVNet.CSInitSession"), 1);
    // Only the first refusal is answered at once. The second waits 1 s and the third 2 s, and both
    // just announce the delay.
    Receive(Answer(-1, 0, "", 0));
    EXPECT_TRUE(log.Has("asking again in 1 s"));
    Receive(Answer(-1, 0, "", 0));
    EXPECT_TRUE(log.Has("asking again in 2 s"));
    EXPECT_EQ(log.Count("QVNet.CSInitSession"), 1) << "no socket is open, so nothing else went out";
}

TEST_F(AccountSync, UpdatesCountChangesAndAcknowledgementsDropThem) {
    Registered(5, "mine", 4);
    testkit::LogCapture log;
    auto& a = AccountManager::Instance();
    a.SendUpdateToServer("coin");
    a.SendUpdateToServer("hero");
    const auto first = log.Text().find("5:coin");
    ASSERT_NE(first, std::string::npos);
    // The search starts at the position of the first change, so this also proves the order: 5:coin
    // before 6:hero.
    EXPECT_NE(log.Text().find("6:hero", first), std::string::npos);
    EXPECT_FALSE(log.Has("mine")) << "the token never reaches the log";
    SCUpdateAccountRsp ack;
    // Acknowledging 5 removes that entry and leaves 6:hero pending. The account's own sequence
    // stays at 6, since an acknowledgement does not count as a change.
    ack.sequence = 5;
    Receive(ack);
    AccountManager::Reset();
    EXPECT_EQ(AccountManager::Instance().GetWhatChangedString(), "{6:hero}");
    EXPECT_EQ(AccountManager::Instance().Sequence(), 6);

    // While the account is recovering, neither way of sending an update may count a change, so the
    // sequence stays at 6.
    AccountManager::Instance().isRecovering = true;
    AccountManager::Instance().SendUpdateToServer("gem");
    AccountManager::Instance().UpdateToServer("gem", true);
    EXPECT_EQ(AccountManager::Instance().Sequence(), 6);
}

TEST_F(AccountSync, TheTokenIsKeptInTheTamperResistantStore) {
    Registered(5, "mine", 4);
    // The same key must be absent from the ordinary store, otherwise the token would also lie
    // there in the open. The code does belong in the ordinary store.
    EXPECT_FALSE(engine::SaveGameStore::HasKey("key_token"));
    EXPECT_EQ(engine::SecurePrefs::GetString("key_token"), "mine");
    EXPECT_EQ(engine::SaveGameStore::GetInt("key_code"), 5);
}

TEST_F(AccountSync, ServerSwitchesGateLogsAndUpdates) {
    SCClientConfig config;
    // Only one switch is named in this answer, and the ones it leaves out must read as off.
    ASSERT_TRUE(config.DecodeFrom(json::parse(R"({"logAd":true})")));
    Receive(config);
    EXPECT_TRUE(LogConfig::LogAds);
    EXPECT_FALSE(LogConfig::LogLevel || LogConfig::LogInApp || LogConfig::LogResource || LogConfig::LogTimeLoadGame ||
                 LogConfig::UpdateAccount);
    testkit::LogCapture log;
    LogManager::LogLevel(3, LevelDifficulty::Easy, 61, PassLevelStatus::Pass, "Level_3");
    LogManager::LogResource("Earn", "Coin", "Chest", "COIN", 5, 3);
    LogManager::LogTimeLoadGame(1200, 1);
    AccountManager::Instance().UpdateToServer("coin", true);
    EXPECT_TRUE(log.Has("Server Config Turn Off Log Level"));
    EXPECT_TRUE(log.Has("Server Config Turn Off Log Resource"));
    EXPECT_TRUE(log.Has("Server Config Turn Off Log Time Load Game"));
    EXPECT_TRUE(log.Has("Server Config Turn Off Update Account"));
    // Outgoing messages are logged with this prefix, as in QVNet.CSInitSession, so its absence
    // shows that all four calls stopped at their switch.
    EXPECT_FALSE(log.Has("QVNet.CS"));
    // An update that is switched off is not counted either: the sequence keeps its starting value
    // of 1.
    EXPECT_EQ(AccountManager::Instance().Sequence(), 1);
}
