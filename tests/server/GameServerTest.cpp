// The game server on loopback: its command line, the session answers the game relies on (checked tokens,
// never a refusal for a fresh account, both parts of the account), acknowledgements, malformed frames,
// and the game's own session client against it (registration, logs, the queue across an outage).
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sqlite3.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <thread>

#include "engine/net/MainThreadQueue.h"
#include "engine/net/SocketIoClient.h"
#include "game/services/session/SessionTestSupport.h"
#include "server/GameServer.h"
#include "support/Harness.h"
#include "support/LogCapture.h"

using namespace QVNet;
using engine::net::DrainUntil;
using nlohmann::json;

namespace {

/// A new folder of its own for each call (ctest runs the tests side by side; a fixed name would be shared),
/// removed when the test binary ends.
std::string TempDir(const std::string& name) {
    // Static, so the folders outlive the test that asked for them and are removed when the list is
    // destroyed at exit. Holding pointers lets the list grow without moving the TempDir objects
    // themselves.
    static std::vector<std::unique_ptr<testkit::TempDir>> made;
    made.push_back(std::make_unique<testkit::TempDir>());
    const std::string dir = made.back()->path + "/" + name;
    std::filesystem::create_directories(dir);
    return dir;
}

/// A plain Socket.IO peer that records what the server sends.
struct Peer {
    engine::net::SocketIoClient client;
    // Events that arrived and have not been awaited yet, oldest first.
    std::vector<std::pair<std::string, json>> got;
    explicit Peer(unsigned short port) : client("ws://127.0.0.1:" + std::to_string(port)) {
        // Keeps the first argument of each event, or null for an event without arguments. The
        // handlers capture this, so a Peer has to stay where it was built. They are registered
        // before Connect, so an early answer cannot slip past.
        for (const char* e : {"sc_init_session", "sc_update_account_rsp", "sc_client_config", "sc_ad_log", "sc_update_ad_log",
                              "sc_load_game_log"})
            client.On(e, [this, e](const json& args) { got.emplace_back(e, args.empty() ? json() : args[0]); });
        client.Connect();
        EXPECT_TRUE(DrainUntil([&] { return client.IsOpen(); }, 5));
    }
    // Takes the oldest event of this name out of the list and leaves the others for later calls,
    // so two waits for the same name see two different events. When the time runs out the result
    // is null, which the tests use as proof that no answer came.
    json Await(const std::string& event, double seconds = 5) {
        json found;
        DrainUntil(
            [&] {
                for (auto it = got.begin(); it != got.end(); ++it)
                    if (it->first == event) {
                        found = it->second;
                        got.erase(it);
                        return true;
                    }
                return false;
            },
            seconds);
        return found;
    }
    // Opens a session and waits for its answer. Code -1 with a null token asks for a new account;
    // a known code with its token returns to an existing one. The sequence is the client's count
    // of changes, which the server compares with its own.
    json Init(int code, json token, int sequence) {
        client.Emit("cs_init_session", json{{"whatChanged", ""},
                                            {"accountData",
                                             {{"clientData", {{"sequence", sequence}, {"deviceId", "d"}}},
                                              {"serverData", {{"code", code}, {"token", token}}}}},
                                            {"clientTime", 1}});
        return Await("sc_init_session");
    }
};

// Gives each test a running server with its own data folder, named after the test. Port 0 lets the
// system choose a free port, so tests can run side by side; Port() tells which one it became.
class GameServerTest : public ::testing::Test {
protected:
    GameServerTest() : dir(TempDir(::testing::UnitTest::GetInstance()->current_test_info()->name())) {
        server::ServerConfig config;
        config.port = 0;
        config.dataDir = dir;
        srv = std::make_unique<server::GameServer>(config);
        EXPECT_TRUE(srv->Start());
    }
    std::string dir;
    std::unique_ptr<server::GameServer> srv;
};

}  // namespace

// A table of command lines with the expected outcome of each. Rows that are refused, or that only
// ask for help, still leave the port at its default of 3000.
TEST(GameServerArguments, CommandLineTable) {
    struct Case {
        std::vector<const char*> args;
        bool runs, help;
        unsigned short port;
    };
    // The refused ports show three different reasons: 70000 is above the 65535 a port can hold,
    // 12ab has text after the number, and the last one has no value at all. A rate of 0 messages
    // per second is accepted, while a negative burst is not.
    const Case cases[] = {
        {{"--port", "4100", "--data-dir", "/tmp/x", "--database", "sqlite:/tmp/x/a.db"}, true, false, 4100},
        {{}, true, false, 3000},
        {{"--help"}, false, true, 3000},
        {{"--port", "70000"}, false, false, 3000},
        {{"--port", "12ab"}, false, false, 3000},
        {{"--port"}, false, false, 3000},
        {{"--bogus", "1"}, false, false, 3000},
        {{"--max-messages-per-second", "0", "--max-connections-per-address", "8", "--port", "4200"}, true, false, 4200},
        {{"--max-message-bytes", "lots"}, false, false, 3000},
        {{"--message-burst", "-3"}, false, false, 3000},
        {{"--promo-dir", "/srv/promo", "--promo-url", "https://promo.example/a", "--max-promo-video-bytes", "4096"}, true, false,
         3000},
        {{"--promo-url", "ftp://promo.example/"}, false, false, 3000},
        {{"--max-promo-video-bytes", "10"}, false, false, 3000},
    };
    for (const auto& c : cases) {
        // The first entry is the program's own name, as in main, and the options come after it.
        std::vector<char*> argv{const_cast<char*>("ragdoll-arena-server")};
        for (auto* a : c.args) argv.push_back(const_cast<char*>(a));
        server::ServerConfig config;
        bool help = false;
        std::string error;
        EXPECT_EQ(server::ParseArguments(int(argv.size()), argv.data(), config, help, error), c.runs) << error;
        EXPECT_EQ(help, c.help);
        EXPECT_EQ(config.port, c.port);
        // Asking for help also returns false, but without an error text. A caller therefore has to
        // look at help before it treats false as a failure.
        EXPECT_EQ(error.empty(), c.runs || c.help);
    }
}

TEST_F(GameServerTest, SessionAnswersCheckTheToken) {
    Peer peer(srv->Port());
    // This first account is the one the table below comes back to.
    const json fresh = peer.Init(-1, nullptr, 1);
    ASSERT_EQ(fresh["type"], 1) << fresh.dump();
    const int code = fresh["account"]["serverData"]["code"];
    const std::string token = fresh["account"]["serverData"]["token"];
    EXPECT_GE(code, 1);
    EXPECT_GE(token.size(), 32u);
    EXPECT_EQ(fresh["account"]["clientData"]["sequence"], 1);
    // The client configuration follows the session answer without being asked for.
    EXPECT_EQ(peer.Await("sc_client_config")["updateAccount"], true);

    struct Case {
        const char* name;
        int code;
        json token;
        int sequence;
        int type;
    };
    // The rows share one account and run in order. The first raises the stored count from 1 to 3
    // and gets type 0; the second then sends 2, which is older, and gets type 2 with the server's
    // 3. Type -1 means the token did not match, and type 1 means a new account was made, also for
    // a code that does not exist.
    const Case cases[] = {
        {"own token", code, token, 3, 0},      {"own token, older changes", code, token, 2, 2},
        {"wrong token", code, "guess", 9, -1}, {"no token", code, nullptr, 9, -1},
        {"fresh again", -1, nullptr, 1, 1},    {"a code never issued", 999999, "x", 4, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const json a = peer.Init(c.code, c.token, c.sequence);
        EXPECT_EQ(a["type"], c.type) << a.dump();
        ASSERT_TRUE(a["account"]["clientData"].is_object() && a["account"]["serverData"].is_object()) << "both parts, always";
        if (c.type == 2) {
            EXPECT_EQ(a["account"]["clientData"]["sequence"], 3) << "the server's newer count";
        }
        // A refusal still carries both parts of the account, but with code -1 in place of the code
        // that was asked for.
        if (c.type == -1) {
            EXPECT_EQ(a["account"]["serverData"]["code"], -1);
        }
        EXPECT_EQ(a["status"], 0);
    }
    // The first request, the second fresh one and the code never issued each made an account. The
    // refused tokens made none.
    EXPECT_EQ(srv->Store().CountAccounts(), 3);
}

TEST_F(GameServerTest, UpdatesAndLogsAreAcknowledgedMalformedFramesIgnored) {
    Peer peer(srv->Port());
    const json fresh = peer.Init(-1, nullptr, 1);
    const json server = fresh["account"]["serverData"];
    // Sends an account update with the given credentials. The sequence appears both in the change
    // text and in the client data; the answer repeats it, which shows which update was accepted.
    auto update = [&](json serverData, int sequence) {
        peer.client.Emit("cs_update_account",
                         json{{"whatChanged", std::to_string(sequence) + ":coin"},
                              {"accountData", {{"clientData", {{"sequence", sequence}}}, {"serverData", serverData}}}});
    };
    // The wrong token goes first. If it were answered, its 2 would arrive before the 3 expected
    // below.
    update({{"code", server["code"]}, {"token", "wrong"}}, 2);
    update(server, 3);
    EXPECT_EQ(peer.Await("sc_update_account_rsp")["sequence"], 3) << "only the update with the right token is answered";
    // A short further wait shows that the refused update does not get a late answer either.
    EXPECT_TRUE(peer.Await("sc_update_account_rsp", 0.3).is_null());

    // Malformed frames: no object, a wrong shape, nothing at all. The server answers what follows.
    peer.client.Emit("cs_init_session", json::array({"text"}));
    peer.client.Emit("cs_init_session", json{{"accountData", "nope"}});
    peer.client.Emit("cs_update_account", json::array());
    peer.client.Emit("cs_ad_log", 5);
    peer.client.Emit("cs_update_ad_log", json{{"sessionId", "never-opened"}, {"status", "Success"}});
    // This answer also shows that the connection survived all the malformed frames before it.
    EXPECT_TRUE(peer.Await("sc_update_ad_log").is_object()) << "an ad this server never saw open is still answered";
    peer.client.Emit("cs_ad_log", json{{"sessionId", "s9"}, {"type", "Interstitial"}});
    EXPECT_EQ(peer.Await("sc_ad_log")["sessionId"], "s9");
    peer.client.Emit("cs_level_log", json{{"level", 3}, {"status", "pass"}});
    // The test does not wait for an answer to a level log here; it looks into the store until the
    // row appears.
    EXPECT_TRUE(DrainUntil([&] { return srv->Store().CountLogs("cs_level_log") == 1; }, 5));
    // Only the well-formed ad log is stored; the bare number 5 sent under the same event left no
    // row.
    EXPECT_EQ(srv->Store().CountLogs("cs_ad_log"), 1);
}

namespace {
// Runs the game's real session client against the fixture's server. The managers are singletons
// that outlive a test, so FreshSession runs before and after each one to keep state from leaking
// into the next. The base class starts the server first, which is why the port can be read in a
// member initializer.
class GameAgainstServer : public GameServerTest {
protected:
    GameAgainstServer() { sessiontest::FreshSession(); }
    ~GameAgainstServer() override { sessiontest::FreshSession(); }
    testkit::GameHarness h;
    std::string Address() const { return "ws://127.0.0.1:" + std::to_string(port); }
    // Read once and kept, so Address() stays the same after a stop. The outage test depends on the
    // restarted server listening on this port again.
    unsigned short port = srv->Port();
};
}  // namespace

TEST_F(GameAgainstServer, RegistersSendsLogsAndKeepsTheAccountAcrossRestarts) {
    testkit::LogCapture log;
    NetManager::Instance().Start(Address());
    ASSERT_TRUE(DrainUntil([] { return NetManager::Instance().IsOnline(); }, 10));
    const int code = AccountManager::Instance().Code();
    const std::string token = AccountManager::Instance().Token();
    EXPECT_GE(code, 1);
    EXPECT_FALSE(token.empty());
    // The capture was started before the connection, so it covers the whole registration.
    EXPECT_FALSE(log.Has(token)) << "the token never reaches the log";
    // A won level, sent from here until the campaign reports its own.
    LogManager::LogLevel(4, LevelDifficulty::Easy, 61, PassLevelStatus::Pass, "Level_4");
    EXPECT_TRUE(DrainUntil([&] { return srv->Store().CountLogs("cs_level_log") == 1; }, 5));

    // The same code after this restart and a single account in the store show that the client came
    // back with its saved credentials and did not register again.
    sessiontest::FreshSession();  // the game is closed and opened again
    NetManager::Instance().Start(Address());
    ASSERT_TRUE(DrainUntil([] { return NetManager::Instance().IsOnline(); }, 10));
    EXPECT_EQ(AccountManager::Instance().Code(), code);
    EXPECT_EQ(srv->Store().CountAccounts(), 1);
}

TEST_F(GameAgainstServer, TheQueueGoesOutWhenTheServerComesBack) {
    // The server stops before the client starts, so everything logged below has to wait in the
    // queue.
    srv->Stop();
    NetManager::Instance().Start(Address());
    LogManager::LogAds("ad-1", AdsType::RewardedVideo, "id", "src", "name", "revival_", 2);
    sessiontest::FreshSession();  // closed while offline, opened again
    NetManager::Instance().Start(Address());
    LogManager::UpdateLogAds("ad-1", AdsStatus::Success);
    // The first entry was written before the restart and the second after it. The saved queue is
    // therefore loaded again and appended to, in the order in which the events happened.
    EXPECT_EQ(sessiontest::QueuedEvents(), (std::vector<std::string>{"cs_ad_log", "cs_update_ad_log"}));

    ASSERT_TRUE(srv->Start());
    // The longer limit leaves room for the client's attempts to reconnect.
    ASSERT_TRUE(DrainUntil([] { return NetManager::Instance().IsOnline(); }, 15));
    EXPECT_TRUE(DrainUntil([&] { return srv->Store().CountLogs("cs_update_ad_log") == 1; }, 5));
    EXPECT_EQ(srv->Store().CountLogs("cs_ad_log"), 1);
    EXPECT_TRUE(sessiontest::QueuedEvents().empty());
    // An emptied queue is still stored as an array, so the next start finds a file it can read.
    EXPECT_TRUE(sessiontest::QueueFile().is_array());

    // The server goes away with the session open: important messages wait again until it is back.
    srv->Stop();
    // The client has to notice the lost connection first; a message logged before that would not
    // test the offline path.
    ASSERT_TRUE(DrainUntil([] { return !NetManager::Instance().IsOnline(); }, 5));
    LogManager::UpdateLogAds("ad-2", AdsStatus::Fail);
    EXPECT_EQ(sessiontest::QueuedEvents(), std::vector<std::string>{"cs_update_ad_log"});
    ASSERT_TRUE(srv->Start());
    // Two in total: the update for ad-1 from the first outage and the one for ad-2 from this one.
    EXPECT_TRUE(DrainUntil([&] { return srv->Store().CountLogs("cs_update_ad_log") == 2; }, 15));
    EXPECT_TRUE(sessiontest::QueuedEvents().empty());
}

namespace {

/// A throw-away PostgreSQL server in a temporary folder, run as an unprivileged user.
class TempPostgres {
public:
    // Stops the server before deleting the folder it runs in. An immediate stop skips the orderly
    // shutdown, which is fine for data about to be thrown away. A start that failed halfway still
    // has its folder removed.
    ~TempPostgres() {
        if (started_) Run("pg_ctl -D " + dir_ + "/data -m immediate -w stop");
        if (!dir_.empty()) std::filesystem::remove_all(dir_);
    }
    /// Empty when it runs, else why not.
    std::string Start() {
        std::string bin;
        // Looks through the folders where Debian-style packages put each major version, newest
        // first, and takes the first that has initdb. Without one the caller gets a reason and
        // skips its test.
        for (const char* v : {"17", "16", "15", "14", "13"}) {
            const std::string b = std::string("/usr/lib/postgresql/") + v + "/bin/";
            if (std::filesystem::exists(b + "initdb")) {
                bin = b;
                break;
            }
        }
        if (bin.empty()) return "no PostgreSQL server programs installed";
        bin_ = bin;
        // mkdtemp writes the chosen name over the X characters, so this has to be a writable array
        // and not a pointer to a literal.
        char tmpl[] = "/tmp/ra-pg-XXXXXX";
        if (!mkdtemp(tmpl)) return "no temporary folder";
        dir_ = tmpl;
        // PostgreSQL refuses to run as root. In that case each command runs as nobody, who must
        // also own the folder in order to create the database files in it.
        if (getuid() == 0) {
            user_ = "runuser -u nobody -- ";
            if (std::system(("chown nobody " + dir_).c_str()) != 0) return "cannot hand the folder to an unprivileged user";
        }
        port_ = FreePort();
        // Trust authentication accepts local connections without a password, which is why Url()
        // carries none.
        if (!Run("initdb -D " + dir_ + "/data -A trust -U postgres --no-sync")) return "initdb failed (see " + dir_ + "/log)";
        // pg_ctl waits up to 30 seconds until the server accepts connections. The socket file goes
        // into the test's own folder, since the default place may not be writable for this user.
        // With fsync off the tests run faster; stopping only the server process still keeps what
        // was committed, because the operating system holds the written pages.
        if (!Run("pg_ctl -D " + dir_ + "/data -l " + dir_ + "/server.log -w -t 30 -o \"-p " + std::to_string(port_) + " -k " +
                 dir_ + " -c listen_addresses=127.0.0.1 -c fsync=off\" start"))
            return "the server did not start";
        // Set only after a successful start, so the destructor does not try to stop a server that
        // never ran.
        started_ = true;
        return "";
    }
    std::string Url() const { return "postgresql://postgres@127.0.0.1:" + std::to_string(port_) + "/postgres"; }
    /// Stops the server at once (as a crash would) and starts it again on the same port and folder.
    bool Halt() { return Run("pg_ctl -D " + dir_ + "/data -m immediate -w stop"); }
    // Uses the same port and folder as Start, so a URL handed out earlier stays valid. After an
    // immediate stop PostgreSQL first replays its write-ahead log, and committed rows are there
    // again.
    bool Resume() {
        return Run("pg_ctl -D " + dir_ + "/data -l " + dir_ + "/server.log -w -t 30 -o \"-p " + std::to_string(port_) + " -k " +
                   dir_ + " -c listen_addresses=127.0.0.1 -c fsync=off\" start");
    }

private:
    // The program folder is put directly in front of the command, so a command has to begin with
    // the program's name. Its output is appended to the log in the test folder, and only exit
    // status 0 counts as success.
    bool Run(const std::string& command) {
        return std::system((user_ + bin_ + command + " >>" + dir_ + "/log 2>&1").c_str()) == 0;
    }
    // Binding to port 0 makes the kernel pick an unused port, and getsockname reads which one it
    // was. The socket is closed again so that PostgreSQL can bind the number itself.
    static int FreePort() {
        int s = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t n = sizeof a;
        bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
        getsockname(s, reinterpret_cast<sockaddr*>(&a), &n);
        close(s);
        return ntohs(a.sin_port);
    }
    std::string dir_, bin_, user_;
    int port_ = 0;
    bool started_ = false;
};

}  // namespace

TEST(GameServerPostgres, TwoInstancesShareOnePlayerBase) {
    TempPostgres pg;
    const std::string why = pg.Start();
    if (!why.empty()) GTEST_SKIP() << "PostgreSQL cannot start here: " << why;
    // Each instance gets its own port and data folder; the database is the only thing they share.
    auto make = [&](const char* name) {
        server::ServerConfig config;
        config.port = 0;
        config.dataDir = TempDir(name);
        config.database = pg.Url();
        auto s = std::make_unique<server::GameServer>(config);
        EXPECT_TRUE(s->Start());
        return s;
    };
    auto a = make("pg-a");
    auto b = make("pg-b");
    Peer toA(a->Port());
    const json fresh = toA.Init(-1, nullptr, 1);
    ASSERT_EQ(fresh["type"], 1) << fresh.dump();
    const json server = fresh["account"]["serverData"];

    Peer toB(b->Port());
    // Sequence 4 is newer than the stored 1, so the second instance accepts it with type 0 for an
    // account the first one created.
    EXPECT_EQ(toB.Init(server["code"], server["token"], 4)["type"], 0) << "the other instance knows the account";
    toB.client.Emit("cs_update_account", json{{"whatChanged", "5:coin"},
                                              {"accountData", {{"clientData", {{"sequence", 5}}}, {"serverData", server}}}});
    EXPECT_EQ(toB.Await("sc_update_account_rsp")["sequence"], 5);
    // The update through the second instance stored 5, so 3 is older here and gives type 2. An
    // instance that answered from its own memory would still hold 1 and accept it.
    EXPECT_EQ(toA.Init(server["code"], server["token"], 3)["type"], 2) << "the first instance sees the newer count";
    EXPECT_EQ(toA.Init(server["code"], "guess", 9)["type"], -1);
    // The place name contains a quote and an SQL command. It has to be stored as plain text; if it
    // ran as a command, the table counted on the next line would be gone. The log is sent through
    // one instance and counted through the other.
    toB.client.Emit("cs_level_log", json{{"level", 2}, {"where", "Level_2'); DROP TABLE logs; --"}});
    EXPECT_TRUE(DrainUntil([&] { return a->Store().CountLogs("cs_level_log") == 1; }, 5));
    EXPECT_EQ(a->Store().CountAccounts(), 1);
}

TEST(GameServerFaults, AFailedWriteIsNeverAcknowledged) {
    const std::string dir = TempDir("failed-write");
    server::ServerConfig config;
    config.port = 0;
    config.dataDir = dir;
    // A write that meets a lock gives up after 20 ms, so all three requests below have failed well
    // before the waits for their answers end.
    config.store.busyTimeoutMs = 20;
    server::GameServer srv(config);
    ASSERT_TRUE(srv.Start());
    Peer peer(srv.Port());
    const json fresh = peer.Init(-1, nullptr, 1);
    ASSERT_EQ(fresh["type"], 1);
    const json serverData = fresh["account"]["serverData"];
    auto update = [&](int sequence) {
        peer.client.Emit("cs_update_account",
                         json{{"whatChanged", std::to_string(sequence) + ":coin"},
                              {"accountData", {{"clientData", {{"sequence", sequence}}}, {"serverData", serverData}}}});
    };

    // Another program holds the database's write lock: nothing can be stored, so nothing is acknowledged.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open((dir + "/server.sqlite").c_str(), &other), SQLITE_OK);
    // An exclusive transaction takes the lock at once, without waiting for a first write, so the
    // server's next write is sure to meet it.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    peer.client.Emit("cs_ad_log", json{{"sessionId", "lost"}, {"type", "Interstitial"}});
    update(2);
    peer.client.Emit("cs_update_ad_log", json{{"sessionId", "lost"}, {"status", "Success"}});
    // The first wait is the long one and covers all three requests, since they were sent together;
    // the other two only need a short look.
    EXPECT_TRUE(peer.Await("sc_ad_log", 0.5).is_null());
    EXPECT_TRUE(peer.Await("sc_update_account_rsp", 0.1).is_null());
    EXPECT_TRUE(peer.Await("sc_update_ad_log", 0.1).is_null());
    ASSERT_EQ(sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(other);

    // The lock is gone: the same requests are stored and acknowledged, on the same connection.
    peer.client.Emit("cs_ad_log", json{{"sessionId", "kept"}, {"type", "Interstitial"}});
    EXPECT_EQ(peer.Await("sc_ad_log")["sessionId"], "kept");
    // The same sequence as the failed update. It is accepted now, so the failed attempt did not
    // count as already applied.
    update(2);
    EXPECT_EQ(peer.Await("sc_update_account_rsp")["sequence"], 2);
    EXPECT_EQ(srv.Store().CountLogs("cs_ad_log"), 1) << "only the acknowledged log is stored";
    // The session offers 1 while the store holds 2, so type 2 proves that the update was written
    // and not only answered.
    EXPECT_EQ(peer.Init(serverData["code"], serverData["token"], 1)["type"], 2) << "the acknowledged update was kept";
}

// Several instances start at the same moment on a database without tables, so their attempts to
// create the tables overlap.
TEST(GameServerPostgres, InstancesStartedTogetherOnAnEmptyDatabaseAllServe) {
    TempPostgres pg;
    const std::string why = pg.Start();
    if (!why.empty()) GTEST_SKIP() << "PostgreSQL cannot start here: " << why;
    constexpr int kInstances = 4;
    std::vector<std::unique_ptr<server::GameServer>> servers;
    for (int i = 0; i < kInstances; ++i) {
        server::ServerConfig config;
        config.port = 0;
        config.dataDir = TempDir("pg-together-" + std::to_string(i));
        config.database = pg.Url();
        servers.push_back(std::make_unique<server::GameServer>(config));
    }
    std::vector<std::thread> starts;
    // Atomic because each thread adds its own result. It is read only after all of them are
    // joined.
    std::atomic<int> started{0};
    for (auto& s : servers)
        starts.emplace_back([&started, server = s.get()] { started += server->Start() ? 1 : 0; });
    for (auto& t : starts) t.join();
    ASSERT_EQ(started.load(), kInstances) << "every instance creates or finds the tables";
    for (auto& s : servers) {
        Peer peer(s->Port());
        EXPECT_EQ(peer.Init(-1, nullptr, 1)["type"], 1);
    }
    // One new account was made through each instance, and the first one sees them all. Codes
    // handed out by different instances therefore did not collide.
    EXPECT_EQ(servers[0]->Store().CountAccounts(), kInstances);
}

TEST(GameServerPostgres, AfterADatabaseRestartSessionsAreServedAgainAndNothingLostIsAcknowledged) {
    TempPostgres pg;
    const std::string why = pg.Start();
    if (!why.empty()) GTEST_SKIP() << "PostgreSQL cannot start here: " << why;
    server::ServerConfig config;
    config.port = 0;
    config.dataDir = TempDir("pg-restart");
    config.database = pg.Url();
    // Keeps the longest pause between reconnect attempts at 200 ms, so the retry loop below, about
    // 10 seconds at most, has time for many of them.
    config.store.retryMaxMs = 200;
    server::GameServer srv(config);
    ASSERT_TRUE(srv.Start());
    testkit::LogCapture log;
    Peer peer(srv.Port());
    const json fresh = peer.Init(-1, nullptr, 1);
    ASSERT_EQ(fresh["type"], 1);

    ASSERT_TRUE(pg.Halt());
    for (int i = 0; i < 3; ++i) peer.client.Emit("cs_ad_log", json{{"sessionId", "down"}, {"type", "Interstitial"}});
    EXPECT_TRUE(peer.Await("sc_ad_log", 1).is_null()) << "nothing stored, nothing acknowledged";
    {
        // The server still accepts connections while its database is away; only the session answer
        // is missing. Init waits its full 5 seconds here before it returns null.
        Peer during(srv.Port());
        EXPECT_TRUE(during.Init(-1, nullptr, 1).is_null()) << "no account can be made while the database is down";
    }

    ASSERT_TRUE(pg.Resume());
    // The first writes after the restart may still meet the back-off: the game sends again on its next session.
    json ack;
    // Sends one log per round and waits a quarter of a second for its answer, for at most 40
    // rounds. It stops at the first acknowledgement.
    for (int i = 0; i < 40 && ack.is_null(); ++i) {
        peer.client.Emit("cs_ad_log", json{{"sessionId", "back"}, {"type", "Interstitial"}});
        ack = peer.Await("sc_ad_log", 0.25);
    }
    EXPECT_EQ(ack["sessionId"], "back");
    Peer after(srv.Port());
    EXPECT_EQ(after.Init(-1, nullptr, 1)["type"], 1) << "fresh accounts again";
    // Starts at 1 for the answer the loop already took. Earlier rounds may have been stored but
    // answered after their wait was over, so the remaining answers are collected until 0.3 seconds
    // pass without one.
    int acks = 1;
    while (!peer.Await("sc_ad_log", 0.3).is_null()) ++acks;
    // If two rounds were stored, two answers were counted. A log from the outage that was stored
    // later without an answer would make the two numbers differ.
    EXPECT_EQ(srv.Store().CountLogs("cs_ad_log"), acks) << "stored exactly what was acknowledged";
    // Several requests failed during the outage, yet the message may appear only once, so it must
    // be tied to the change of state and not to each failure.
    EXPECT_EQ(log.Count("server database: connection lost"), 1) << "the outage is logged once";
    EXPECT_EQ(log.Count("server database: connection back"), 1) << "and its end once";
}
