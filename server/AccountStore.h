// The server's storage: accounts (code, a hash of the token, the change count and the client's data) and
// the log records the game sends. SQLite in one file, or a shared PostgreSQL database; every statement binds
// its values.
#pragma once
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

struct sqlite3;

namespace server {

class PgStore;

struct StoredAccount {
    int code = -1;
    std::string tokenHash;
    int sequence = 1;
    std::string clientData;  // JSON text
};

class AccountStore {
public:
    ~AccountStore();
    AccountStore();
    /// Opens (creating) the database file, or connects to a "postgresql://" address; false with a log line
    /// when it cannot.
    bool Open(const std::string& path);
    /// A new account; its code, or -1 when it could not be stored.
    int Create(const std::string& tokenHash, int sequence, const std::string& clientData);
    std::optional<StoredAccount> Find(int code);
    bool Update(int code, int sequence, const std::string& clientData);
    bool AddLog(int code, const std::string& event, const std::string& body);
    int64_t CountLogs(const std::string& event);
    int64_t CountAccounts();

private:
    bool Exec(const char* sql);
    std::mutex mutex_;
    sqlite3* db_ = nullptr;
    std::unique_ptr<PgStore> pg_;
};

}  // namespace server
