// The server's storage: accounts (code, a hash of the token, the change count and the client's data) and
// the log records the game sends. SQLite in one file, or a shared PostgreSQL database; every statement binds
// its values and is prepared once. Several writes can be grouped into one transaction (Begin .. Commit); a
// write is durable only once its Commit returned true.
#pragma once
#include <condition_variable>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

struct sqlite3;
struct sqlite3_stmt;

namespace server {

class PgStore;

struct StoredAccount {
    int code = -1;
    std::string tokenHash;
    int sequence = 1;
    std::string clientData;  // JSON text
};

struct StoreOptions {
    /// SQLite: real milliseconds a write waits for a lock held by another program before it fails.
    int busyTimeoutMs = 5000;
    /// PostgreSQL: the longest real wait between two attempts to reach a lost database.
    int retryMaxMs = 5000;
    /// SQLite: pages in the write-ahead log after which its own thread copies them into the database (so
    /// that no commit waits on the disk), and the size at which a commit does it itself, as the thread is
    /// behind.
    int checkpointPages = 1000;
    int checkpointPagesAtCommit = 20000;
};

class AccountStore {
public:
    ~AccountStore();
    explicit AccountStore(StoreOptions options = {});
    /// Opens (creating) the database file, or connects to a "postgresql://" address; false with a log line
    /// when it cannot.
    bool Open(const std::string& path);
    /// A new account; its code, or -1 when it could not be stored.
    int Create(const std::string& tokenHash, int sequence, const std::string& clientData);
    /// false when the database could not be read; otherwise `found` holds the account or nothing.
    bool Find(int code, std::optional<StoredAccount>& found);
    bool Update(int code, int sequence, const std::string& clientData);
    bool AddLog(int code, const std::string& event, const std::string& body);
    int64_t CountLogs(const std::string& event);
    int64_t CountAccounts();

    /// A transaction around the calls that follow on this thread, until Commit or Rollback. The store is
    /// held by this thread meanwhile. false when it could not begin (then nothing is held).
    bool Begin();
    /// false when the writes since Begin are not stored (they are then rolled back).
    bool Commit();
    void Rollback();

private:
    void StartCheckpoints(const std::string& path);
    void StopCheckpoints();
    static int OnWalCommit(void* self, sqlite3* db, const char* name, int pages);

    sqlite3_stmt* Prepared(const char* sql);
    bool Exec(const char* sql);
    bool Fail(const char* what);
    StoreOptions options_;
    std::recursive_mutex mutex_;
    std::unique_lock<std::recursive_mutex> held_{mutex_, std::defer_lock};  // while a transaction is open
    sqlite3* db_ = nullptr;
    std::map<const char*, sqlite3_stmt*> statements_;
    std::unique_ptr<PgStore> pg_;
    // SQLite: the thread that moves the write-ahead log into the database, on its own connection.
    std::mutex checkpointMutex_;
    std::condition_variable checkpointWake_;
    bool checkpointDue_ = false, checkpointStop_ = false;
    std::thread checkpointer_;
};

}  // namespace server
