// The game server: opens sessions for the game's accounts, applies their updates and keeps their logs.
// The network threads only read, check and answer; every database call runs on the database thread
// (DbWorker), and an answer that acknowledges a write goes out only after the write is committed.
#pragma once
#include <ctime>
#include <map>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "engine/net/LogLimiter.h"
#include "engine/net/SocketIoServer.h"
#include "server/AccountStore.h"
#include "server/DbWorker.h"
#include "server/PromoFiles.h"

namespace QVNet {
struct AccountData;
}

namespace server {

struct ServerConfig {
    unsigned short port = 3000;
    std::string dataDir = ".";
    /// "sqlite:PATH", a plain path, or empty for "<dataDir>/server.sqlite".
    std::string database;
    std::string bindAddress = "127.0.0.1";
    /// Network threads.
    int ioThreads = 2;
    /// Largest message a client may send, bytes (the game's largest, a session request with its whole
    /// account, is a few kilobytes).
    size_t maxMessageBytes = 64 * 1024;
    /// Messages a connection may send per second on average, and at once (a session start replays the
    /// game's queue of messages kept while offline). Over it the connection is closed.
    double maxMessagesPerSecond = 50;
    double messageBurst = 500;
    /// Connections open at once from one address.
    int maxConnectionsPerAddress = 256;
    /// Answers waiting to be read by one connection, and by all of them together, bytes.
    size_t maxOutboxBytes = 1u << 20;
    size_t maxTotalOutboxBytes = 256u << 20;
    /// Database jobs waiting at once; a message that finds the queue full is not answered.
    size_t maxPendingWrites = 50000;
    /// Jobs committed together in one transaction.
    size_t writeGroup = 512;
    StoreOptions store;
    /// Folder of the cross-promotion material (lists and clips) answered over plain HTTP; empty: none.
    std::string promoDir = DefaultPromoDir();
    /// The address the game fetches this server's clips from, ending in '/'; empty: http://<listen address>:<port>/.
    std::string promoUrl;
    /// Largest clip served, bytes.
    size_t maxPromoVideoBytes = 16u << 20;
    /// The promotion material shipped with the server.
    static std::string DefaultPromoDir();
};

/// The path of the server's clock, and its answer for the moment `t`: the local date as month-day-year and the
/// local time of day as hour:minute:second, joined by "/", without zero padding ("12-25-2018/9:5:7"); date and
/// time come from the one reading.
inline constexpr const char* kTimePath = "/time";
std::string ClockText(std::time_t t);

/// Reads the command line; false with `error` set (or `help` set) when the program should not run.
bool ParseArguments(int argc, char** argv, ServerConfig& config, bool& help, std::string& error);
std::string Usage();

class GameServer {
public:
    explicit GameServer(ServerConfig config);
    ~GameServer();
    /// Opens the database and listens; false with a log line when either fails.
    bool Start();
    void Stop();
    unsigned short Port() const;
    AccountStore& Store() { return store_; }

private:
    void OnInitSession(uint64_t id, const nlohmann::json& body);
    void OnUpdateAccount(uint64_t id, const nlohmann::json& body);
    void OnLog(uint64_t id, const std::string& event, const nlohmann::json& body, const char* answer);
    void Answer(uint64_t id, const std::string& event, nlohmann::json body);
    /// Queues database work for one connection; false (with a log line) when the queue is full.
    bool Post(uint64_t id, const char* what, DbWorker::Job job, bool urgent);
    /// The session's account code of a connection, -1 when it has none.
    int SessionCode(uint64_t id);
    /// Where the game fetches this server's clips from.
    std::string PromoUrl() const;

    ServerConfig config_;
    AccountStore store_;
    std::unique_ptr<DbWorker> worker_;
    std::unique_ptr<PromoFiles> promo_;
    std::unique_ptr<engine::net::SocketIoServer> io_;
    std::mutex sessionsMutex_;
    std::set<uint64_t> live_;           // connections that joined and have not left
    std::map<uint64_t, int> sessions_;  // connection -> account code
    engine::net::LogLimiter complaints_;
};

}  // namespace server
