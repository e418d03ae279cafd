// Opening, checking, recovering and closing the profile database; the prepared-statement cache.
#include "engine/store/StoreDatabase.h"

#include <fcntl.h>
#include <spdlog/spdlog.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <system_error>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "engine/core/Log.h"
#include "engine/store/MoveAside.h"

namespace engine {
namespace fs = std::filesystem;
namespace {

// Each store keeps its own table; the key is the primary key, the type a short name.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value) WITHOUT ROWID;"
    "CREATE TABLE IF NOT EXISTS secure_prefs (key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value TEXT NOT NULL,"
    " mac BLOB NOT NULL) WITHOUT ROWID;"
    "CREATE TABLE IF NOT EXISTS save_game (key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value) WITHOUT ROWID;";

/// Runs a statement and collects the first column of each row (up to `maxRows`); returns the SQLite code.
int QueryColumn(sqlite3* db, const char* sql, std::vector<std::string>& rows, size_t maxRows = 8) {
    // Rows beyond `maxRows` are stepped over but not kept, so the loop still reaches SQLite's
    // final code; that becomes SQLITE_OK when it is SQLITE_DONE. A NULL column is kept as an empty
    // string.
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
    if (rc != SQLITE_OK) return rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        if (rows.size() < maxRows) {
            auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
            rows.emplace_back(text ? text : "");
        }
    }
    sqlite3_finalize(stmt);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

/// Codes that say the file itself is damaged: it is not a database or fails its check. Busy, full, read-only
/// or forbidden files are not damaged: they are left exactly as they are.
bool IsDamaged(int rc, const std::string& file) {
    // Extended codes carry the primary code in the low byte: SQLITE_CORRUPT_INDEX is 779, and 779
    // & 0xff is 11, SQLITE_CORRUPT.
    int primary = rc & 0xff;
    std::error_code ec;
    auto status = fs::status(file, ec);
    bool notAFile = fs::exists(status) && !fs::is_regular_file(status);  // a folder or device where the file should be
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB || notAFile;
}

/// SQLite's defensive settings: a tampered file can neither corrupt the database through its own schema
/// nor run triggers or views of its making on our statements.
void Harden(sqlite3* db) {
    // These settings belong to a connection, not to the file, so each new connection to the
    // profile file has to pass through here before its first statement.
    sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_ENABLE_TRIGGER, 0, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_ENABLE_VIEW, 0, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_ENABLE_LOAD_EXTENSION, 0, nullptr);
}

/// Makes a missing database file private before SQLite creates it, and narrows an existing one to 0600
/// (its journal files take the database's mode). False with `why` when the file cannot be made private.
bool MakePrivate(const std::string& file, std::string& why) {
    // O_NONBLOCK keeps the open from hanging on a named pipe, and O_NOFOLLOW refuses a link with
    // ELOOP. Run this only while no connection of this process has the file open: closing any
    // descriptor of a file drops the process's POSIX locks on it, which SQLite relies on.
    int fd = ::open(file.c_str(), O_RDONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0600);
    if (fd < 0) {
        why = errno == ELOOP ? "it is a symbolic link" : std::strerror(errno);
        return false;
    }
    struct stat st {};
    bool ok = ::fstat(fd, &st) == 0;
    // 077 picks the group and other bits: a file with mode 0644 has 044 left and is narrowed, one
    // with 0600 is not touched.
    if (ok && S_ISREG(st.st_mode) && (st.st_mode & 077) && ::fchmod(fd, 0600) != 0) {
        why = std::string("cannot make it private: ") + std::strerror(errno);
        ok = false;
    }
    ::close(fd);
    for (const char* companion : {"-wal", "-shm"}) {
        std::string other = file + companion;
        std::error_code ec;
        // chmod follows links, so a companion is changed only if it is itself a regular file.
        if (fs::is_regular_file(fs::symlink_status(other, ec))) ::chmod(other.c_str(), 0600);
    }
    return ok;
}

}  // namespace

// Statement -------------------------------------------------------------------

StoreDatabase::Statement::~Statement() {
    // The statement belongs to the cache and is not finalized here. Resetting ends a read that was
    // not stepped to its end, and clearing the bindings keeps old values out of the next use.
    if (!stmt_) return;
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
}

StoreDatabase::Statement& StoreDatabase::Statement::BindText(int index, std::string_view text) {
    // Indexes start at 1. SQLITE_TRANSIENT makes SQLite copy the text at once, so a temporary may
    // be passed, and the explicit size keeps embedded zero bytes.
    if (stmt_) sqlite3_bind_text64(stmt_, index, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
    return *this;
}

StoreDatabase::Statement& StoreDatabase::Statement::BindInt(int index, int64_t value) {
    // On an empty Statement, as Prepare returns after a failure, the binds do nothing, so a chain
    // can run on to Row or Run, which then give false.
    if (stmt_) sqlite3_bind_int64(stmt_, index, value);
    return *this;
}

StoreDatabase::Statement& StoreDatabase::Statement::BindDouble(int index, double value) {
    if (stmt_) sqlite3_bind_double(stmt_, index, value);
    return *this;
}

StoreDatabase::Statement& StoreDatabase::Statement::BindBlob(int index, const void* data, size_t size) {
    if (stmt_) sqlite3_bind_blob64(stmt_, index, data, size, SQLITE_TRANSIENT);
    return *this;
}

bool StoreDatabase::Statement::Row() {
    if (!stmt_) return false;
    // Each call moves on by one row. False means the end as well as a logged error, so callers see
    // a failed read as no data.
    int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW) return true;
    if (rc != SQLITE_DONE) spdlog::error("saved data: read failed: {}", sqlite3_errmsg(sqlite3_db_handle(stmt_)));
    return false;
}

bool StoreDatabase::Statement::Run(const char* what) {
    if (!stmt_) return false;
    // Steps once, which completes an INSERT or DELETE; a statement that returns a row also counts
    // as done.
    int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_DONE || rc == SQLITE_ROW) return true;
    spdlog::error("saved data: {} failed: {}", what, sqlite3_errmsg(sqlite3_db_handle(stmt_)));
    return false;
}

std::string StoreDatabase::Statement::ColumnText(int col) const {
    // Call only after Row() returned true. The text must be fetched before its size, because
    // fetching may convert the value and change the byte count.
    auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, col));
    int n = sqlite3_column_bytes(stmt_, col);
    return p ? std::string(p, size_t(n)) : std::string();
}

std::string StoreDatabase::Statement::ColumnBlob(int col) const {
    auto* p = static_cast<const char*>(sqlite3_column_blob(stmt_, col));
    int n = sqlite3_column_bytes(stmt_, col);
    // SQLite returns a null pointer for an empty blob as well as for NULL, so both become an empty
    // string.
    return p ? std::string(p, size_t(n)) : std::string();
}

// Database --------------------------------------------------------------------

StoreDatabase::~StoreDatabase() { Close(); }

StoreDatabase* StoreDatabase::Current() {
    World* w = World::Current();
    if (!w) {
        Log::WarnOnce("store:no-world", "saved data used while no engine is running: reads give defaults, writes are dropped");
        return nullptr;
    }
    return &w->GetSystem<StoreDatabase>();
}

StoreDatabase::Transaction::Transaction() {
    World* w = World::Current();
    if (!w) return;  // the writes themselves report that nothing is saved
    db_ = &w->GetSystem<StoreDatabase>();
    // Only the outermost Transaction acts: with two nested, the depth goes 0, 1, 2 and back, BEGIN
    // runs at the first step up and COMMIT at the last step down.
    if (db_->transactionDepth_++ > 0) return;
    sqlite3* db = db_->Handle();
    // Autocommit is off when a transaction is already open on the connection; BEGIN would fail
    // then, so that one is left in charge.
    if (!db || !sqlite3_get_autocommit(db)) return;
    // IMMEDIATE takes the write lock now, so a busy database shows up here and not in the middle
    // of the group.
    if (sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK)
        db_->transactionOpen_ = true;
    else
        Log::WarnOnce("store:begin", "saved data: cannot group writes (" + db_->LastError() + "); each is committed alone");
}

StoreDatabase::Transaction::~Transaction() {
    // The depth goes down even if BEGIN did not succeed, to balance the constructor; only the last
    // one out with an open transaction commits.
    if (!db_ || --db_->transactionDepth_ > 0 || !db_->transactionOpen_) return;
    db_->transactionOpen_ = false;
    if (sqlite3_exec(db_->db_, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK) return;
    spdlog::error("saved data: committing grouped writes failed: {}; they are undone", db_->LastError());
    // A failed COMMIT can leave the transaction open, and later writes would then join it without
    // being committed.
    sqlite3_exec(db_->db_, "ROLLBACK", nullptr, nullptr, nullptr);
}

sqlite3* StoreDatabase::Handle() {
    // Opening is tried once, on first use. After a failure or after Close, db_ is null and stays
    // so.
    if (!opened_) Open();
    return db_;
}

std::string StoreDatabase::LastError() const { return db_ ? sqlite3_errmsg(db_) : "no database"; }

StoreDatabase::Statement StoreDatabase::Prepare(const std::string& sql) {
    if (!Handle()) return Statement();
    // Statements are cached by their exact text until Close, so values belong in parameters, not
    // in the SQL. Two live Statements of the same text share one sqlite3_stmt, and the end of one
    // resets the other.
    if (auto it = statements_.find(sql); it != statements_.end()) {
        if (!sqlite3_stmt_readonly(it->second)) wroteThisFrame_ = true;
        return Statement(it->second);
    }
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v3(db_, sql.c_str(), -1, SQLITE_PREPARE_PERSISTENT, &stmt, nullptr) != SQLITE_OK) {
        Log::WarnOnce("store:sql:" + sql, "saved data: cannot prepare a statement: " + LastError());
        sqlite3_finalize(stmt);
        return Statement();
    }
    statements_.emplace(sql, stmt);
    // Marks the frame as soon as a writing statement is handed out, before it runs; EndFrame uses
    // this to decide whether to wake the committer.
    if (!sqlite3_stmt_readonly(stmt)) wroteThisFrame_ = true;
    return Statement(stmt);
}

// Committer -------------------------------------------------------------------

void StoreDatabase::StartCommitter() {
    // The main connection no longer checkpoints by itself (that is where a commit could wait on fsync);
    // the committer's connection does it instead.
    try {
        committer_ = std::thread([this] { CommitterLoop(); });
    } catch (const std::system_error& e) {
        spdlog::warn("saved data: no committer thread ({}); the main thread keeps checkpointing", e.what());
        return;
    }
    // Switched off only once the thread exists; on the early return above SQLite goes on
    // checkpointing by itself.
    sqlite3_exec(db_, "PRAGMA wal_autocheckpoint=0", nullptr, nullptr, nullptr);
}

void StoreDatabase::StopCommitter() {
    // Not joinable for an in-memory database, when the thread could not start, or after an earlier
    // stop, so calling this twice is harmless.
    if (!committer_.joinable()) return;
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
        ++asked_;  // a last checkpoint of everything written
    }
    wake_.notify_one();
    // The lock has to be released before the join, because the loop needs the mutex to finish.
    committer_.join();
}

void StoreDatabase::CommitterLoop() {
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(path_.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOFOLLOW, nullptr);
    if (rc == SQLITE_OK) {
        Harden(db);
        sqlite3_busy_timeout(db, 2000);
        sqlite3_exec(db, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
    } else {
        spdlog::error("saved data: the committer cannot open {}: {}", path_, db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
        sqlite3_close_v2(db);
        // The loop still runs without a connection and marks requests as handled, so a waiting
        // Flush does not hang.
        db = nullptr;
    }
    std::unique_lock lock(mutex_);
    while (true) {
        wake_.wait(lock, [this] { return stop_ || asked_ > completed_; });
        // One checkpoint serves all requests so far: with asked_ 3 and completed_ 1, target is 3.
        // A request arriving during the checkpoint makes asked_ 4, so the next wait returns at
        // once. The mutex is free meanwhile, so Flush does not block on disk work.
        uint64_t target = asked_;
        lock.unlock();
        // A checkpoint first syncs the WAL (every commit so far), then copies it into the database and syncs that.
        bool ok = false;
        if (db) {
            int written = 0, copied = 0;
            // PASSIVE copies what it can without waiting for readers or writers; SQLITE_BUSY is
            // therefore expected and not logged.
            int c = sqlite3_wal_checkpoint_v2(db, "main", SQLITE_CHECKPOINT_PASSIVE, &written, &copied);
            ok = c == SQLITE_OK;
            if (!ok && (c & 0xff) != SQLITE_BUSY)
                Log::WarnOnce("store:checkpoint", std::string("saved data: a checkpoint failed: ") + sqlite3_errmsg(db));
        }
        lock.lock();
        // Moves forward even if the checkpoint failed, so completed_ means handled; only
        // checkpoints_ counts successes.
        completed_ = target;
        if (ok) ++checkpoints_;
        done_.notify_all();
        // Leaves only when nothing is pending, so the request added by StopCommitter gets its
        // checkpoint first.
        if (stop_ && asked_ == completed_) break;
    }
    lock.unlock();
    if (db) sqlite3_close_v2(db);
}

void StoreDatabase::Flush(bool wait) {
    if (!committer_.joinable()) return;
    std::unique_lock lock(mutex_);
    // The ticket is this call's own number; the wait gives up the mutex and ends once the
    // committer has handled that number or a later one.
    uint64_t ticket = ++asked_;
    wake_.notify_one();
    wroteThisFrame_ = false;
    if (wait) done_.wait(lock, [&] { return completed_ >= ticket; });
}

uint64_t StoreDatabase::Checkpoints() const {
    std::lock_guard lock(mutex_);
    return checkpoints_;
}

void StoreDatabase::EndFrame() {
    if (!wroteThisFrame_ || !committer_.joinable()) return;
    // At most two nudges a second: each one costs the committer an fsync or two.
    double now = std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
    // Returning here keeps wroteThisFrame_ set, so the write is picked up later: after a nudge at
    // 10.0, a write at 10.2 is flushed by the first frame from 10.5 on. A negative lastNudge_
    // means no nudge to measure from.
    if (lastNudge_ >= 0 && now - lastNudge_ < 0.5) return;
    lastNudge_ = now;
    Flush(false);
}

void StoreDatabase::Open() {
    // Set first, so a failure below is not tried again on each access.
    opened_ = true;
    World* w = World::Current();
    std::string dir = w ? w->Config().dataDir : std::string();
    if (dir.empty()) {
        spdlog::info("saved data: no profile folder, the database is kept in memory and nothing persists");
        OpenInMemory();
        return;
    }
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec) spdlog::warn("saved data: cannot create the profile folder {}: {}", dir, ec.message());

    std::string file = (fs::path(dir) / kFileName).string();
    std::string why;
    int rc = TryOpen(file, why);
    // Only a damaged file is moved away, and the open is tried just once more. If the move failed,
    // the second try meets the same file and the code goes on to the in-memory copy.
    if (rc != SQLITE_OK && IsDamaged(rc, file)) {
        SetAside(file, why);
        rc = TryOpen(file, why);
        if (rc == SQLITE_OK) spdlog::warn("saved data: started a new profile database at {}", file);
    }
    if (rc == SQLITE_OK) {
        // path_ must be set before the thread starts, since the committer opens its own connection
        // from it.
        path_ = file;
        StartCommitter();
        return;
    }
    // Busy, read-only, forbidden, full disk ...: the file is left exactly as it is; what can be read of it is
    // copied into memory, so the player sees their progress, but nothing of this session is kept.
    bool exists = fs::exists(fs::symlink_status(file, ec));
    // The memory database has to exist before CopyInto, which copies into db_.
    if (!OpenInMemory()) return;
    std::string readWhy;
    if (exists && CopyInto(file, readWhy)) {
        spdlog::error(
            "saved data: the profile database {} cannot be written ({}); it is left untouched, your progress is "
            "shown but WILL NOT BE SAVED this session",
            file, why);
        readOnlyCopy_ = true;
        return;
    }
    spdlog::error(
        "saved data: the profile database {} cannot be used ({}{}); it is left untouched and this session's "
        "progress WILL NOT BE SAVED",
        file, why, exists ? "; nor read: " + readWhy : "");
}

bool StoreDatabase::CopyInto(const std::string& file, std::string& why) {
    std::string path;
    for (char c : file) {
        // These characters have a meaning in a file URI, so they are percent-encoded: '?' is 0x3F
        // and becomes "%3F", three characters plus the terminator in buf.
        if (c == '%' || c == '?' || c == '#') {
            char buf[4];
            std::snprintf(buf, sizeof buf, "%%%02X", unsigned(static_cast<unsigned char>(c)));
            path += buf;
        } else {
            path += c;
        }
    }
    // A read-only connection first; in a folder we may not write, a WAL database needs the immutable form.
    for (const char* query : {"?mode=ro", "?mode=ro&immutable=1"}) {
        std::string uri = "file:" + path + query;
        sqlite3* source = nullptr;
        int rc = sqlite3_open_v2(uri.c_str(), &source, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
        if (rc == SQLITE_OK) {
            Harden(source);
            sqlite3_busy_timeout(source, 500);
            if (sqlite3_backup* copy = sqlite3_backup_init(db_, "main", source, "main")) {
                // -1 copies all pages in one step, and only SQLITE_DONE means the copy is
                // complete.
                rc = sqlite3_backup_step(copy, -1);
                sqlite3_backup_finish(copy);
                if (rc == SQLITE_DONE) {
                    sqlite3_close_v2(source);
                    // The copy replaced the tables made by OpenInMemory, so the schema runs again
                    // to add any that the file lacked.
                    return CreateSchema(why);
                }
            }
        }
        // The message belongs to the connection, so it has to be copied before the close.
        why = source ? sqlite3_errmsg(source) : sqlite3_errstr(rc);
        sqlite3_close_v2(source);
    }
    return false;
}

int StoreDatabase::TryOpen(const std::string& file, std::string& why) {
    // The check runs on a read-only connection, so a damaged file (and its WAL) is set aside exactly as found.
    std::error_code ec;
    // A new profile has no file, and a read-only open would not create one, so the check is
    // skipped.
    if (fs::exists(fs::symlink_status(file, ec))) {
        int rc = CheckFile(file, why);
        if (rc != SQLITE_OK) return rc;
    }
    // SQLITE_CANTOPEN is not a damage code, so a file refused here is not set aside for that code
    // alone.
    if (!MakePrivate(file, why)) return SQLITE_CANTOPEN;
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOFOLLOW, nullptr);
    // `reason` is taken by value: the text from sqlite3_errmsg is copied before the close frees
    // it.
    auto fail = [&](int code, std::string reason) {
        why = std::move(reason);
        sqlite3_close_v2(db);
        return code;
    };
    if (rc != SQLITE_OK) return fail(rc, db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
    Harden(db);
    // SQLite may fall back to a read-only connection without an error when the file is
    // write-protected, so this is asked explicitly.
    if (sqlite3_db_readonly(db, "main") == 1) return fail(SQLITE_READONLY, "the file or its folder is read-only");
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, 2000);

    std::vector<std::string> rows;
    rc = QueryColumn(db, "PRAGMA journal_mode=WAL", rows);
    if (rc != SQLITE_OK) return fail(rc, sqlite3_errmsg(db));
    if (rows.empty() || rows[0] != "wal")
        spdlog::warn("saved data: {} does not support the WAL journal (mode \"{}\")", file, rows.empty() ? "" : rows[0]);
    // In WAL mode NORMAL leaves the fsync to the checkpoints: commits are quick, but the latest
    // ones can be lost in a power cut.
    if (int s = sqlite3_exec(db, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr); s != SQLITE_OK)
        return fail(s, sqlite3_errmsg(db));
    // CreateSchema works on db_, so it is set for the call and cleared again on failure, before
    // `fail` closes the connection.
    db_ = db;
    if (!CreateSchema(why)) {
        db_ = nullptr;
        return fail(sqlite3_errcode(db), why);
    }
    return SQLITE_OK;
}

int StoreDatabase::CheckFile(const std::string& file, std::string& why) {
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    if (rc == SQLITE_OK) {
        Harden(db);
        sqlite3_extended_result_codes(db, 1);
        sqlite3_busy_timeout(db, 2000);
        std::vector<std::string> rows;
        // Opening reads little, so a file that is not a database usually fails only here, with
        // SQLITE_NOTADB. A sound one gives the single row "ok"; otherwise up to three of the
        // problems found are kept for the log.
        rc = QueryColumn(db, "PRAGMA quick_check", rows, 3);
        if (rc != SQLITE_OK) {
            why = sqlite3_errmsg(db);
        } else if (rows.empty() || rows[0] != "ok") {
            why = "integrity check failed:";
            for (auto r : rows) {
                std::replace(r.begin(), r.end(), '\n', ' ');
                why += " " + r + ";";
            }
            rc = SQLITE_CORRUPT;
        }
    } else {
        why = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    }
    sqlite3_close_v2(db);
    return rc;
}

bool StoreDatabase::OpenInMemory() {
    // An empty path_ goes with having no committer; a memory database belongs to one connection
    // and has no file to checkpoint.
    path_.clear();
    if (sqlite3_open_v2(":memory:", &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
        spdlog::error("saved data: cannot even open an in-memory database; nothing will be saved");
        // SQLite can hand back a connection even when the open fails, and it has to be closed too;
        // closing null does nothing.
        sqlite3_close_v2(db_);
        db_ = nullptr;
        return false;
    }
    std::string why;
    if (!CreateSchema(why)) {
        spdlog::error("saved data: cannot create the in-memory tables: {}", why);
        sqlite3_close_v2(db_);
        db_ = nullptr;
        return false;
    }
    return true;
}

bool StoreDatabase::CreateSchema(std::string& why) {
    char* err = nullptr;
    // Each statement says IF NOT EXISTS, so running this on a filled database keeps its rows.
    if (sqlite3_exec(db_, kSchema, nullptr, nullptr, &err) == SQLITE_OK) return true;
    why = err ? err : "unknown error";
    // The message was allocated by SQLite and goes back to it, after `why` has taken a copy.
    sqlite3_free(err);
    return false;
}

void StoreDatabase::SetAside(const std::string& file, const std::string& why) {
    std::string error;
    // An empty result means the move failed, with the reason in `error`; the file is then still in
    // place.
    std::string target = MoveAside(file, "corrupt", error);
    if (target.empty())
        spdlog::error("saved data: the profile database {} is damaged ({}) and could not be moved aside: {}", file, why, error);
    else
        spdlog::error("saved data: the profile database {} is damaged ({}); the old file was moved to {}", file, why, target);
}

void StoreDatabase::Close() {
    // The order matters: the committer ends and closes its connection first, then the statements
    // are finalized, then the database is closed. With statements left, sqlite3_close_v2 would
    // keep the connection alive. No Statement may be used after this.
    StopCommitter();
    for (auto& [sql, stmt] : statements_) sqlite3_finalize(stmt);
    statements_.clear();
    if (db_) sqlite3_close_v2(db_);
    db_ = nullptr;
}

}  // namespace engine
