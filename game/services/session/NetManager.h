// The game's one client for its game server: the Socket.IO connection, the session the server opens in
// answer to "cs_init_session", and the important messages that wait (also in a file) for the next session.
#pragma once
#include <deque>
#include <memory>
#include <string>

#include "engine/net/SocketIoClient.h"
#include "protocol/Messages.h"

namespace QVNet {

/// What the game does with a message from its server: the session answers go to the account model, the
/// server's switches to LogConfig; other kinds change nothing.
void Receive(const SCMessage& message);

class NetManager {
public:
    /// The one client, made on first use.
    static NetManager& Instance();
    /// Closes the connection of the one client and forgets it.
    static void Destroy();

    /// Connects to `address` (http, https, ws or wss; TLS for the secure ones).
    void Start(const std::string& address);
    /// Sends a client message: at once when online (a "cs_init_session" whenever the socket is open),
    /// queued in memory and in the file when important, else dropped.
    void Send(const std::string& event, const CSMessage& message, bool isImportant);
    /// Sends `message` under its own event name.
    void Send(const CSMessage& message, bool isImportant) { Send(message.GetEvent(), message, isImportant); }
    /// The server answered "cs_init_session": the session starts and the queue goes out.
    void StartSession();
    /// Sends the queued messages in order while online; each leaves the file once it went out.
    void PushQueue();
    bool IsOnline() const;
    /// Closes the connection and starts again with the same address.
    void Restart();
    /// The server refused the token: a new "cs_init_session" goes out at once the first time, then after
    /// a growing delay while the refusals repeat.
    void OnInvalidToken();
    /// Runs the delayed re-sends and reconnects; called once per frame with the real time in seconds.
    void Update(double realSeconds);

    /// Sends a fresh "cs_init_session" (not important).
    static void SendInitSession();
    /// The queue file under the data folder ("" without a profile).
    static std::string QueueFilePath();
    /// Messages waiting in memory.
    size_t QueuedCount() const { return queueImportantMessage.size(); }
    engine::net::SocketIoClient* Socket() { return manager.get(); }
    bool isSessionStarted = false;

private:
    NetManager() = default;
    void AttachHandlers();
    void LoadEvents();
    /// Replaces the in-memory queue with the file's when the file holds one; false when unreadable.
    bool ReadFile();
    void WriteFile();
    double Backoff(int streak) const;

    std::deque<std::unique_ptr<CSMessage>> queueImportantMessage;
    std::unique_ptr<engine::net::SocketIoClient> manager;
    std::string uri;
    double now = 0;
    int invalidTokenStreak = 0;
    double resendAt = -1;
    int reconnectStreak = 0;
    double reconnectAt = -1;
    /// The server did not answer since the last connection; the failed attempts since then.
    bool offline = false;
    int offlineErrors = 0;
};

}  // namespace QVNet
