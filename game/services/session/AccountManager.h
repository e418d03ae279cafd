// The player's server account on this device: device id, the server's code and token, the count of account
// changes and the log of changes the server has not acknowledged yet. Every value is saved at once.
#pragma once
#include <atomic>
#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <thread>

#include "protocol/Messages.h"

namespace QVNet {

class AccountManager {
public:
    static constexpr int UPDATE_CAPPING = 5;
    static constexpr const char* kGameId = "com.ragdollarena.game";

    /// The one account model, made on first use.
    static AccountManager& Instance();
    /// Forgets the account model (the saved values stay).
    static void Reset();
    ~AccountManager();

    std::string DeviceId();
    void SetDeviceId(const std::string& v);
    int Sequence();
    void SetSequence(int v);
    int Code();
    void SetCode(int v);
    /// Kept in the tamper-resistant store.
    std::string Token();
    void SetToken(const std::string& v);
    const std::map<int, std::string>& DictWhatChanged();
    /// The social account's id, the player's name and the address of the social picture: none until saved
    /// (nothing in the game sets them); each read from the store once, saved on every change.
    std::optional<std::string> FbId();
    void SetFbId(const std::string& v);
    std::optional<std::string> Name();
    void SetName(const std::string& v);
    std::optional<std::string> FbImageUrl();
    void SetFbImageUrl(const std::string& v);

    /// "{seq:text}" per unacknowledged change, in order.
    std::string GetWhatChangedString();
    AccountData GetAccountData();
    void SetAccountData(const AccountData& account);
    void UpdateToServer(const std::string& what, bool realTime);
    void SendUpdateToServer(const std::string& what);
    void LoadData() {}

    /// The answers of the server.
    void OnInitSession(const SCInitSession& answer);
    void OnUpdateAccountRsp(int sequence);

    bool isRecovering = false;

private:
    AccountManager();
    void PendingCheck();

    std::optional<std::string> deviceId_;
    int sequence_ = 1;
    int code_ = -1;
    std::optional<std::string> token_;
    std::optional<std::string> fbId_, name_, fbImageUrl_;
    std::map<int, std::string> whatChanged_;
    bool whatChangedLoaded_ = false;
    std::atomic<int64_t> prevUpdateMs_{0};
    std::atomic<bool> hasSomethingToUpdate_{false};
    std::thread check_;
};

}  // namespace QVNet
