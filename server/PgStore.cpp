/*
 * Runs the account and log statements over a single libpq connection. Ready stands in front of the
 * statements and either confirms the connection or opens a new one through Connect, which also
 * creates the tables and prepares the statements. When a statement fails, Failed looks at the
 * connection to decide whether the statement or the link is at fault, and a lost link goes to
 * Down. Exec keeps inTransaction_, which stops Ready from reconnecting in the middle of a
 * transaction.
 */
#include "server/PgStore.h"

#include <libpq-fe.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <vector>

namespace server {

namespace {
/// One result, cleared on scope exit.
struct Result {
    // May be null when libpq runs out of memory: PQresultStatus then reports a fatal error, so Ok
    // is false, and PQclear accepts null.
    PGresult* r;
    explicit Result(PGresult* res) : r(res) {}
    ~Result() { PQclear(r); }
    bool Ok() const {
        auto s = PQresultStatus(r);
        return s == PGRES_COMMAND_OK || s == PGRES_TUPLES_OK;
    }
};

// The prepared statements: name, text, number of values.
struct Named {
    const char* name;
    const char* sql;
    int values;
};
// Values travel as text without declared types, so the casts give the server the integer types.
// Times are the database's clock in milliseconds, so instances need no common clock of their own.
// RETURNING hands back the code that the SERIAL column chose.
constexpr Named kCreate{"ra_create",
                        "INSERT INTO accounts (token_hash, sequence, client_data, created, updated) VALUES ($1, $2::int, $3,"
                        " (extract(epoch from now()) * 1000)::bigint, (extract(epoch from now()) * 1000)::bigint) RETURNING code",
                        3};
constexpr Named kFind{"ra_find", "SELECT code, token_hash, sequence, client_data FROM accounts WHERE code = $1::int", 1};
constexpr Named kUpdate{"ra_update",
                        "UPDATE accounts SET sequence = $1::int, client_data = $2,"
                        " updated = (extract(epoch from now()) * 1000)::bigint WHERE code = $3::int",
                        3};
constexpr Named kLog{"ra_log",
                     "INSERT INTO logs (code, event, body, time) VALUES ($1::int, $2, $3,"
                     " (extract(epoch from now()) * 1000)::bigint)",
                     3};
constexpr Named kAll[] = {kCreate, kFind, kUpdate, kLog};

// Any number: the instances sharing one database take the same lock while they create the tables.
constexpr const char* kSchemaLock = "SELECT pg_advisory_lock(727274001)";
constexpr const char* kSchemaUnlock = "SELECT pg_advisory_unlock(727274001)";
// Sent as one PQexec string, which PostgreSQL runs as one implicit transaction: a failure leaves
// neither table half made.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS accounts (code SERIAL PRIMARY KEY, token_hash TEXT NOT NULL,"
    " sequence INTEGER NOT NULL, client_data TEXT, created BIGINT, updated BIGINT);"
    "CREATE TABLE IF NOT EXISTS logs (id BIGSERIAL PRIMARY KEY, code INTEGER, event TEXT NOT NULL,"
    " body TEXT, time BIGINT);";

constexpr std::chrono::milliseconds kFirstRetry{100};
}  // namespace

PgStore::~PgStore() {
    if (conn_) PQfinish(conn_);
}

bool PgStore::Open(const std::string& url) {
    url_ = url;
    if (!Connect()) {
        spdlog::error("server database: cannot connect: {}", conn_ ? PQerrorMessage(conn_) : "out of memory");
        return false;
    }
    return true;
}

bool PgStore::Connect() {
    if (conn_) PQfinish(conn_);
    const char* keys[] = {"dbname", "connect_timeout", nullptr};
    const char* values[] = {url_.c_str(), "5", nullptr};
    // The final 1 lets "dbname" carry a whole connection URL. Later keywords win, so the 5 second
    // timeout overrides one given in the URL.
    conn_ = PQconnectdbParams(keys, values, 1);
    inTransaction_ = false;
    // A failed connection object is kept, because the callers read its error text; the next
    // Connect or the destructor frees it.
    if (!conn_ || PQstatus(conn_) != CONNECTION_OK) return false;
    PQsetNoticeProcessor(conn_, [](void*, const char*) {}, nullptr);  // "already exists, skipping" and the like
    auto run = [this](const char* sql) {
        Result r(PQexec(conn_, sql));
        if (!r.Ok()) spdlog::error("server database: {}", PQerrorMessage(conn_));
        return r.Ok();
    };
    // Another instance may be creating the same tables right now: one at a time.
    if (!run(kSchemaLock)) return false;
    const bool schema = run(kSchema);
    // Unlocks before the schema result is checked. Otherwise a failure would leave the lock held
    // while this connection stays open, and other instances would wait on it.
    run(kSchemaUnlock);
    if (!schema) return false;
    // Prepared statements belong to a connection, so each new one needs them again before
    // RunPrepared can use their names.
    for (const auto& n : kAll) {
        Result r(PQprepare(conn_, n.name, n.sql, n.values, nullptr));
        if (!r.Ok()) {
            spdlog::error("server database: {}", PQerrorMessage(conn_));
            return false;
        }
    }
    return true;
}

void PgStore::Down(const std::string& why) {
    // down_ stays set until Ready reconnects, so repeated failures in one outage log once. Only
    // the first line of libpq's message is kept.
    if (!down_)
        spdlog::error("server database: connection lost ({}); nothing is acknowledged until it is back",
                      why.substr(0, why.find_first_of("\r\n")));
    down_ = true;
}

bool PgStore::Ready() {
    // PQstatus gives the last known state without asking the server. A dropped link is therefore
    // noticed by the statement that fails on it; that statement is not repeated, and a later call
    // reconnects.
    if (conn_ && PQstatus(conn_) == CONNECTION_OK) return true;
    if (inTransaction_) return false;  // a new connection would not hold the transaction's earlier writes
    const auto now = std::chrono::steady_clock::now();
    // During the wait the call fails at once, so callers are not held up by a connection attempt
    // for every statement.
    if (now < nextTry_) return false;
    if (Connect()) {
        if (down_) spdlog::info("server database: connection back");
        down_ = false;
        backoff_ = std::chrono::milliseconds(0);
        return true;
    }
    Down(conn_ ? PQerrorMessage(conn_) : "out of memory");
    // Doubles from 100 ms up to retryMax_: with a maximum of 1000 the waits are 100, 200, 400,
    // 800, 1000, 1000. A success resets backoff_ to 0, so the next outage starts at 100 again.
    backoff_ = std::min(retryMax_, std::max(kFirstRetry, backoff_ * 2));
    nextTry_ = now + backoff_;
    return false;
}

void PgStore::Failed(const char* what) {
    if (!conn_ || PQstatus(conn_) != CONNECTION_OK) {
        Down(conn_ ? PQerrorMessage(conn_) : "no connection");
        return;
    }
    spdlog::error("server database: {}: {}", what, PQerrorMessage(conn_));
}

namespace {
// The pointers borrow from params, which must live until this blocking call returns. With no
// lengths given, each value ends at its first zero byte. The last 0 asks for text results, which
// the callers' atoi relies on.
PGresult* RunPrepared(pg_conn* c, const Named& n, const std::vector<std::string>& params) {
    std::vector<const char*> values;
    for (const auto& p : params) values.push_back(p.c_str());
    return PQexecPrepared(c, n.name, int(values.size()), values.data(), nullptr, nullptr, 0);
}
}  // namespace

bool PgStore::Exec(const char* sql) {
    const bool begin = std::string_view(sql) == "BEGIN";
    // A transaction never spans a reconnect: its end fails when its connection was lost.
    if (!begin && !inTransaction_) return false;
    if (begin && !Ready()) return false;
    Result r(PQexec(conn_, sql));
    bool ok = r.Ok();
    // COMMIT of a transaction that had a failed statement answers ROLLBACK.
    if (ok && std::string_view(sql) == "COMMIT") ok = std::string_view(PQcmdStatus(r.r)) == "COMMIT";
    // Whatever its result, a statement other than BEGIN clears the flag. After a connection is
    // lost mid-transaction, the failing COMMIT or ROLLBACK is thus what allows Ready to reconnect.
    inTransaction_ = begin && ok;
    if (!ok) Failed(sql);
    return ok;
}

// Returns the new account's code, or -1 when the database is unreachable or the insert fails.
int PgStore::Create(const std::string& tokenHash, int sequence, const std::string& clientData) {
    if (!Ready()) return -1;
    Result r(RunPrepared(conn_, kCreate, {tokenHash, std::to_string(sequence), clientData}));
    if (!r.Ok() || PQntuples(r.r) != 1) return Failed("new account"), -1;
    return std::atoi(PQgetvalue(r.r, 0, 0));
}

bool PgStore::Find(int code, std::optional<StoredAccount>& found) {
    if (!Ready()) return false;
    Result r(RunPrepared(conn_, kFind, {std::to_string(code)}));
    if (!r.Ok()) return Failed("find account"), false;
    // No such account is still a successful lookup: true with `found` untouched. False means that
    // the database could not answer.
    if (PQntuples(r.r) != 1) return true;
    StoredAccount a;
    a.code = std::atoi(PQgetvalue(r.r, 0, 0));
    a.tokenHash = PQgetvalue(r.r, 0, 1);
    a.sequence = std::atoi(PQgetvalue(r.r, 0, 2));
    // A NULL client_data reads as an empty string. The text is copied here, since the result's
    // memory goes when r leaves scope.
    a.clientData = PQgetvalue(r.r, 0, 3);
    found = std::move(a);
    return true;
}

// True means that the statement ran; the number of rows it changed is not looked at. Inside a
// transaction it becomes lasting only with the COMMIT.
bool PgStore::Update(int code, int sequence, const std::string& clientData) {
    if (!Ready()) return false;
    Result r(RunPrepared(conn_, kUpdate, {std::to_string(sequence), clientData, std::to_string(code)}));
    if (!r.Ok()) return Failed("account update"), false;
    return true;
}

bool PgStore::AddLog(int code, const std::string& event, const std::string& body) {
    if (!Ready()) return false;
    Result r(RunPrepared(conn_, kLog, {std::to_string(code), event, body}));
    if (!r.Ok()) return Failed("log"), false;
    return true;
}

// `param`, when given, fills $1 in `sql`, which must return a single row. A failure also gives 0,
// so the result alone does not tell it from an empty count.
int64_t PgStore::Count(const char* sql, const std::string* param) {
    if (!Ready()) return 0;
    std::vector<const char*> values;
    if (param) values.push_back(param->c_str());
    Result r(PQexecParams(conn_, sql, int(values.size()), nullptr, values.data(), nullptr, nullptr, 0));
    if (!r.Ok() || PQntuples(r.r) != 1) return Failed("count"), 0;
    return std::atoll(PQgetvalue(r.r, 0, 0));
}

}  // namespace server
