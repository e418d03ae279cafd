/*
 * Holds the Socket.IO connection to the game server and decides whether a client message goes out,
 * waits or is dropped. Start builds the client, attaches the handlers and connects; the connect
 * handler sends the session request, and StartSession then marks the session as running and drains
 * the queue. Important messages sent before that are held in memory and mirrored to a file, which
 * outlives the process. Update supplies the clock and fires the delayed re-sends and reconnects,
 * so those wait until it is called.
 */
#include <spdlog/spdlog.h>
#include "game/services/session/NetManager.h"

#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/Format.h"
#include "engine/core/World.h"
#include "engine/platform/Device.h"
#include "game/services/session/AccountManager.h"

namespace QVNet {

namespace {
std::unique_ptr<NetManager>& Slot() {
    static std::unique_ptr<NetManager> one;
    return one;
}

/// One line per message of the session (the log's own time stamp dates it).
void Traffic(const char* direction, const std::string& type, const nlohmann::json& body) {
    spdlog::info("session: {} {} {}", direction, type, MaskSecrets(body).dump());
}

std::string TimezoneHours() {
    std::time_t t = std::time(nullptr);
    std::tm local{};
    localtime_r(&t, &local);
    // tm_gmtoff is in seconds and the division drops the part hour: an offset of +5:30 is 19800
    // seconds and gives "5", and -3:30 gives "-3".
    return std::to_string(long(local.tm_gmtoff / 3600));
}
}  // namespace

NetManager& NetManager::Instance() {
    auto& one = Slot();
    // The constructor is private, so std::make_unique could not call it.
    if (!one) one.reset(new NetManager());
    return *one;
}

void NetManager::Destroy() { Slot().reset(); }

// With an empty path the queue lives in memory alone: ReadFile reports success without touching it
// and WriteFile does nothing.
std::string NetManager::QueueFilePath() {
    auto* w = engine::World::Current();
    if (!w || w->Config().dataDir.empty()) return "";
    return w->Config().dataDir + "/ImportantMessage";
}

void NetManager::Start(const std::string& address) {
    uri = address;
    isSessionStarted = false;
    engine::net::SocketIoOptions options;
    options.query = {{"version", engine::Device::AppVersion()},
                     {"platform", "android"},
                     {"timezone", TimezoneHours()},
                     {"language", "English"},
                     {"code", std::to_string(AccountManager::Instance().Code())}};
    manager.reset();
    manager = std::make_unique<engine::net::SocketIoClient>(address, options);
    // Handlers are attached before Connect so that no early event is missed.
    AttachHandlers();
    LoadEvents();
    manager->Connect();
    auto& account = AccountManager::Instance();
    if (account.DeviceId().empty()) {
        // No advertising identifier on this platform.
        account.SetDeviceId("UnSupported");
        // The connect handler skips the session request while the device id is empty. If the
        // socket opened before the id was set, the request is made here; if it opens later, the
        // handler finds the id and sends it.
        if (manager->IsOpen()) SendInitSession();
    }
}

void NetManager::AttachHandlers() {
    // A plain pointer to the client that manager owns; it must not be used after manager is reset.
    auto* socket = manager.get();
    socket->On("connect", [this, socket](const nlohmann::json&) {
        if (offline) {
            spdlog::info("session: back online after {} failed connection attempts", offlineErrors);
            offline = false;
            offlineErrors = 0;
        } else {
            spdlog::info("session: connected");
        }
        socket->RemoveQueryParameter("session");
        socket->SetQueryParameter("session", socket->Id());
        // The account code is read again because it may have changed since Start built the
        // options.
        socket->SetQueryParameter("code", std::to_string(AccountManager::Instance().Code()));
        if (!AccountManager::Instance().DeviceId().empty()) SendInitSession();
    });
    socket->On("disconnect", [this](const nlohmann::json& args) {
        spdlog::info("session: disconnected");
        isSessionStarted = false;
        // The client does not come back by itself after the server closed the session: try again later.
        if (!args.empty() && args[0] == "io server disconnect") {
            // The streak is used before it grows, so closes in a row wait 1, 2, 4, 8, 16 and then
            // 30 seconds. StartSession sets it back to 0.
            reconnectAt = now + Backoff(reconnectStreak++);
            spdlog::info("session: reconnecting in {:.1f} s", reconnectAt - now);
        }
    });
    // Offline, the client retries every few seconds: the log says so once, and counts the attempts when it ends.
    auto failed = [this](const nlohmann::json&) {
        ++offlineErrors;
        if (offline) return;
        offline = true;
        spdlog::warn("session: offline, the game server at {} does not answer; the game plays on and retries", uri);
    };
    socket->On("connect_error", failed);
    socket->On("error", failed);
    socket->On("reconnect", [](const nlohmann::json&) { spdlog::debug("session: reconnected"); });
    socket->On("reconnecting", [this](const nlohmann::json&) {
        spdlog::debug("session: reconnecting");
        isSessionStarted = false;
    });
    socket->On("reconnect_attempt", [](const nlohmann::json&) { spdlog::debug("session: reconnect attempt"); });
    socket->On("reconnect_failed", [](const nlohmann::json&) { spdlog::debug("session: reconnecting failed"); });
}

void NetManager::LoadEvents() {
    for (auto& kind : SCMessage::AllKinds()) {
        const std::string event = kind->GetEvent();
        // The event name is captured by value because the handler runs long after this loop has
        // ended.
        manager->On(event, [event](const nlohmann::json& args) {
            for (auto& fresh : SCMessage::AllKinds()) {
                if (fresh->GetEvent() != event) continue;
                // The body is the first argument. One that is absent or fails to decode stops here
                // and does not reach Receive.
                if (args.empty() || !fresh->DecodeFrom(args[0])) {
                    spdlog::warn("session: {} with a malformed body ignored", event);
                    return;
                }
                Traffic("received", fresh->TypeName(), args[0]);
                Receive(*fresh);
                return;
            }
        });
    }
}

// An open socket is not enough: the session must also have been started by StartSession.
bool NetManager::IsOnline() const { return isSessionStarted && manager && manager->IsOpen(); }

void NetManager::SendInitSession() {
    CSInitSession m;
    auto& account = AccountManager::Instance();
    m.whatChanged = account.GetWhatChangedString();
    m.accountData = account.GetAccountData();
    // Sent as not important, so it is never queued. If the socket is closed it is lost, and the
    // connect handler makes a new one.
    Instance().Send(m, false);
}

void NetManager::Send(const std::string& event, const CSMessage& message, bool isImportant) {
    const nlohmann::json body = message.Encode();
    Traffic("sent", message.TypeName(), body);
    // The session request has to pass both checks below, since IsOnline stays false until the
    // server has answered it.
    const bool init = event == CoreEvents::CS_INIT_SESSION;
    if (!IsOnline() && !isImportant && !init) {
        spdlog::info("session: not online; {} is not sent", message.TypeName());
        return;
    }
    if (!IsOnline() && !init) {
        // WriteFile replaces the whole file, so messages left there by an earlier run are loaded
        // first. If they cannot be read, the new message is given up and the file stays as it is.
        if (queueImportantMessage.empty() && !ReadFile()) {
            spdlog::error("session: the queue file {} cannot be read; {} is not kept", QueueFilePath(), message.TypeName());
            return;
        }
        // The caller keeps its message, so the queue needs its own copy.
        queueImportantMessage.push_back(message.Clone());
        WriteFile();
        return;
    }
    if (manager && manager->IsOpen()) manager->Emit(event, body);
}

void NetManager::StartSession() {
    // Must come before PushQueue, whose loop runs only while IsOnline is true. The resets below
    // cancel a pending re-send and make the next refusal or server close start again from the
    // shortest delay.
    isSessionStarted = true;
    invalidTokenStreak = 0;
    resendAt = -1;
    reconnectStreak = 0;
    PushQueue();
}

void NetManager::PushQueue() {
    // Messages in the file replace those in memory; without a file the memory queue is used as it
    // stands.
    if (!ReadFile()) return;
    // A message leaves the queue (and the file) only once it went out on an open socket.
    while (!queueImportantMessage.empty() && IsOnline()) {
        auto& front = *queueImportantMessage.front();
        const nlohmann::json body = front.Encode();
        Traffic("sent", front.TypeName(), body);
        manager->Emit(front.GetEvent(), body);
        // Destroys the message that front refers to, so front must not be used after this. With
        // three messages queued, the file is rewritten with two, then one, then an empty array.
        queueImportantMessage.pop_front();
        WriteFile();
    }
}

void NetManager::Restart() {
    const std::string address = uri;
    manager.reset();
    Start(address);
}

// Doubles from 1 second up to a cap of 30: streak 0 gives 1, streak 3 gives 8, and streak 5
// reaches 32 and is cut to 30.
double NetManager::Backoff(int streak) const {
    double d = 1;
    for (int i = 0; i < streak && d < 30; ++i) d *= 2;
    return std::min(d, 30.0);
}

void NetManager::OnInvalidToken() {
    if (invalidTokenStreak++ == 0) {
        SendInitSession();
        return;
    }
    // The streak already counts this refusal, so the second one gives Backoff(0), 1 second, and
    // the third gives Backoff(1), 2 seconds.
    resendAt = now + Backoff(invalidTokenStreak - 2);
    spdlog::warn("session: the server refused the account again; asking again in {:.0f} s", resendAt - now);
}

void NetManager::Update(double realSeconds) {
    // Set first because the deadlines here and in the handlers are measured from it. A deadline of
    // -1 means that nothing is pending.
    now = realSeconds;
    if (resendAt >= 0 && now >= resendAt) {
        // Cleared before acting, so it fires once and a deadline set during the call is not wiped.
        resendAt = -1;
        if (manager && manager->IsOpen()) SendInitSession();
    }
    if (reconnectAt >= 0 && now >= reconnectAt) {
        reconnectAt = -1;
        if (manager && !manager->IsOpen()) manager->Connect();
    }
}

bool NetManager::ReadFile() {
    const std::string path = QueueFilePath();
    std::error_code ec;
    if (path.empty() || !std::filesystem::exists(path, ec) || std::filesystem::file_size(path, ec) == 0 || ec) return true;
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    // The false argument turns parse exceptions off; bad text gives a discarded value, which is
    // tested below.
    auto doc = nlohmann::json::parse(text.str(), nullptr, false);
    if (!in || doc.is_discarded() || !doc.is_array()) {
        spdlog::error("Error read file {}: not a queue of messages", path);
        return false;
    }
    std::deque<std::unique_ptr<CSMessage>> read;
    for (size_t i = 0; i < doc.size(); ++i) {
        const auto& entry = doc[i];
        const std::string kind =
            entry.is_object() && entry.value("event", nlohmann::json()).is_string() ? entry["event"].get<std::string>() : "";
        auto m = CSMessage::Make(kind);
        if (!m || !entry.contains("message") || !m->DecodeFrom(entry["message"])) {
            spdlog::warn("{}: entry {} is not one of the game's messages; skipped", path, i);
            // A skipped entry does not enter the queue, so the next WriteFile leaves it out of the
            // file too.
            continue;
        }
        read.push_back(std::move(m));
    }
    queueImportantMessage = std::move(read);
    return true;
}

void NetManager::WriteFile() {
    const std::string path = QueueFilePath();
    if (path.empty()) return;
    nlohmann::json doc = nlohmann::json::array();
    // Each entry has the form {"event": name, "message": body}, the two keys ReadFile looks for.
    for (const auto& m : queueImportantMessage) doc.push_back({{"event", m->GetEvent()}, {"message", m->Encode()}});
    // Written aside and moved over the old file, so that a kill mid-write leaves the previous queue whole.
    const std::string tmp = path + ".tmp";
    {
        // The enclosing braces close the stream before the rename, so buffered text is written out
        // before the file is moved.
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        out << doc.dump();
        if (!out) {
            spdlog::error("Exception caught in process: cannot write {}", tmp);
            return;
        }
    }
    std::error_code ec;
    std::filesystem::rename(tmp, path, ec);
    // A failed rename is only logged; the messages stay queued in memory and the next WriteFile
    // tries again.
    if (ec) spdlog::error("Exception caught in process: {}: {}", path, ec.message());
}

}  // namespace QVNet
