// WebSocket server on Boost.Beast: an acceptor, several io threads, optional TLS through OpenSSL.
#pragma once
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/net/ServeOrder.h"
#include "engine/net/WebSocketConnection.h"

namespace engine::net {

/// A request as the filter sees it: its method ("GET"), target (path and query) and whether it asks for the upgrade.
struct HttpRequestHead {
    std::string method;
    std::string target;
    bool isUpgrade = false;
};

/// The filter's answer: status 0 accepts the upgrade; any other status is sent with the body (and the
/// connection closed), a plain answer such as 200 included.
struct HttpAnswer {
    int status = 0;
    std::string body;
    std::string contentType = "application/json";
    /// When set, sent in place of `body` without a copy (bytes that many answers share).
    std::shared_ptr<const std::string> sharedBody = nullptr;
};

/// Answers a plain HTTP GET for `target` (path and query as sent): true with `answer` set (a status other than 0)
/// to send it, false to leave the request to the next route and then to the filter. Runs on an io thread, for any
/// number of requests at once.
using HttpGetRoute = std::function<bool(const std::string& target, HttpAnswer& answer)>;

struct WebSocketServerOptions {
    /// Address to listen on; "127.0.0.1" keeps it to this machine.
    std::string host = "127.0.0.1";
    /// 0: any free port (read it back with Port()).
    unsigned short port = 0;
    /// Io threads serving the connections; each serves its new connections' work first (ServeOrder.h).
    int threads = 2;
    /// Open connections from one address at a time; a connection over it is closed at once. 0: no limit.
    int maxConnectionsPerAddress = 0;
    /// The queued outgoing bytes of all connections together; over it, the connections that are behind
    /// with their reading are dropped as too slow. 0: no limit (each connection still has its own).
    size_t maxTotalQueuedBytes = 0;
    WebSocketOptions socket;
    /// Plain HTTP GETs (no upgrade) are offered to these in order, before the filter.
    std::vector<HttpGetRoute> getRoutes;
};

/// Answers a plain HTTP request or an upgrade before it is accepted. Runs on an io thread.
using UpgradeFilter = std::function<HttpAnswer(const HttpRequestHead& request)>;

class WebSocketServer {
public:
    WebSocketServer(WebSocketServerOptions options, WebSocketEvents events, UpgradeFilter filter = {});
    /// Stops (see Stop).
    ~WebSocketServer();
    WebSocketServer(const WebSocketServer&) = delete;
    WebSocketServer& operator=(const WebSocketServer&) = delete;

    /// Binds and starts accepting; false (and a log line) when the address cannot be had.
    bool Start();
    /// The bound port (0 before Start).
    unsigned short Port() const { return port_; }
    /// Stops accepting, closes every connection (waiting up to `graceSeconds` of real time for the
    /// close frames), then stops the io threads. No event runs after it returns. Not from an io thread.
    void Stop(double graceSeconds = 1.0);
    /// Connections open now.
    size_t ConnectionCount() const;
    /// The io threads' context while started (null otherwise), for timers of the layer above.
    boost::asio::io_context* IoContext() { return io_.empty() ? nullptr : &io_.front()->Context(); }

    struct Internals;

private:
    WebSocketServerOptions options_;
    std::shared_ptr<Internals> internals_;
    std::vector<std::unique_ptr<OrderedIoThread>> io_;
    unsigned short port_ = 0;
};

}  // namespace engine::net
