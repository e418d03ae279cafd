// Signing and checking the tamper-resistant preferences; values are kept as locale-free text.
#include "engine/store/SecurePrefs.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <spdlog/spdlog.h>

#include <charconv>
#include <limits>
#include <optional>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/store/StoreDatabase.h"
#include "engine/store/StoreKey.h"

namespace engine {
namespace {

constexpr const char* kInsert = "INSERT OR REPLACE INTO secure_prefs (key, type, value, mac) VALUES (?1, ?2, ?3, ?4)";
constexpr const char* kSelect = "SELECT type, value, mac FROM secure_prefs WHERE key = ?1";

/// The store key of the live World, fetched on first use.
struct SecureKeyState : System {
    bool fetched = false;
    std::string secret;
};

const std::string* Secret() {
    World* w = World::Current();
    if (!w) {
        Log::WarnOnce("store:no-world", "saved data used while no engine is running: reads give defaults, writes are dropped");
        return nullptr;
    }
    auto& s = w->GetSystem<SecureKeyState>();
    if (!s.fetched) {
        s.fetched = true;
        s.secret = StoreKey::ForProfile(w->Config().dataDir);
    }
    if (s.secret.empty()) {
        Log::WarnOnce("secureprefs:nokey", "secure prefs: no store key; secure values read as defaults and are not saved");
        return nullptr;
    }
    return &s.secret;
}

void AppendField(std::string& out, const std::string& field) {
    uint64_t n = field.size();
    for (int i = 7; i >= 0; --i) out += char((n >> (8 * i)) & 0xff);
    out += field;
}

/// HMAC-SHA256 over the length-prefixed key, type and value; empty on failure.
std::string Mac(const std::string& secret, const std::string& key, const std::string& type, const std::string& value) {
    std::string msg = "ragdoll-arena/secure-prefs/1";
    AppendField(msg, key);
    AppendField(msg, type);
    AppendField(msg, value);
    unsigned char out[EVP_MAX_MD_SIZE];
    unsigned int len = 0;
    if (!HMAC(EVP_sha256(), secret.data(), int(secret.size()), reinterpret_cast<const unsigned char*>(msg.data()), msg.size(),
              out, &len))
        return {};
    return std::string(reinterpret_cast<char*>(out), len);
}

/// True when the value reached the database.
bool Write(const std::string& key, const std::string& type, const std::string& value) {
    const std::string* secret = Secret();
    if (!secret) return false;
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

struct Verified {
    std::string type, value;
};

/// The row under `key` when its check passes; a failed check is logged once per key.
std::optional<Verified> Read(const std::string& key) {
    const std::string* secret = Secret();
    if (!secret) return std::nullopt;
    auto stmt = StoreDatabase::Current()->Prepare(kSelect);
    stmt.BindText(1, key);
    if (!stmt.Row()) return std::nullopt;
    Verified v{stmt.ColumnText(0), stmt.ColumnText(1)};
    std::string stored = stmt.ColumnType(2) == SQLITE_BLOB ? stmt.ColumnBlob(2) : std::string();
    std::string expected = Mac(*secret, key, v.type, v.value);
    bool ok = stmt.ColumnType(0) == SQLITE_TEXT && stmt.ColumnType(1) == SQLITE_TEXT && !expected.empty() &&
              stored.size() == expected.size() && CRYPTO_memcmp(stored.data(), expected.data(), expected.size()) == 0;
    if (!ok) {
        Log::WarnOnce("secureprefs:mac:" + key, "secure prefs: the value under \"" + key +
                                                    "\" fails its integrity check (changed outside the game, copied "
                                                    "from another key or saved with another store key); reading the default");
        return std::nullopt;
    }
    return v;
}

template <class T>
std::optional<T> ParseNumber(const std::string& text) {
    T out{};
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return out;
}

std::string FloatText(float value) {
    char buf[64];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
    return ec == std::errc() ? std::string(buf, end) : std::string("0");
}
}  // namespace

int SecurePrefs::GetInt(const std::string& key, int defaultValue) {
    auto v = Read(key);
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

bool SecurePrefs::HasKey(const std::string& key) { return Read(key).has_value(); }

void SecurePrefs::DeleteKey(const std::string& key) {
    if (!Secret()) return;  // without the key, the stored values are left exactly as they are
    if (auto* db = StoreDatabase::Current())
        db->Prepare("DELETE FROM secure_prefs WHERE key = ?1").BindText(1, key).Run("deleting a secure value");
}

void SecurePrefs::DeleteAll() {
    if (!Secret()) return;
    if (auto* db = StoreDatabase::Current()) db->Prepare("DELETE FROM secure_prefs").Run("deleting all secure values");
}

void SecurePrefs::Save() {}

}  // namespace engine
