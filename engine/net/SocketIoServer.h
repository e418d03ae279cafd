// Socket.IO server (protocol 5 over Engine.IO 4, WebSocket transport) on the WebSocket server.
#pragma once
#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/net/Url.h"
#include "engine/net/WebSocketServer.h"

namespace engine::net {

struct SocketIoServerOptions {
    WebSocketServerOptions server;
    /// The endpoint path clients connect to.
    std::string path = "/socket.io/";
    /// Plain GET routes beside the endpoint: path -> the text/plain body, made on an io thread for each request.
    /// Another method on such a path is answered 405.
    std::map<std::string, std::function<std::string()>> textRoutes;
    /// Real milliseconds between pings, and how long a pong may take before the connection is dropped.
    int pingIntervalMs = 25000;
    int pingTimeoutMs = 20000;
    /// Real seconds a new connection has to join the namespace.
    double joinTimeoutSeconds = 45;
    /// false: every handler runs on the main thread, from MainThreadQueue::Drain. true: handlers run on
    /// the io threads (one connection's handlers one at a time, in order; different connections at once).
    bool handlersOnIoThreads = false;
    /// Frames a connection may send per real second on average, and at once after a quiet spell; a
    /// connection over it is closed. 0: no limit.
    double maxMessagesPerSecond = 0;
    double messageBurst = 0;
};

/// What the server knows of a connection when it joins.
struct SocketIoPeer {
    uint64_t id = 0;
    /// The socket id sent to the client.
    std::string socketId;
    /// The handshake's query parameters (without the protocol's own "EIO", "transport" and "t").
    QueryParameters query;
    /// The namespace connect's payload (null when none).
    nlohmann::json auth;
    std::string remoteAddress;
    /// The value of query parameter `name` ("" when absent).
    std::string Query(const std::string& name) const;
};

/// Serves the main namespace "/"; other namespaces are refused. Set the handlers before Start.
class SocketIoServer {
public:
    using ConnectHandler = std::function<void(const SocketIoPeer&)>;
    using DisconnectHandler = std::function<void(uint64_t id, const std::string& reason)>;
    using EventHandler = std::function<void(uint64_t id, const nlohmann::json& args)>;

    explicit SocketIoServer(SocketIoServerOptions options = {});
    ~SocketIoServer();
    SocketIoServer(const SocketIoServer&) = delete;
    SocketIoServer& operator=(const SocketIoServer&) = delete;

    void OnConnect(ConnectHandler handler);
    void OnDisconnect(DisconnectHandler handler);
    /// The handler of one event name (replacing an earlier one); args is the array of arguments.
    void On(const std::string& event, EventHandler handler);

    /// Listens; false (with a log line) when it cannot. After a Stop it listens on the same port again.
    bool Start();
    unsigned short Port() const;
    /// Closes every connection (without a namespace disconnect, so clients reconnect) and stops listening.
    void Stop();

    /// Sends `event` with `args` (an array of arguments, or one value) to one connection; false when it
    /// is not connected. Safe from any thread.
    bool Emit(uint64_t id, const std::string& event, const nlohmann::json& args = nlohmann::json::array());
    /// Sends the namespace disconnect to one connection and closes it. Safe from any thread.
    void Disconnect(uint64_t id);
    /// Closes one connection without the namespace disconnect, so that its client connects again (and
    /// starts over). Safe from any thread.
    void Drop(uint64_t id);
    /// Ends the head start a new connection has over the others on its network thread, once what is queued
    /// for it has gone (e.g. after its first answer). Safe from any thread.
    void Settle(uint64_t id);
    /// Connections that have joined the namespace.
    size_t ConnectionCount() const;

    struct Shared;

private:
    SocketIoServerOptions options_;
    std::shared_ptr<Shared> shared_;
    std::unique_ptr<WebSocketServer> server_;
    unsigned short lastPort_ = 0;
};

}  // namespace engine::net
