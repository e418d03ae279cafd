#include "server/PgStore.h"

#include <libpq-fe.h>
#include <spdlog/spdlog.h>

#include <vector>

namespace server {

namespace {
/// One result, cleared on scope exit.
struct Result {
    PGresult* r;
    explicit Result(PGresult* res) : r(res) {}
    ~Result() { PQclear(r); }
    bool Ok(pg_conn* c) const {
        auto s = PQresultStatus(r);
        if (s == PGRES_COMMAND_OK || s == PGRES_TUPLES_OK) return true;
        spdlog::error("server database: {}", PQerrorMessage(c));
        return false;
    }
};

PGresult* Run(pg_conn* c, const char* sql, const std::vector<std::string>& params) {
    std::vector<const char*> values;
    for (const auto& p : params) values.push_back(p.c_str());
    return PQexecParams(c, sql, int(values.size()), nullptr, values.data(), nullptr, nullptr, 0);
}
}  // namespace

PgStore::~PgStore() {
    if (conn_) PQfinish(conn_);
}

bool PgStore::Open(const std::string& url) {
    std::lock_guard lock(mutex_);
    conn_ = PQconnectdb(url.c_str());
    if (PQstatus(conn_) != CONNECTION_OK) {
        spdlog::error("server database: cannot connect: {}", PQerrorMessage(conn_));
        return false;
    }
    Result r(PQexec(conn_,
                    "CREATE TABLE IF NOT EXISTS accounts (code SERIAL PRIMARY KEY, token_hash TEXT NOT NULL,"
                    " sequence INTEGER NOT NULL, client_data TEXT, created BIGINT, updated BIGINT);"
                    "CREATE TABLE IF NOT EXISTS logs (id BIGSERIAL PRIMARY KEY, code INTEGER, event TEXT NOT NULL,"
                    " body TEXT, time BIGINT);"));
    return r.Ok(conn_);
}

int PgStore::Create(const std::string& tokenHash, int sequence, const std::string& clientData) {
    std::lock_guard lock(mutex_);
    Result r(Run(conn_,
                 "INSERT INTO accounts (token_hash, sequence, client_data, created, updated) VALUES ($1, $2::int, $3,"
                 " (extract(epoch from now()) * 1000)::bigint, (extract(epoch from now()) * 1000)::bigint) RETURNING code",
                 {tokenHash, std::to_string(sequence), clientData}));
    if (!r.Ok(conn_) || PQntuples(r.r) != 1) return -1;
    return std::atoi(PQgetvalue(r.r, 0, 0));
}

std::optional<StoredAccount> PgStore::Find(int code) {
    std::lock_guard lock(mutex_);
    Result r(
        Run(conn_, "SELECT code, token_hash, sequence, client_data FROM accounts WHERE code = $1::int", {std::to_string(code)}));
    if (!r.Ok(conn_) || PQntuples(r.r) != 1) return std::nullopt;
    StoredAccount a;
    a.code = std::atoi(PQgetvalue(r.r, 0, 0));
    a.tokenHash = PQgetvalue(r.r, 0, 1);
    a.sequence = std::atoi(PQgetvalue(r.r, 0, 2));
    a.clientData = PQgetvalue(r.r, 0, 3);
    return a;
}

bool PgStore::Update(int code, int sequence, const std::string& clientData) {
    std::lock_guard lock(mutex_);
    Result r(Run(conn_,
                 "UPDATE accounts SET sequence = $1::int, client_data = $2, updated = (extract(epoch from now()) * 1000)::bigint"
                 " WHERE code = $3::int",
                 {std::to_string(sequence), clientData, std::to_string(code)}));
    return r.Ok(conn_);
}

bool PgStore::AddLog(int code, const std::string& event, const std::string& body) {
    std::lock_guard lock(mutex_);
    Result r(Run(
        conn_, "INSERT INTO logs (code, event, body, time) VALUES ($1::int, $2, $3, (extract(epoch from now()) * 1000)::bigint)",
        {std::to_string(code), event, body}));
    return r.Ok(conn_);
}

int64_t PgStore::Count(const char* sql, const std::string* param) {
    std::lock_guard lock(mutex_);
    std::vector<std::string> params;
    if (param) params.push_back(*param);
    Result r(Run(conn_, sql, params));
    if (!r.Ok(conn_) || PQntuples(r.r) != 1) return 0;
    return std::atoll(PQgetvalue(r.r, 0, 0));
}

}  // namespace server
