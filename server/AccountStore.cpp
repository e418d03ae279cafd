#include "server/AccountStore.h"

#include <spdlog/spdlog.h>
#include <sqlite3.h>

#include <chrono>

#include "server/PgStore.h"

namespace server {

namespace {
int64_t NowMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

/// One prepared statement, finalised on scope exit.
struct Statement {
    sqlite3_stmt* s = nullptr;
    Statement(sqlite3* db, const char* sql) {
        if (sqlite3_prepare_v2(db, sql, -1, &s, nullptr) != SQLITE_OK) {
            spdlog::error("server database: {}", sqlite3_errmsg(db));
            s = nullptr;
        }
    }
    ~Statement() { sqlite3_finalize(s); }
    void Bind(int i, int64_t v) { sqlite3_bind_int64(s, i, v); }
    void Bind(int i, const std::string& v) { sqlite3_bind_text(s, i, v.data(), int(v.size()), SQLITE_TRANSIENT); }
};
}  // namespace

AccountStore::AccountStore() = default;

AccountStore::~AccountStore() {
    if (db_) sqlite3_close(db_);
}

bool AccountStore::Exec(const char* sql) {
    char* err = nullptr;
    if (sqlite3_exec(db_, sql, nullptr, nullptr, &err) != SQLITE_OK) {
        spdlog::error("server database: {}", err ? err : "error");
        sqlite3_free(err);
        return false;
    }
    return true;
}

bool AccountStore::Open(const std::string& path) {
    if (path.rfind("postgresql://", 0) == 0 || path.rfind("postgres://", 0) == 0) {
        pg_ = std::make_unique<PgStore>();
        return pg_->Open(path);
    }
    std::lock_guard lock(mutex_);
    if (sqlite3_open(path.c_str(), &db_) != SQLITE_OK) {
        spdlog::error("server database {}: {}", path, db_ ? sqlite3_errmsg(db_) : "cannot open");
        if (db_) sqlite3_close(db_);
        db_ = nullptr;
        return false;
    }
    sqlite3_busy_timeout(db_, 5000);
    return Exec("PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;") &&
           Exec(
               "CREATE TABLE IF NOT EXISTS accounts (code INTEGER PRIMARY KEY AUTOINCREMENT, token_hash TEXT NOT NULL,"
               " sequence INTEGER NOT NULL, client_data TEXT, created INTEGER, updated INTEGER);"
               "CREATE TABLE IF NOT EXISTS logs (id INTEGER PRIMARY KEY AUTOINCREMENT, code INTEGER, event TEXT NOT NULL,"
               " body TEXT, time INTEGER);");
}

int AccountStore::Create(const std::string& tokenHash, int sequence, const std::string& clientData) {
    if (pg_) return pg_->Create(tokenHash, sequence, clientData);
    std::lock_guard lock(mutex_);
    Statement st(db_, "INSERT INTO accounts (token_hash, sequence, client_data, created, updated) VALUES (?,?,?,?,?)");
    if (!st.s) return -1;
    st.Bind(1, tokenHash);
    st.Bind(2, sequence);
    st.Bind(3, clientData);
    st.Bind(4, NowMs());
    st.Bind(5, NowMs());
    if (sqlite3_step(st.s) != SQLITE_DONE) {
        spdlog::error("server database: {}", sqlite3_errmsg(db_));
        return -1;
    }
    return int(sqlite3_last_insert_rowid(db_));
}

std::optional<StoredAccount> AccountStore::Find(int code) {
    if (pg_) return pg_->Find(code);
    std::lock_guard lock(mutex_);
    Statement st(db_, "SELECT code, token_hash, sequence, client_data FROM accounts WHERE code = ?");
    if (!st.s) return std::nullopt;
    st.Bind(1, code);
    if (sqlite3_step(st.s) != SQLITE_ROW) return std::nullopt;
    StoredAccount a;
    a.code = sqlite3_column_int(st.s, 0);
    if (auto* t = sqlite3_column_text(st.s, 1)) a.tokenHash = reinterpret_cast<const char*>(t);
    a.sequence = sqlite3_column_int(st.s, 2);
    if (auto* t = sqlite3_column_text(st.s, 3)) a.clientData = reinterpret_cast<const char*>(t);
    return a;
}

bool AccountStore::Update(int code, int sequence, const std::string& clientData) {
    if (pg_) return pg_->Update(code, sequence, clientData);
    std::lock_guard lock(mutex_);
    Statement st(db_, "UPDATE accounts SET sequence = ?, client_data = ?, updated = ? WHERE code = ?");
    if (!st.s) return false;
    st.Bind(1, sequence);
    st.Bind(2, clientData);
    st.Bind(3, NowMs());
    st.Bind(4, code);
    return sqlite3_step(st.s) == SQLITE_DONE;
}

bool AccountStore::AddLog(int code, const std::string& event, const std::string& body) {
    if (pg_) return pg_->AddLog(code, event, body);
    std::lock_guard lock(mutex_);
    Statement st(db_, "INSERT INTO logs (code, event, body, time) VALUES (?,?,?,?)");
    if (!st.s) return false;
    st.Bind(1, code);
    st.Bind(2, event);
    st.Bind(3, body);
    st.Bind(4, NowMs());
    return sqlite3_step(st.s) == SQLITE_DONE;
}

int64_t AccountStore::CountLogs(const std::string& event) {
    if (pg_) return pg_->Count("SELECT COUNT(*) FROM logs WHERE event = $1", &event);
    std::lock_guard lock(mutex_);
    Statement st(db_, "SELECT COUNT(*) FROM logs WHERE event = ?");
    if (!st.s) return 0;
    st.Bind(1, event);
    return sqlite3_step(st.s) == SQLITE_ROW ? sqlite3_column_int64(st.s, 0) : 0;
}

int64_t AccountStore::CountAccounts() {
    if (pg_) return pg_->Count("SELECT COUNT(*) FROM accounts", nullptr);
    std::lock_guard lock(mutex_);
    Statement st(db_, "SELECT COUNT(*) FROM accounts");
    if (!st.s) return 0;
    return sqlite3_step(st.s) == SQLITE_ROW ? sqlite3_column_int64(st.s, 0) : 0;
}

}  // namespace server
