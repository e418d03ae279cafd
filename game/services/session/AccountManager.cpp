/*
 * Holds the player's account (device id, token, code, sequence number, names) in memory on top of
 * the saved values, and keeps it in step with the session server. Getters load a saved value when
 * it is first needed, and setters write through to storage. A local change enters at
 * UpdateToServer, which either sends a whole account snapshot under a new sequence number or notes
 * that an update is waiting. Server messages enter at Receive: a session answer may replace the
 * local account before the session starts, and an acknowledgement removes the change it names.
 */
#include "game/services/session/AccountManager.h"

#include "engine/core/Log.h"
#include "engine/net/MainThreadQueue.h"
#include "engine/platform/Device.h"
#include "engine/store/SaveGameStore.h"
#include "engine/store/SecurePrefs.h"
#include "game/services/session/DictExt.h"
#include "game/services/session/ExtAccountManager.h"
#include "game/services/session/LogManager.h"
#include "game/services/session/NetManager.h"
#include "game/services/session/SaveLoadHandler.h"

namespace QVNet {

namespace {
// Owning the single instance through a pointer lets Reset destroy it; the next Instance call then
// builds a new one that reads the saved values again.
std::unique_ptr<AccountManager>& Slot() {
    static std::unique_ptr<AccountManager> one;
    return one;
}
int64_t NowMs() {
    using namespace std::chrono;
    // A steady clock, so setting the system time cannot shorten or stretch the pause between
    // updates. The values are only good for differences.
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}
std::optional<std::string> Saved(const char* key) {
    // Keeps "never saved" (no value) apart from a saved empty string.
    if (!SaveLoadHandler::Exist(key)) return std::nullopt;
    return SaveLoadHandler::Load<std::string>(key);
}
}  // namespace

AccountManager& AccountManager::Instance() {
    auto& one = Slot();
    if (!one) one.reset(new AccountManager());
    return *one;
}

void AccountManager::Reset() { Slot().reset(); }

AccountManager::AccountManager() {
    // Set before the thread starts, because PendingCheck reads it there.
    prevUpdateMs_ = NowMs();
    // One pending-update check on its own thread; right after creation nothing is pending.
    check_ = std::thread([this] { PendingCheck(); });
}

AccountManager::~AccountManager() {
    // The thread uses this object's members, so it must finish before they go; destroying a
    // std::thread that is still joinable would also end the program.
    if (check_.joinable()) check_.join();
}

void AccountManager::PendingCheck() {
    // UPDATE_CAPPING is in seconds and the clock in milliseconds, hence the factor 1000. The
    // update itself is posted to the main thread's queue instead of being sent from this one.
    if (NowMs() - prevUpdateMs_ >= UPDATE_CAPPING * 1000 && hasSomethingToUpdate_)
        engine::net::MainThreadQueue::Post([] { Instance().SendUpdateToServer(""); });
}

std::string AccountManager::DeviceId() {
    if (!deviceId_) deviceId_ = Saved("key_device_id");
    return deviceId_.value_or("");
}
void AccountManager::SetDeviceId(const std::string& v) {
    deviceId_ = v;
    engine::SaveGameStore::SetString("key_device_id", v);
}
int AccountManager::Sequence() {
    // The value 1 doubles as "not loaded yet", so the store is asked only while the number is
    // still 1.
    if (sequence_ == 1 && engine::SaveGameStore::HasKey("key_sequence"))
        sequence_ = engine::SaveGameStore::GetInt("key_sequence", 1);
    return sequence_;
}
void AccountManager::SetSequence(int v) {
    sequence_ = v;
    engine::SaveGameStore::SetInt("key_sequence", v);
}
int AccountManager::Code() {
    // Here -1 means both "no code" and "not loaded yet"; OnInitSession sets it again when the
    // token is refused.
    if (code_ == -1 && engine::SaveGameStore::HasKey("key_code")) code_ = engine::SaveGameStore::GetInt("key_code", -1);
    return code_;
}
void AccountManager::SetCode(int v) {
    code_ = v;
    engine::SaveGameStore::SetInt("key_code", v);
}
std::string AccountManager::Token() {
    // The token is kept in SecurePrefs, apart from the other values. When there is none the result
    // is an empty string, which GetAccountData leaves out of the message.
    if (!token_ && engine::SecurePrefs::HasKey("key_token")) token_ = engine::SecurePrefs::GetString("key_token");
    return token_.value_or("");
}
void AccountManager::SetToken(const std::string& v) {
    token_ = v;
    engine::SecurePrefs::SetString("key_token", v);
}

std::optional<std::string> AccountManager::FbId() {
    if (!fbId_) fbId_ = Saved("key_fb_id");
    return fbId_;
}
void AccountManager::SetFbId(const std::string& v) {
    fbId_ = v;
    SaveLoadHandler::Save("key_fb_id", v);
}
std::optional<std::string> AccountManager::Name() {
    if (!name_) name_ = Saved("key_name");
    return name_;
}
void AccountManager::SetName(const std::string& v) {
    name_ = v;
    SaveLoadHandler::Save("key_name", v);
}
std::optional<std::string> AccountManager::FbImageUrl() {
    if (!fbImageUrl_) fbImageUrl_ = Saved("key_fb_image_url");
    return fbImageUrl_;
}
void AccountManager::SetFbImageUrl(const std::string& v) {
    fbImageUrl_ = v;
    SaveLoadHandler::Save("key_fb_image_url", v);
}

const std::map<int, std::string>& AccountManager::DictWhatChanged() {
    // The flag makes the load happen once: without it, a map emptied by acknowledgements would be
    // read from storage again on the next call.
    if (!whatChangedLoaded_ && whatChanged_.empty()) {
        whatChangedLoaded_ = true;
        whatChanged_ = DictExt::Load();
    }
    return whatChanged_;
}

std::string AccountManager::GetWhatChangedString() {
    std::string out;
    // Entries come in rising key order: 3 with "gold" and 4 with "level" give "{3:gold}{4:level}".
    for (const auto& [k, v] : DictWhatChanged()) out += "{" + std::to_string(k) + ":" + v + "}";
    return out;
}

AccountData AccountManager::GetAccountData() {
    ClientData c;
    c.gameId = kGameId;
    // An empty device id is sent as absent, not as an empty string.
    c.deviceId = DeviceId().empty() ? std::nullopt : std::optional<std::string>(DeviceId());
    c.fbId = FbId();
    c.name = Name();
    c.sequence = Sequence();
    c.language = "English";
    c.appVersion = engine::Device::AppVersion();
    MobileDeviceInfo device;
    device.os = "Linux";
    device.deviceName = "desktop";
    c.mobileDeviceInfo = device;
    c.extClientData = ExtAccountManager::Instance().GetExtClientData();
    AttributionData attribution;
    attribution.conversionData = Saved("key_appsflyer_convertion_data");
    attribution.appsflyerId = Saved("key_appsflyer_id");
    c.appsflyerData = attribution;
    ServerData s;
    s.code = Code();
    if (!Token().empty()) s.token = Token();
    s.extServerData = ExtAccountManager::Instance().GetExtServerData();
    AccountData a;
    a.clientData = c;
    a.serverData = s;
    return a;
}

void AccountManager::SetAccountData(const AccountData& account) {
    // While this is up, UpdateToServer and SendUpdateToServer return at once. Otherwise a change
    // reported while the server's data is taken over would be sent straight back under a higher
    // sequence number.
    isRecovering = true;
    if (account.serverData) {
        SetCode(account.serverData->code);
        // A missing token is stored as empty, so the old one does not survive next to the new
        // code.
        SetToken(account.serverData->token.value_or(""));
    }
    // Later updates count on from the server's number: after taking over 12, the next one is sent
    // as 13.
    if (account.clientData) SetSequence(account.clientData->sequence);
    if (account.clientData && account.clientData->extClientData) ExtAccountManager::Instance().SetAccountData(account);
    isRecovering = false;
}

void AccountManager::SendUpdateToServer(const std::string& what) {
    if (isRecovering) return;
    // Raised first, because one number marks the stored change, the message and the snapshot. From
    // 7 with "gold", the change is filed under 8, the message says "8:gold" and the account data
    // carries sequence 8.
    SetSequence(Sequence() + 1);
    // Must run before AddExt: the saved changes are loaded only into an empty map, so adding first
    // would keep them from being read.
    DictWhatChanged();
    DictExt::AddExt(whatChanged_, sequence_, what);
    CSUpdateAccount m;
    m.whatChanged = std::to_string(sequence_) + ":" + what;
    m.accountData = GetAccountData();
    NetManager::Instance().Send(m, false);
    // The pause for the next update is counted from here, and this snapshot also covers a change
    // that was waiting.
    prevUpdateMs_ = NowMs();
    hasSomethingToUpdate_ = false;
}

void AccountManager::UpdateToServer(const std::string& what, bool realTime) {
    if (isRecovering) return;
    if (!LogConfig::UpdateAccount) {
        spdlog::warn("Server Config Turn Off Update Account");
        return;
    }
    // A real-time change skips the pause; any other goes out only when UPDATE_CAPPING seconds have
    // passed since the last send.
    if (realTime || NowMs() - prevUpdateMs_ >= UPDATE_CAPPING * 1000) {
        SendUpdateToServer(what);
        return;
    }
    // Only the fact that something waits is kept, not `what`. Each update carries the whole
    // account, so the next one includes the new state.
    hasSomethingToUpdate_ = true;
    spdlog::warn("Wait 5s For Next Update");
}

void AccountManager::OnInitSession(const SCInitSession& answer) {
    spdlog::info("OnData");
    if (answer.type == SCInitSession::TYPE_INVALID_TOKEN) {
        // Code and token are wiped before NetManager hears of it, so whatever it does next no
        // longer finds the refused ones.
        SetCode(-1);
        SetToken("");
        NetManager::Instance().OnInvalidToken();
        return;
    }
    // Checked before the branches below, which read the client data's sequence.
    if (!answer.account || !answer.account->clientData) {
        spdlog::warn("session: the session answer has no account; the session does not start");
        return;
    }
    // For these two types the server's account replaces the local one whatever the sequence
    // numbers say, so the answer must bring the code and token.
    if (answer.type == SCInitSession::TYPE_CREATE_NEW || answer.type == SCInitSession::TYPE_NEED_UPDATE) {
        if (!answer.account->serverData) {
            spdlog::warn("session: the session answer has no server data; the session does not start");
            return;
        }
        SetAccountData(*answer.account);
    } else if (Sequence() < answer.account->clientData->sequence) {
        // For other types the higher number wins: local 5 against 8 takes the server's account,
        // while an equal or lower server number keeps the local one.
        SetAccountData(*answer.account);
    }
    DictWhatChanged();
    // The noted changes are dropped on either path once the answer is accepted, and only then does
    // the session start.
    DictExt::ClearExt(whatChanged_);
    NetManager::Instance().StartSession();
}

void AccountManager::OnUpdateAccountRsp(int sequence) {
    // Loads the saved changes first, so an acknowledgement that comes before anything else has
    // read them still finds its entry.
    DictWhatChanged();
    DictExt::RemoveExt(whatChanged_, sequence);
}

// Picks the handler by the message's actual type; a message of another type is ignored.
void Receive(const SCMessage& message) {
    if (auto* init = dynamic_cast<const SCInitSession*>(&message))
        AccountManager::Instance().OnInitSession(*init);
    else if (auto* ack = dynamic_cast<const SCUpdateAccountRsp*>(&message))
        AccountManager::Instance().OnUpdateAccountRsp(ack->sequence);
    else if (auto* config = dynamic_cast<const SCClientConfig*>(&message))
        LogConfig::Apply(*config);
}

}  // namespace QVNet
