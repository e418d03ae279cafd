// Getting, generating and keeping the store key; the file is written privately and atomically.
#include "engine/store/StoreKey.h"

#include <fcntl.h>
#include <openssl/rand.h>
#include <spdlog/spdlog.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <optional>

#include "engine/store/Settings.h"

namespace engine {
namespace fs = std::filesystem;
namespace {
// Raw key length; the key file holds twice as many hex digits, 64, and Unhex rejects other
// lengths.
constexpr size_t kKeyBytes = 32;

std::string Hex(const std::string& bytes) {
    static const char* digits = "0123456789abcdef";
    std::string out;
    // The unsigned type matters: a plain char of 0x80 or more could be negative and index before
    // the table. Byte 0xaf gives digits[10] and digits[15], "af".
    for (unsigned char c : bytes) {
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

std::optional<std::string> Unhex(const std::string& text) {
    auto nibble = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    // Checking the length first keeps text[i + 1] in range below and makes a successful result
    // exactly kKeyBytes long.
    if (text.size() != kKeyBytes * 2) return std::nullopt;
    std::string out;
    for (size_t i = 0; i < text.size(); i += 2) {
        int hi = nibble(text[i]), lo = nibble(text[i + 1]);
        if (hi < 0 || lo < 0) return std::nullopt;
        // High digit first, as Hex writes it: "4f" gives 4 << 4 | 15 = 79.
        out += char(hi << 4 | lo);
    }
    return out;
}

// Returns an empty string when the random source fails, so callers must test for empty before
// storing the result.
std::string Generate() {
    unsigned char buf[kKeyBytes];
    if (RAND_bytes(buf, int(sizeof buf)) != 1) {
        spdlog::error("secure prefs: no secure random source for the store key");
        return {};
    }
    // The size is passed explicitly because a random key may contain zero bytes.
    return std::string(reinterpret_cast<char*>(buf), sizeof buf);
}

// Missing is the one result that lets ForProfile create a key; Bad means something is there that
// must not be replaced.
enum class ReadResult { Missing, Bad, Ok };

/// Reads the key file (`why` tells what is wrong when it is Bad); tightens its permissions to 0600 when
/// they are wider.
ReadResult ReadKeyFile(const std::string& file, std::string& key, std::string& why) {
    // O_NOFOLLOW makes a symbolic link fail with ELOOP, and O_NONBLOCK keeps the open from hanging
    // on a FIFO before the regular-file check below can reject it.
    int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0) {
        if (errno == ENOENT) return ReadResult::Missing;
        why = errno == ELOOP ? "it is a symbolic link" : std::strerror(errno);
        return ReadResult::Bad;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        why = "it is not a regular file";
        return ReadResult::Bad;
    }
    // Tests the group and other bits: 0644 & 077 is 044, so the mode is tightened, while 0600
    // gives 0. A failed change is only logged and the key is still read.
    if (st.st_mode & 077) {
        if (::fchmod(fd, 0600) == 0)
            spdlog::warn("secure prefs: {} was open to other users; its mode is now 0600", file);
        else
            spdlog::error("secure prefs: {} is open to other users and its mode could not be changed to 0600: {}", file,
                          std::strerror(errno));
    }
    char buf[256];
    ssize_t n = ::read(fd, buf, sizeof buf);
    // Saved before close, which may overwrite errno.
    int readError = errno;
    ::close(fd);
    if (n < 0) {
        why = std::strerror(readError);
        return ReadResult::Bad;
    }
    std::string text(buf, size_t(n));
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ')) text.pop_back();
    auto bytes = Unhex(text);
    if (!bytes) {
        why = "it does not hold a key of " + std::to_string(kKeyBytes * 2) + " hex digits";
        return ReadResult::Bad;
    }
    key = *bytes;
    return ReadResult::Ok;
}

/// Writes the key to a private temporary file and links it into place; false when another process won
/// the race (`file` exists) or the folder cannot be written (`error` set).
bool WriteKeyFile(const std::string& file, const std::string& key, std::string& error) {
    // The process id keeps two instances starting together from writing to the same temporary
    // file.
    std::string tmp = file + ".tmp-" + std::to_string(::getpid());
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        error = std::strerror(errno);
        return false;
    }
    std::string text = Hex(key) + "\n";
    // The data is synced before the file gets its final name, so after a crash that name should
    // not lead to a half-written key.
    bool ok = ::write(fd, text.data(), text.size()) == ssize_t(text.size()) && ::fsync(fd) == 0;
    if (!ok) error = std::strerror(errno);
    ::close(fd);
    // link fails when the target exists, where a plain rename would silently replace another
    // instance's key.
    if (ok && ::link(tmp.c_str(), file.c_str()) != 0) {
        // EEXIST: another instance made one first. Without hard links, fall back to a rename that never
        // replaces a key that appeared meanwhile.
        if (errno == EEXIST || ::renameat2(AT_FDCWD, tmp.c_str(), AT_FDCWD, file.c_str(), RENAME_NOREPLACE) != 0) {
            error = std::strerror(errno);
            ok = false;
        }
    }
    ::unlink(tmp.c_str());
    // Syncing the folder makes the new name itself durable. This is best effort: a failure here
    // does not change the result.
    if (ok) {
        int dir = ::open(fs::path(file).parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (dir >= 0) {
            ::fsync(dir);
            ::close(dir);
        }
    }
    return ok;
}

}  // namespace

std::string StoreKey::ForProfile(const std::string& dataDir) {
    bool generated = false;
    return ForProfile(dataDir, generated);
}

std::string StoreKey::ForProfile(const std::string& dataDir, bool& generated) {
    generated = false;
    std::string fromSettings = Settings::GetString("store.key");
    // The setting wins over any key file and is returned as it stands, without hex decoding or a
    // length check.
    if (!fromSettings.empty()) {
        spdlog::info("secure prefs: using the store key from the settings");
        return fromSettings;
    }
    if (dataDir.empty()) {
        spdlog::info("secure prefs: no profile folder, the store key lasts for this session only");
        return Generate();
    }
    // The error code overload avoids an exception; if the folder could not be made, reading or
    // writing the key file below reports the failure.
    std::error_code ec;
    fs::create_directories(dataDir, ec);
    std::string file = (fs::path(dataDir) / kFileName).string();
    std::string key, why;
    ReadResult got = ReadKeyFile(file, key, why);
    if (got == ReadResult::Ok) return key;
    if (got == ReadResult::Bad) {
        // The values saved so far were signed with that key: replacing it would lose them for good.
        spdlog::error(
            "secure prefs: the store key file {} cannot be read ({}); it is left as it is, and this session the "
            "protected values (coins, gems ...) read as their defaults; what the run writes lives in memory for "
            "the run and is not saved",
            file, why);
        return {};
    }
    key = Generate();
    // Stops before an empty key could be written to the profile.
    if (key.empty()) return key;
    std::string error;
    if (WriteKeyFile(file, key, error)) {
        spdlog::info("secure prefs: generated a new store key in {}", file);
        // Set only once the key is in the file; keys that last for the session leave it false.
        generated = true;
        return key;
    }
    // The write may have failed because another instance linked its key first. Adopting that key
    // keeps both on the same secret; otherwise the new one serves this session.
    std::string other, otherWhy;
    if (ReadKeyFile(file, other, otherWhy) == ReadResult::Ok) return other;  // another instance wrote it first
    spdlog::error("secure prefs: cannot keep the store key in {} ({}); it lasts for this session only", file, error);
    return key;
}

}  // namespace engine
