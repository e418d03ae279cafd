// The profile database behind the saved-data stores: one SQLite file per profile, opened on first use.
#pragma once
#include <sqlite3.h>

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <string_view>
#include <unordered_map>

#include "engine/core/World.h"

namespace engine {

/// Engine system owning the SQLite connection of the current World's profile (<dataDir>/profile.db).
/// WAL journal, synchronous=NORMAL, every statement its own committed transaction, statements cached.
/// A commit on the main thread only appends to the WAL (no fsync: it is in the kernel's hands the moment the
/// write returns, so a killed process loses nothing); the disk work (checkpoint and fsync) runs on a committer
/// thread of its own connection, nudged at the end of a frame that wrote, so no frame waits on the disk.
/// `Flush` makes everything written so far durable: at scene changes (without waiting), at shutdown (waiting).
/// A file that is not a database or fails its quick check is moved aside and a new database started; one
/// that is busy, read-only or forbidden is left as it is and read into memory (nothing of the session is
/// kept). The file is private (0600); SQLite's defensive settings are on (no triggers or views of a
/// tampered file run). Without a profile folder the database lives in memory. Main thread only.
class StoreDatabase : public System {
public:
    /// File name of the database inside the profile folder.
    static constexpr const char* kFileName = "profile.db";

    /// A cached prepared statement; reset and unbound when it goes out of scope.
    class Statement {
    public:
        explicit Statement(sqlite3_stmt* stmt = nullptr) : stmt_(stmt) {}
        ~Statement();
        Statement(Statement&& other) noexcept : stmt_(other.stmt_) { other.stmt_ = nullptr; }
        Statement(const Statement&) = delete;
        Statement& operator=(const Statement&) = delete;
        Statement& operator=(Statement&&) = delete;

        /// False when the database is unusable or the statement failed to prepare.
        explicit operator bool() const { return stmt_ != nullptr; }
        sqlite3_stmt* get() const { return stmt_; }

        /// Binds parameter `index` (1-based) as TEXT, as an integer, as a REAL or as a BLOB.
        Statement& BindText(int index, std::string_view text);
        Statement& BindInt(int index, int64_t value);
        Statement& BindDouble(int index, double value);
        Statement& BindBlob(int index, const void* data, size_t size);

        /// Steps once: true when a row is available.
        bool Row();
        /// Runs to completion; false (logged with `what`) on failure.
        bool Run(const char* what);

        /// Column accessors of the current row (0-based).
        int ColumnType(int col) const { return sqlite3_column_type(stmt_, col); }
        int64_t ColumnInt(int col) const { return sqlite3_column_int64(stmt_, col); }
        double ColumnDouble(int col) const { return sqlite3_column_double(stmt_, col); }
        std::string ColumnText(int col) const;
        std::string ColumnBlob(int col) const;

    private:
        sqlite3_stmt* stmt_;
    };

    /// While it lives, the writes made on the main thread form one committed transaction: one append to the
    /// journal when it closes, in place of one per write (for a frame that saves several values at once).
    /// A scope opened inside another joins it. A commit that fails is logged and its writes are undone.
    class Transaction {
    public:
        Transaction();
        ~Transaction();
        Transaction(const Transaction&) = delete;
        Transaction& operator=(const Transaction&) = delete;

    private:
        StoreDatabase* db_ = nullptr;
    };

    StoreDatabase() = default;
    ~StoreDatabase() override;

    /// The database of the live World, opened on first use; null (logged once) when no World exists.
    static StoreDatabase* Current();

    /// The cached statement for `sql` (prepared on first use); empty when the database is unusable.
    Statement Prepare(const std::string& sql);

    /// The connection (opened on first use); null only if even an in-memory database failed.
    sqlite3* Handle();
    /// Full path of the database file; empty when it lives in memory.
    const std::string& Path() const { return path_; }
    /// True when writes reach a file in the profile folder.
    bool Persistent() const { return !path_.empty(); }
    /// True when the profile file could be read but not written: this session works on a copy in memory.
    bool ReadOnlyCopy() const { return readOnlyCopy_; }

    /// Human-readable description of the connection's last error.
    std::string LastError() const;

    /// Makes every write committed so far durable on disk (a checkpoint with fsync on the committer thread).
    /// With `wait`, returns once that is done (or at once when the database is not a file).
    void Flush(bool wait);
    /// Number of checkpoints the committer thread has completed (for tests and the log).
    uint64_t Checkpoints() const;
    /// A frame that wrote nudges the committer thread.
    void EndFrame() override;

private:
    void Open();
    /// Opens `file` and checks and prepares it; on failure returns the SQLite code and leaves no connection.
    int TryOpen(const std::string& file, std::string& why);
    /// Quick check of an existing file through a read-only connection; the SQLite code (SQLITE_CORRUPT when it fails).
    static int CheckFile(const std::string& file, std::string& why);
    bool OpenInMemory();
    /// Copies what can be read of `file` into the in-memory connection (read-only access to the file).
    bool CopyInto(const std::string& file, std::string& why);
    bool CreateSchema(std::string& why);
    void SetAside(const std::string& file, const std::string& why);
    void Close();
    void StartCommitter();
    void StopCommitter();
    void CommitterLoop();

    bool opened_ = false;
    // The committer thread and what it shares with the main thread (under mutex_).
    std::thread committer_;
    mutable std::mutex mutex_;
    std::condition_variable wake_, done_;
    bool stop_ = false;
    uint64_t asked_ = 0;      // checkpoint requests made (main thread)
    uint64_t completed_ = 0;  // requests the committer has answered
    uint64_t checkpoints_ = 0;
    bool wroteThisFrame_ = false;
    int transactionDepth_ = 0;  // open Transaction scopes
    bool transactionOpen_ = false;  // the outermost scope began one
    double lastNudge_ = -1;
    bool readOnlyCopy_ = false;
    sqlite3* db_ = nullptr;
    std::string path_;
    std::unordered_map<std::string, sqlite3_stmt*> statements_;
};

}  // namespace engine
