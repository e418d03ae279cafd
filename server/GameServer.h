// The game server: opens sessions for the game's accounts, applies their updates and keeps their logs.
#pragma once
#include <map>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/net/SocketIoServer.h"
#include "server/AccountStore.h"

namespace server {

struct ServerConfig {
    unsigned short port = 3000;
    std::string dataDir = ".";
    /// "sqlite:PATH", a plain path, or empty for "<dataDir>/server.sqlite".
    std::string database;
    std::string bindAddress = "127.0.0.1";
};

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
    /// The account `accountData` names when its token is the account's; -1 otherwise.
    int CheckedCode(const nlohmann::json& accountData, std::optional<StoredAccount>* found = nullptr);
    void Answer(uint64_t id, const std::string& event, nlohmann::json body);

    ServerConfig config_;
    AccountStore store_;
    std::unique_ptr<engine::net::SocketIoServer> io_;
    std::mutex sessionsMutex_;
    std::map<uint64_t, int> sessions_;  // connection -> account code
};

}  // namespace server
