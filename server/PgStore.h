// The accounts and logs in a PostgreSQL database, so that several server instances can share one player
// base. Every statement sends its values as parameters.
#pragma once
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>

#include "server/AccountStore.h"

struct pg_conn;

namespace server {

class PgStore {
public:
    ~PgStore();
    /// Connects to `url` (postgresql://...) and creates the tables when missing.
    bool Open(const std::string& url);
    int Create(const std::string& tokenHash, int sequence, const std::string& clientData);
    std::optional<StoredAccount> Find(int code);
    bool Update(int code, int sequence, const std::string& clientData);
    bool AddLog(int code, const std::string& event, const std::string& body);
    int64_t Count(const char* sql, const std::string* param);

private:
    std::mutex mutex_;
    pg_conn* conn_ = nullptr;
};

}  // namespace server
