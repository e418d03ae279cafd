/*
 * Keeps accounts and log records in one of two backends: a SQLite connection held here, or a
 * PgStore that takes over when Open is given a PostgreSQL address. Each data call takes the
 * recursive mutex, hands over to pg_ if that is set, and otherwise borrows a cached statement to
 * bind, step and reset. Begin holds the same mutex until Commit or Rollback, so calls on that
 * thread join the transaction while data calls from other threads wait. For SQLite, a hook run
 * after commits wakes a second thread that copies the write-ahead log. Open has to succeed before
 * the other calls.
 */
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

/// One use of a cached statement: bound, stepped, then reset for the next use.
struct Use {
    // Null when preparing failed: callers test it before they bind, and the destructor then has
    // nothing to reset.
    sqlite3_stmt* s;
    explicit Use(sqlite3_stmt* st) : s(st) {}
    ~Use() {
        if (!s) return;
        // A statement that was stepped but not reset can keep its read open, so the reset has to
        // happen on each way out of the caller.
        sqlite3_reset(s);
        sqlite3_clear_bindings(s);
    }
    // Parameter numbers start at 1 and follow the order of the question marks in the SQL.
    void Bind(int i, int64_t v) { sqlite3_bind_int64(s, i, v); }
    // SQLITE_TRANSIENT makes SQLite take its own copy, so the string may die before the statement
    // is stepped.
    void Bind(int i, const std::string& v) { sqlite3_bind_text(s, i, v.data(), int(v.size()), SQLITE_TRANSIENT); }
};

// The statement cache compares the addresses of these texts, not their letters, so a statement has
// to be passed through its constant to be found again.
constexpr const char* kInsertAccount =
    "INSERT INTO accounts (token_hash, sequence, client_data, created, updated) VALUES (?,?,?,?,?)";
constexpr const char* kFindAccount = "SELECT code, token_hash, sequence, client_data FROM accounts WHERE code = ?";
constexpr const char* kUpdateAccount = "UPDATE accounts SET sequence = ?, client_data = ?, updated = ? WHERE code = ?";
constexpr const char* kInsertLog = "INSERT INTO logs (code, event, body, time) VALUES (?,?,?,?)";
constexpr const char* kCountLogs = "SELECT COUNT(*) FROM logs WHERE event = ?";
constexpr const char* kCountAccounts = "SELECT COUNT(*) FROM accounts";
}  // namespace

AccountStore::AccountStore(StoreOptions options) : options_(options) {}

// The order matters. The copying thread uses members of this object, so it ends first;
// sqlite3_close refuses a connection that still has statements, so they are finalized before it.
AccountStore::~AccountStore() {
    StopCheckpoints();
    for (auto& [sql, s] : statements_) sqlite3_finalize(s);
    if (db_) sqlite3_close(db_);
}

// Returns false so that a caller can log and fail in one expression. The message belongs to the
// latest call on db_, so this has to follow the failed call directly.
bool AccountStore::Fail(const char* what) {
    spdlog::error("server database: {}: {}", what, sqlite3_errmsg(db_));
    return false;
}

// Runs all statements in the text in turn and stops at the first that fails. SQLite allocates the
// error text, which is freed here.
bool AccountStore::Exec(const char* sql) {
    char* err = nullptr;
    if (sqlite3_exec(db_, sql, nullptr, nullptr, &err) != SQLITE_OK) {
        spdlog::error("server database: {}", err ? err : "error");
        sqlite3_free(err);
        return false;
    }
    return true;
}

// The cache owns the statement and callers only borrow it. A failed prepare is not remembered, so
// the next call tries again.
sqlite3_stmt* AccountStore::Prepared(const char* sql) {
    auto it = statements_.find(sql);
    if (it != statements_.end()) return it->second;
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(db_, sql, -1, &s, nullptr) != SQLITE_OK) {
        Fail("prepare");
        return nullptr;
    }
    statements_[sql] = s;
    return s;
}

bool AccountStore::Open(const std::string& path) {
    std::lock_guard lock(mutex_);
    // rfind with position 0 only tests the start of the text. From here on, a set pg_ is what
    // sends the other methods to PostgreSQL, and db_ stays null.
    if (path.rfind("postgresql://", 0) == 0 || path.rfind("postgres://", 0) == 0) {
        pg_ = std::make_unique<PgStore>(options_.retryMaxMs);
        return pg_->Open(path);
    }
    if (sqlite3_open(path.c_str(), &db_) != SQLITE_OK) {
        spdlog::error("server database {}: {}", path, db_ ? sqlite3_errmsg(db_) : "cannot open");
        // SQLite usually hands out a connection even when opening fails, to carry the error text,
        // and it still has to be closed.
        if (db_) sqlite3_close(db_);
        db_ = nullptr;
        return false;
    }
    sqlite3_busy_timeout(db_, options_.busyTimeoutMs);
    // In WAL mode with synchronous NORMAL, syncing is mainly left to the checkpoints, which is why
    // those are the slow part. AUTOINCREMENT keeps the code of a deleted account from being given
    // out again.
    const bool ok = Exec("PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;") &&
           Exec(
               "CREATE TABLE IF NOT EXISTS accounts (code INTEGER PRIMARY KEY AUTOINCREMENT, token_hash TEXT NOT NULL,"
               " sequence INTEGER NOT NULL, client_data TEXT, created INTEGER, updated INTEGER);"
               "CREATE TABLE IF NOT EXISTS logs (id INTEGER PRIMARY KEY AUTOINCREMENT, code INTEGER, event TEXT NOT NULL,"
               " body TEXT, time INTEGER);");
    if (ok) StartCheckpoints(path);
    return ok;
}

// The copy of the write-ahead log into the database waits on the disk (it syncs both files): on a busy disk
// for a good part of a second. It runs on its own connection and thread, so that commits do not wait for it.
void AccountStore::StartCheckpoints(const std::string& path) {
    // With checkpointPages at 0 or below no thread starts, and SQLite's own automatic checkpoints
    // stay on.
    if (checkpointer_.joinable() || options_.checkpointPages <= 0) return;
    sqlite3* own = nullptr;
    if (sqlite3_open_v2(path.c_str(), &own, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        spdlog::warn("server database {}: no connection for the log copies ({}); commits make them", path,
                     own ? sqlite3_errmsg(own) : "cannot open");
        if (own) sqlite3_close(own);
        return;
    }
    sqlite3_busy_timeout(own, 100);
    // This has to come before the hook is set: automatic checkpoints are themselves built on the
    // log hook, so switching them off afterwards would remove OnWalCommit.
    sqlite3_wal_autocheckpoint(db_, 0);
    sqlite3_wal_hook(db_, &AccountStore::OnWalCommit, this);
    checkpointer_ = std::thread([this, own] {
        for (;;) {
            {
                std::unique_lock lock(checkpointMutex_);
                // The wait tests flags and not just the wake-up, so a commit that arrives during a
                // copy is not missed, and several of them lead to one more copy.
                checkpointWake_.wait(lock, [&] { return checkpointDue_ || checkpointStop_; });
                if (checkpointStop_) break;
                // Cleared before the copy starts, so that a commit made meanwhile can ask for
                // another.
                checkpointDue_ = false;
            }
            // Passive: copies what no reader still needs, never holding up a writer.
            const int rc = sqlite3_wal_checkpoint_v2(own, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
            // Busy and locked are ordinary here: what was not copied stays in the log, and a later
            // commit wakes the thread again.
            if (rc != SQLITE_OK && rc != SQLITE_BUSY && rc != SQLITE_LOCKED)
                spdlog::warn("server database: copying the write-ahead log failed: {}", sqlite3_errmsg(own));
        }
        sqlite3_close(own);
    });
}

void AccountStore::StopCheckpoints() {
    if (!checkpointer_.joinable()) return;
    {
        std::lock_guard lock(checkpointMutex_);
        // Set under the mutex, so the thread cannot test the flag, miss the change and then sleep
        // through the wake-up. The flag is not cleared again: this stop is final.
        checkpointStop_ = true;
    }
    checkpointWake_.notify_one();
    checkpointer_.join();
    if (db_) sqlite3_wal_hook(db_, nullptr, nullptr);
}

// After each commit, on the writing thread: wake the copying thread once the log has grown; copy here only
// when that thread is far behind, so the log cannot grow without end.
int AccountStore::OnWalCommit(void* self, sqlite3* db, const char*, int pages) {
    // With the defaults, a log of 999 pages does nothing, 1000 wakes the thread, and 20000 makes
    // this commit copy it. The larger limit is tested first because it also meets the smaller one.
    auto* store = static_cast<AccountStore*>(self);
    if (pages >= store->options_.checkpointPagesAtCommit) {
        sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    } else if (pages >= store->options_.checkpointPages) {
        {
            std::lock_guard lock(store->checkpointMutex_);
            store->checkpointDue_ = true;
        }
        store->checkpointWake_.notify_one();
    }
    // An error returned here would make the committing statement report a failure although its
    // commit had happened.
    return SQLITE_OK;
}

bool AccountStore::Begin() {
    // Transactions do not nest: held_ throws if it is locked while it already owns the mutex.
    held_.lock();
    // IMMEDIATE takes SQLite's write lock now, so waiting for another program happens here and not
    // halfway through the writes.
    const bool ok = pg_ ? pg_->Exec("BEGIN") : Exec("BEGIN IMMEDIATE");
    if (!ok) held_.unlock();
    return ok;
}

bool AccountStore::Commit() {
    if (!held_.owns_lock()) return false;
    const bool ok = pg_ ? pg_->Exec("COMMIT") : Exec("COMMIT");
    if (!ok) {
        // A failed COMMIT can leave the SQLite transaction open or already rolled back. Autocommit
        // is off only while one is open, so ROLLBACK is sent just in that case.
        if (pg_) {
            pg_->Exec("ROLLBACK");
        } else if (!sqlite3_get_autocommit(db_)) {
            Exec("ROLLBACK");
        }
    }
    held_.unlock();
    return ok;
}

// Does nothing when no transaction is held, and releases the store even when SQLite had already
// rolled back by itself.
void AccountStore::Rollback() {
    if (!held_.owns_lock()) return;
    if (pg_) {
        pg_->Exec("ROLLBACK");
    } else if (!sqlite3_get_autocommit(db_)) {
        Exec("ROLLBACK");
    }
    held_.unlock();
}

int AccountStore::Create(const std::string& tokenHash, int sequence, const std::string& clientData) {
    // The mutex is recursive, so this also works between Begin and Commit on the thread that holds
    // it.
    std::lock_guard lock(mutex_);
    if (pg_) return pg_->Create(tokenHash, sequence, clientData);
    Use st(Prepared(kInsertAccount));
    if (!st.s) return -1;
    st.Bind(1, tokenHash);
    st.Bind(2, sequence);
    st.Bind(3, clientData);
    st.Bind(4, NowMs());
    st.Bind(5, NowMs());
    if (sqlite3_step(st.s) != SQLITE_DONE) return Fail("new account"), -1;
    // The code column is the table's rowid. The mutex keeps another insert on this connection,
    // such as a log record, from changing the value before it is read.
    return int(sqlite3_last_insert_rowid(db_));
}

bool AccountStore::Find(int code, std::optional<StoredAccount>& found) {
    std::lock_guard lock(mutex_);
    // Emptied first, so a failed read or an unknown code does not leave an earlier account in it.
    found.reset();
    if (pg_) return pg_->Find(code, found);
    Use st(Prepared(kFindAccount));
    if (!st.s) return false;
    st.Bind(1, code);
    const int rc = sqlite3_step(st.s);
    if (rc == SQLITE_DONE) return true;
    if (rc != SQLITE_ROW) return Fail("find account");
    StoredAccount a;
    a.code = sqlite3_column_int(st.s, 0);
    // Column text lives only until the statement is reset, so it is copied here. A NULL column
    // gives a null pointer and leaves the field empty.
    if (auto* t = sqlite3_column_text(st.s, 1)) a.tokenHash = reinterpret_cast<const char*>(t);
    a.sequence = sqlite3_column_int(st.s, 2);
    if (auto* t = sqlite3_column_text(st.s, 3)) a.clientData = reinterpret_cast<const char*>(t);
    found = std::move(a);
    return true;
}

// An unknown code also gives true: an UPDATE that matches no row still ends in SQLITE_DONE.
bool AccountStore::Update(int code, int sequence, const std::string& clientData) {
    std::lock_guard lock(mutex_);
    if (pg_) return pg_->Update(code, sequence, clientData);
    Use st(Prepared(kUpdateAccount));
    if (!st.s) return false;
    st.Bind(1, sequence);
    st.Bind(2, clientData);
    st.Bind(3, NowMs());
    st.Bind(4, code);
    return sqlite3_step(st.s) == SQLITE_DONE || Fail("account update");
}

bool AccountStore::AddLog(int code, const std::string& event, const std::string& body) {
    std::lock_guard lock(mutex_);
    if (pg_) return pg_->AddLog(code, event, body);
    Use st(Prepared(kInsertLog));
    if (!st.s) return false;
    st.Bind(1, code);
    st.Bind(2, event);
    st.Bind(3, body);
    st.Bind(4, NowMs());
    return sqlite3_step(st.s) == SQLITE_DONE || Fail("log");
}

// A failed count gives 0, the same as no records, so the result cannot tell the two apart.
int64_t AccountStore::CountLogs(const std::string& event) {
    std::lock_guard lock(mutex_);
    if (pg_) return pg_->Count("SELECT COUNT(*) FROM logs WHERE event = $1", &event);
    Use st(Prepared(kCountLogs));
    if (!st.s) return 0;
    st.Bind(1, event);
    return sqlite3_step(st.s) == SQLITE_ROW ? sqlite3_column_int64(st.s, 0) : 0;
}

int64_t AccountStore::CountAccounts() {
    std::lock_guard lock(mutex_);
    if (pg_) return pg_->Count("SELECT COUNT(*) FROM accounts", nullptr);
    Use st(Prepared(kCountAccounts));
    if (!st.s) return 0;
    return sqlite3_step(st.s) == SQLITE_ROW ? sqlite3_column_int64(st.s, 0) : 0;
}

}  // namespace server
