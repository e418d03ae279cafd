// The accounts and logs in a PostgreSQL database, so that several server instances can share one player
// base. Every statement sends its values as parameters and is prepared once per connection. A lost
// connection is opened again on the next use, waiting longer between failed attempts (up to a setting);
// the outage and its end are each logged once. The caller serialises every call.
#pragma once
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

#include "server/AccountStore.h"

struct pg_conn;

namespace server {

class PgStore {
public:
    explicit PgStore(int retryMaxMs) : retryMax_(retryMaxMs) {}
    ~PgStore();
    /// Connects to `url` (postgresql://...) and creates the tables when missing.
    bool Open(const std::string& url);
    int Create(const std::string& tokenHash, int sequence, const std::string& clientData);
    bool Find(int code, std::optional<StoredAccount>& found);
    bool Update(int code, int sequence, const std::string& clientData);
    bool AddLog(int code, const std::string& event, const std::string& body);
    int64_t Count(const char* sql, const std::string* param);
    /// A statement without values (BEGIN, COMMIT, ROLLBACK).
    bool Exec(const char* sql);

private:
    /// A usable connection, reconnecting when the last one was lost and the back-off allows.
    bool Ready();
    bool Connect();
    /// After a failed statement: tells an error of the statement from a lost connection.
    void Failed(const char* what);
    void Down(const std::string& why);

    std::string url_;
    pg_conn* conn_ = nullptr;
    bool down_ = false;
    bool inTransaction_ = false;
    std::chrono::milliseconds retryMax_;
    std::chrono::milliseconds backoff_{0};
    std::chrono::steady_clock::time_point nextTry_{};
};

}  // namespace server
