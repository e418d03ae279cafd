// The secret of the tamper-resistant store: the "store.key" setting, else a random key kept in the profile.
#pragma once
#include <string>

namespace engine {

class StoreKey {
public:
    /// File name of the generated key inside the profile folder (hex text, mode 0600).
    static constexpr const char* kFileName = "store.key";

    /// The secret for a profile: the "store.key" setting when it is set, else the key generated once for
    /// the profile folder `dataDir` (created on first use from a secure random source, read back later).
    /// Without a folder the key lives for this session only. Empty (logged) when no key could be had; a key
    /// file that exists but cannot be read is never replaced (empty then too).
    /// The key itself never reaches a log.
    static std::string ForProfile(const std::string& dataDir);
    /// As above; `generated` tells whether the key was made just now (the profile had no key file).
    static std::string ForProfile(const std::string& dataDir, bool& generated);
};

}  // namespace engine
