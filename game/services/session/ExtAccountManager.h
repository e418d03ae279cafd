// The account's extension points: client and server data of the game's own, none of which this game has.
#pragma once
#include <optional>

#include "protocol/Messages.h"

namespace QVNet {

class ExtAccountManager {
public:
    static ExtAccountManager& Instance() {
        static ExtAccountManager one;
        return one;
    }
    /// A new empty record (sent as an empty object).
    ExtClientData GetExtClientData() { return ExtClientData{}; }
    /// None: the client sends no server extension.
    std::optional<ExtServerData> GetExtServerData() { return std::nullopt; }
    /// Does nothing.
    void SetAccountData(const AccountData&) {}
};

}  // namespace QVNet
