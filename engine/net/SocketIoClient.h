// Socket.IO client (protocol 5 over Engine.IO 4, WebSocket transport) with reconnect and back-off.
#pragma once
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/net/IoThreads.h"
#include "engine/net/Url.h"
#include "engine/net/WebSocketConnection.h"

namespace engine::net {

struct SocketIoOptions {
    /// Extra query parameters of the handshake (read again at each connect).
    QueryParameters query;
    /// The server's endpoint path.
    std::string path = "/socket.io/";
    /// Sent with the namespace connect when it is an object.
    nlohmann::json auth;
    bool reconnection = true;
    /// Attempts after a drop before "reconnect_failed" (-1: no limit).
    int reconnectionAttempts = -1;
    /// First delay before a reconnect attempt, real seconds; it doubles per attempt up to the maximum.
    double reconnectionDelaySeconds = 1.0;
    double reconnectionDelayMaxSeconds = 5.0;
    /// Each delay is spread by up to this fraction either way.
    double randomizationFactor = 0.5;
    /// Real seconds from the start of a connect to the namespace being joined.
    double connectTimeoutSeconds = 20;
    WebSocketOptions socket;
};

/// One connection to a Socket.IO server and one namespace on it (from the address's path; "/" by default).
/// Every handler runs on the main thread, from MainThreadQueue::Drain, never after the client is destroyed.
/// Reserved events: "connect", "disconnect" (reason), "connect_error" (error), "error" (error),
/// "reconnect_attempt" and "reconnecting" (attempt number), "reconnect" (attempts it took), "reconnect_failed".
class SocketIoClient {
public:
    /// An event's arguments, as a JSON array.
    using Handler = std::function<void(const nlohmann::json& args)>;

    /// `url`: http, https, ws or wss address of the server. Does not connect yet.
    SocketIoClient(std::string url, SocketIoOptions options = {});
    /// Disconnects (sending the namespace disconnect when open) and stops the io thread.
    ~SocketIoClient();
    SocketIoClient(const SocketIoClient&) = delete;
    SocketIoClient& operator=(const SocketIoClient&) = delete;

    /// Starts connecting (no-op while connecting or open).
    void Connect();
    /// Leaves the namespace and closes; no reconnect follows.
    void Disconnect();
    /// Adds a handler for `event`.
    void On(const std::string& event, Handler handler);
    /// Removes every handler of `event`.
    void Off(const std::string& event);
    /// Sends `event` with `args` (an array of arguments, or one value as the only argument).
    /// Dropped, with a log line, while not connected.
    void Emit(const std::string& event, const nlohmann::json& args = nlohmann::json::array());

    /// True between the "connect" and the "disconnect" the main thread has been handed.
    bool IsOpen() const;
    /// The socket id the server gave at the last connect (empty before).
    std::string Id() const;
    /// Sets (replacing) or removes a query parameter for the next connects.
    void SetQueryParameter(const std::string& name, const std::string& value);
    void RemoveQueryParameter(const std::string& name);
    /// The address, secrets masked.
    std::string LogAddress() const;

    struct MainSide;
    struct IoSide;

private:
    std::shared_ptr<MainSide> main_;
    std::unique_ptr<IoThreads> threads_;
    std::shared_ptr<IoSide> io_;
};

}  // namespace engine::net
