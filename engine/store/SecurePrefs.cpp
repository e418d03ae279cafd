// Signing and checking the tamper-resistant preferences; values are kept as locale-free text.
#include "engine/store/SecurePrefs.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <spdlog/spdlog.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <unordered_map>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/store/StoreDatabase.h"
#include "engine/store/StoreKey.h"

namespace engine {
namespace {

// Stores preferences as rows of type, text value and HMAC, and with a store key returns a row's
// value only when its recomputed HMAC matches. Setters turn values into text for Write; getters
// call Read, then compare the type name. Both go through State, which fetches the key once per
// World and, when it gets one, moves rows of a lost key aside and restores kept rows. Without a
// key, values live in an in-memory map and the table is left alone. Write copies a row it cannot
// check to a JSON file before replacing it.
constexpr const char* kInsert = "INSERT OR REPLACE INTO secure_prefs (key, type, value, mac) VALUES (?1, ?2, ?3, ?4)";
// Read and Write take the columns by position (0 type, 1 value, 2 mac), so the order here must not
// change alone.
constexpr const char* kSelect = "SELECT type, value, mac FROM secure_prefs WHERE key = ?1";

// A type and text value that either passed the check or came from this run's memory.
struct Verified {
    std::string type, value;
};

/// The store key of the live World, fetched on first use, and what the store keeps without one.
struct SecureKeyState : System {
    bool fetched = false;
    std::string secret;
    /// Values written while no usable key could be had: they live in memory for this run only.
    std::unordered_map<std::string, Verified> memory;
    /// The file this run keeps rows aside in (rows no key of ours can check are never overwritten).
    std::string asideFile;
};

void KeepRowsOfALostKeyAside(SecureKeyState& s, const std::string& dataDir);
void RestoreRowsKeptAside(const std::string& secret, const std::string& dataDir);

// Null only when no World is running. Callers test this before Secret(), whose null can also mean
// that there is no key.
SecureKeyState* State() {
    World* w = World::Current();
    if (!w) {
        Log::WarnOnce("store:no-world", "saved data used while no engine is running: reads give defaults, writes are dropped");
        return nullptr;
    }
    auto& s = w->GetSystem<SecureKeyState>();
    if (!s.fetched) {
        // Set before the fetch, so an empty secret is final for this World and the key file is
        // asked for once.
        s.fetched = true;
        bool generated = false;
        const std::string& dir = w->Config().dataDir;
        s.secret = StoreKey::ForProfile(dir, generated);
        if (!s.secret.empty() && !dir.empty()) {
            // Rows signed with the lost key must leave the table before the new key signs
            // anything. The restore that follows passes over the file just written, because its
            // rows fail their check with the new key.
            if (generated) KeepRowsOfALostKeyAside(s, dir);
            RestoreRowsKeptAside(s.secret, dir);
        }
    }
    return &s;
}

const std::string* Secret() {
    SecureKeyState* s = State();
    if (!s) return nullptr;
    if (s->secret.empty()) {
        Log::WarnOnce("secureprefs:nokey",
                      "secure prefs: no store key; protected values written this run live in memory for the run and "
                      "are not saved; the saved ones are left as they are");
        return nullptr;
    }
    return &s->secret;
}

// Writes the length as 8 bytes, highest first, then the bytes: "ab" becomes seven 0 bytes, a 2,
// then "ab". The lengths keep field borders apart, so key "a" with type "bc" signs differently
// from key "ab" with type "c".
void AppendField(std::string& out, const std::string& field) {
    uint64_t n = field.size();
    for (int i = 7; i >= 0; --i) out += char((n >> (8 * i)) & 0xff);
    out += field;
}

/// HMAC-SHA256 over the length-prefixed key, type and value; empty on failure.
std::string Mac(const std::string& secret, const std::string& key, const std::string& type, const std::string& value) {
    // This prefix is part of every signature; changing it, or the order of the fields below, makes
    // each row saved so far fail its check.
    std::string msg = "ragdoll-arena/secure-prefs/1";
    AppendField(msg, key);
    AppendField(msg, type);
    AppendField(msg, value);
    unsigned char out[EVP_MAX_MD_SIZE];
    // HMAC fills at most EVP_MAX_MD_SIZE bytes and reports the real length in `len`, which is 32
    // for SHA-256.
    unsigned int len = 0;
    if (!HMAC(EVP_sha256(), secret.data(), int(secret.size()), reinterpret_cast<const unsigned char*>(msg.data()), msg.size(),
              out, &len))
        return {};
    return std::string(reinterpret_cast<char*>(out), len);
}

bool Check(const std::string& secret, const std::string& key, const std::string& type, const std::string& value,
           const std::string& stored) {
    std::string expected = Mac(secret, key, type, value);
    // An empty result from Mac means failure and must be refused here, or an empty stored MAC
    // would match it. The sizes are compared first because CRYPTO_memcmp reads the same number of
    // bytes from both sides; it takes the same time wherever they differ.
    return !expected.empty() && stored.size() == expected.size() &&
           CRYPTO_memcmp(stored.data(), expected.data(), expected.size()) == 0;
}

/// A row as the database holds it.
struct Row {
    std::string key, type, value, mac;
};

std::string Hex(const std::string& bytes) {
    static const char* digits = "0123456789abcdef";
    std::string out;
    // The loop variable is unsigned so that bytes of 0x80 and above index the digits correctly:
    // 0xAF gives 10 and 15, so "af".
    for (unsigned char c : bytes) {
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

// Reverses Hex and takes only what Hex writes: an even number of lower-case digits. "1f" gives 1
// << 4 | 15 = 31; "1F", "1" and "1g" give nothing, while an empty text gives an empty string.
std::optional<std::string> Unhex(const std::string& text) {
    auto nibble = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        return -1;
    };
    if (text.size() % 2) return std::nullopt;
    std::string out;
    for (size_t i = 0; i < text.size(); i += 2) {
        int hi = nibble(text[i]), lo = nibble(text[i + 1]);
        if (hi < 0 || lo < 0) return std::nullopt;
        out += char(hi << 4 | lo);
    }
    return out;
}

constexpr const char* kAsidePrefix = "secure-values.unverified-";

/// Writes `rows` (added to what the run's file holds already) to the run's aside file: private, replaced
/// atomically. False (logged) when it could not be written.
bool KeepAside(SecureKeyState& s, const std::string& dataDir, const std::vector<Row>& rows) {
    namespace fs = std::filesystem;
    nlohmann::json doc = {{"rows", nlohmann::json::array()}};
    // The file name is chosen once per run and remembered in the state; later calls read that file
    // and add their rows to it.
    if (s.asideFile.empty()) {
        std::time_t now = std::time(nullptr);
        std::tm tm{};
        localtime_r(&now, &tm);
        char stamp[32];
        std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &tm);
        std::string base = (fs::path(dataDir) / (std::string(kAsidePrefix) + stamp)).string();
        std::string name = base + ".json";
        std::error_code ec;
        // Looks for a free name: if base.json is taken, base-1.json is tried, then base-2.json.
        // symlink_status does not follow links, so even a dangling link counts as taken.
        for (int n = 1; fs::exists(fs::symlink_status(name, ec)); ++n) name = base + "-" + std::to_string(n) + ".json";
        s.asideFile = name;
    } else {
        std::ifstream in(s.asideFile);
        auto old = nlohmann::json::parse(in, nullptr, false);
        if (!old.is_discarded() && old.contains("rows") && old["rows"].is_array()) doc = old;
    }
    for (const Row& r : rows)
        doc["rows"].push_back({{"key", r.key}, {"type", r.type}, {"value", r.value}, {"mac", Hex(r.mac)}});
    std::string tmp = s.asideFile + ".tmp";
    // The text goes to a temporary file first, readable by the owner only. O_NOFOLLOW makes the
    // open fail if that name is a symbolic link.
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
    std::string text = doc.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
    // A short write counts as failure. The fsync comes before the rename so that the final name is
    // not given to a file whose contents have not reached the disk.
    bool ok = fd >= 0 && ::write(fd, text.data(), text.size()) == ssize_t(text.size()) && ::fsync(fd) == 0;
    if (fd >= 0) ::close(fd);
    // rename replaces the target in one step, so a failure up to here leaves the run's earlier
    // file whole.
    if (ok) ok = ::rename(tmp.c_str(), s.asideFile.c_str()) == 0;
    if (!ok) {
        spdlog::error("secure prefs: cannot write {}: {}", s.asideFile, std::strerror(errno));
        ::unlink(tmp.c_str());
    }
    return ok;
}

std::vector<Row> AllRows() {
    std::vector<Row> rows;
    auto* db = StoreDatabase::Current();
    if (!db) return rows;
    auto stmt = db->Prepare("SELECT key, type, value, mac FROM secure_prefs ORDER BY key");
    // A MAC held as something other than a blob is read as text, so that odd rows are carried
    // along too instead of being dropped.
    while (stmt.Row())
        rows.push_back({stmt.ColumnText(0), stmt.ColumnText(1), stmt.ColumnText(2),
                        stmt.ColumnType(3) == SQLITE_BLOB ? stmt.ColumnBlob(3) : stmt.ColumnText(3)});
    return rows;
}

/// The profile had protected values but no key file: they were signed with a key that is gone. They are moved,
/// unchanged, to a file beside the profile before anything is signed with the new key.
void KeepRowsOfALostKeyAside(SecureKeyState& s, const std::string& dataDir) {
    std::vector<Row> rows = AllRows();
    // With nothing signed there is nothing to keep, as for a new profile, and no file is made.
    if (rows.empty()) return;
    std::string keyFile = (std::filesystem::path(dataDir) / StoreKey::kFileName).string();
    if (!KeepAside(s, dataDir, rows)) {
        // They stay in the database, where the stores never overwrite a row they cannot check.
        spdlog::error("secure prefs: {} protected values saved under a lost store key are left in the database", rows.size());
        return;
    }
    // The table is emptied only after KeepAside returned true; in the other order a failed write
    // would lose the values.
    StoreDatabase::Current()->Prepare("DELETE FROM secure_prefs").Run("moving the unverifiable secure values aside");
    spdlog::error(
        "secure prefs: the store key file {} was missing while {} protected values (coins, gems, progress ...) were "
        "saved; without the key that signed them they cannot be checked, so they were moved unchanged to {} and "
        "this profile starts with a new key. To restore them: quit the game, put the old key file back as {} and "
        "start the game again; the values in that file that pass their check with it are read back in.",
        keyFile, rows.size(), s.asideFile, keyFile);
}

/// Files of rows kept aside that pass their check with the current key (the old key was put back) are read
/// back in, once: the file is then renamed to *.restored.
void RestoreRowsKeptAside(const std::string& secret, const std::string& dataDir) {
    namespace fs = std::filesystem;
    std::error_code ec;
    std::vector<std::string> files;
    // With an error code, a folder that cannot be listed gives an empty loop instead of an
    // exception.
    for (auto& e : fs::directory_iterator(dataDir, ec)) {
        std::string name = e.path().filename().string();
        // The extension test passes over files already renamed to .restored and leftovers ending
        // in .json.tmp.
        if (name.rfind(kAsidePrefix, 0) == 0 && e.path().extension() == ".json" && e.is_regular_file(ec))
            files.push_back(e.path().string());
    }
    // Files are handled in name order, and each insert replaces the row under its key, so a key
    // found in two files ends with the row from the later name.
    std::sort(files.begin(), files.end());
    for (const std::string& file : files) {
        std::ifstream in(file);
        auto doc = nlohmann::json::parse(in, nullptr, false);
        if (doc.is_discarded() || !doc.contains("rows") || !doc["rows"].is_array()) {
            Log::WarnOnce("secureprefs:aside:" + file, "secure prefs: " + file + " is not a file of kept values; left as it is");
            continue;
        }
        std::vector<Row> good;
        for (auto& r : doc["rows"]) {
            // value() gives null for an absent member, which is no string, so an incomplete entry
            // is skipped without giving up the rest of the file.
            if (!r.is_object() || !r.value("key", nlohmann::json()).is_string() || !r.value("type", nlohmann::json()).is_string() ||
                !r.value("value", nlohmann::json()).is_string() || !r.value("mac", nlohmann::json()).is_string())
                continue;
            auto mac = Unhex(r["mac"].get<std::string>());
            Row row{r["key"], r["type"], r["value"], mac ? *mac : std::string()};
            // The MAC of each row is checked before it goes back, so an entry edited in the file
            // is not restored.
            if (mac && Check(secret, row.key, row.type, row.value, row.mac)) good.push_back(std::move(row));
        }
        if (good.empty()) continue;  // signed with a key that is not back (yet)
        auto* db = StoreDatabase::Current();
        // The rows go in with their original MAC; they were just checked against this key, so
        // signing them again is not needed.
        for (const Row& r : good)
            db->Prepare(kInsert)
                .BindText(1, r.key)
                .BindText(2, r.type)
                .BindText(3, r.value)
                .BindBlob(4, r.mac.data(), r.mac.size())
                .Run("restoring a kept secure value");
        // Cuts the 5 characters of ".json", which the filter above made sure of; the new ending
        // keeps the file out of the next start's search.
        std::string done = file.substr(0, file.size() - 5) + ".restored";
        fs::rename(file, done, ec);
        spdlog::warn("secure prefs: {} protected values kept in {} pass their check with this key and were read back", good.size(),
                     file);
    }
}

/// True when the value reached the database (or, without a usable key, this run's memory).
bool Write(const std::string& key, const std::string& type, const std::string& value) {
    SecureKeyState* state = State();
    if (!state) return false;
    const std::string* secret = Secret();
    if (!secret) {
        // Reads look in this same map while there is no key, so the value can be read back during
        // the run.
        state->memory[key] = Verified{type, value};
        return true;
    }
    // A row already there that our key cannot check is kept aside before it is replaced.
    {
        // The block ends the life of this cached SELECT before the insert below; its destructor
        // resets it, so no read is left open during the write.
        auto old = StoreDatabase::Current()->Prepare(kSelect);
        old.BindText(1, key);
        if (old.Row()) {
            Row row{key, old.ColumnText(0), old.ColumnText(1), old.ColumnType(2) == SQLITE_BLOB ? old.ColumnBlob(2) : old.ColumnText(2)};
            // SQLite can hold a blob in a TEXT column, and ColumnText would hide that, so the
            // storage class is tested as well as the MAC.
            bool typed = old.ColumnType(0) == SQLITE_TEXT && old.ColumnType(1) == SQLITE_TEXT;
            if (!typed || !Check(*secret, key, row.type, row.value, row.mac)) {
                const std::string& dir = World::Current()->Config().dataDir;
                // An empty dataDir offers no place for the file. In that case, or when writing
                // fails, the old row stays and the caller gets false.
                if (dir.empty() || !KeepAside(*state, dir, {row})) {
                    spdlog::error("secure prefs: the value under \"{}\" cannot be checked nor kept aside; it is not replaced", key);
                    return false;
                }
                spdlog::warn("secure prefs: the unverifiable value under \"{}\" was kept in {} before being replaced", key,
                             state->asideFile);
            }
        }
    }
    // Signs exactly the strings bound below; Read computes the MAC from the same three, so any
    // conversion between here and the insert would break the check.
    std::string mac = Mac(*secret, key, type, value);
    if (mac.empty()) {
        spdlog::error("secure prefs: cannot sign the value of \"{}\"; not saved", key);
        return false;
    }
    auto* db = StoreDatabase::Current();
    auto stmt = db->Prepare(kInsert);
    return stmt.BindText(1, key)
        .BindText(2, type)
        .BindText(3, value)
        .BindBlob(4, mac.data(), mac.size())
        .Run("saving a secure value");
}

/// The row under `key` when its check passes; a failed check is logged once per key.
std::optional<Verified> Read(const std::string& key) {
    SecureKeyState* state = State();
    if (!state) return std::nullopt;
    const std::string* secret = Secret();
    if (!secret) {
        auto it = state->memory.find(key);
        if (it == state->memory.end()) return std::nullopt;
        return it->second;
    }
    auto stmt = StoreDatabase::Current()->Prepare(kSelect);
    stmt.BindText(1, key);
    if (!stmt.Row()) return std::nullopt;
    Verified v{stmt.ColumnText(0), stmt.ColumnText(1)};
    // Write binds the MAC as a blob, so anything else becomes an empty string, which Check refuses
    // by its size.
    std::string stored = stmt.ColumnType(2) == SQLITE_BLOB ? stmt.ColumnBlob(2) : std::string();
    bool ok = stmt.ColumnType(0) == SQLITE_TEXT && stmt.ColumnType(1) == SQLITE_TEXT && Check(*secret, key, v.type, v.value, stored);
    if (!ok) {
        Log::WarnOnce("secureprefs:mac:" + key, "secure prefs: the value under \"" + key +
                                                    "\" fails its integrity check (changed outside the game, copied "
                                                    "from another key or saved with another store key); reading the default");
        return std::nullopt;
    }
    return v;
}

// Succeeds only if the whole text is a number that fits T: "12" gives 12, while "12x", " 12", an
// empty text and an out-of-range number give nothing. from_chars ignores the locale.
template <class T>
std::optional<T> ParseNumber(const std::string& text) {
    T out{};
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return out;
}

// to_chars writes the shortest text that reads back as the same float, so 0.1f is kept as "0.1"
// and ParseNumber restores it exactly.
std::string FloatText(float value) {
    char buf[64];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
    return ec == std::errc() ? std::string(buf, end) : std::string("0");
}
}  // namespace

int SecurePrefs::GetInt(const std::string& key, int defaultValue) {
    auto v = Read(key);
    // The type is compared exactly, with no conversion: a value saved by SetFloat reads as the
    // default here.
    if (!v || v->type != "int") return defaultValue;
    return ParseNumber<int>(v->value).value_or(defaultValue);
}

bool SecurePrefs::SetInt(const std::string& key, int value) { return Write(key, "int", std::to_string(value)); }

float SecurePrefs::GetFloat(const std::string& key, float defaultValue) {
    auto v = Read(key);
    if (!v || v->type != "float") return defaultValue;
    return ParseNumber<float>(v->value).value_or(defaultValue);
}

bool SecurePrefs::SetFloat(const std::string& key, float value) { return Write(key, "float", FloatText(value)); }

std::string SecurePrefs::GetString(const std::string& key, const std::string& defaultValue) {
    auto v = Read(key);
    return v && v->type == "string" ? v->value : defaultValue;
}

bool SecurePrefs::SetString(const std::string& key, const std::string& value) { return Write(key, "string", value); }

// Runs the full check through Read, so a row that fails it counts as absent although it is still
// in the table.
bool SecurePrefs::HasKey(const std::string& key) { return Read(key).has_value(); }

void SecurePrefs::DeleteKey(const std::string& key) {
    SecureKeyState* state = State();
    if (!state) return;
    // State() was tested first because Secret() also returns null without a World, and `state` is
    // used in this branch.
    if (!Secret()) {  // without the key, the stored values are left exactly as they are
        state->memory.erase(key);
        return;
    }
    if (auto* db = StoreDatabase::Current())
        db->Prepare("DELETE FROM secure_prefs WHERE key = ?1").BindText(1, key).Run("deleting a secure value");
}

void SecurePrefs::DeleteAll() {
    SecureKeyState* state = State();
    if (!state) return;
    if (!Secret()) {
        state->memory.clear();
        return;
    }
    if (auto* db = StoreDatabase::Current()) db->Prepare("DELETE FROM secure_prefs").Run("deleting all secure values");
}

void SecurePrefs::Save() {}

}  // namespace engine
