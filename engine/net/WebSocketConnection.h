// One open WebSocket, client or server side, and the events it reports on its io thread.
#pragma once
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace engine::net {

class WebSocketConnection {
public:
    virtual ~WebSocketConnection() = default;
    /// Queues one text message. Safe from any thread; dropped once the socket is closing.
    virtual void Send(std::string text) = 0;
    /// Sends what is queued, then closes with a normal close frame. Safe from any thread.
    virtual void Close() = 0;
    /// Server side: ends a new connection's head start (its work runs before settled connections'), after
    /// what is already queued for it. Safe from any thread; no-op on the client side.
    virtual void Settle() {}
    /// Process-unique number of this connection.
    uint64_t Id() const { return id_; }
    /// Server side: the request target of the upgrade ("/path?query"); client side: the one asked for.
    const std::string& Target() const { return target_; }
    /// The peer's address, for logs.
    const std::string& RemoteAddress() const { return remote_; }
    /// Free slot for the layer above; touch it only in this connection's event handlers.
    std::shared_ptr<void> user;

protected:
    WebSocketConnection() : id_(NextId()) {}
    std::string target_;
    std::string remote_;

private:
    static uint64_t NextId() {
        static std::atomic<uint64_t> next{1};
        return next++;
    }
    uint64_t id_;
};

using WebSocketPtr = std::shared_ptr<WebSocketConnection>;

/// Handlers run on an io thread, one at a time per connection, in order: open, messages, close.
/// `onClose` runs exactly once, also when the connection never opened.
struct WebSocketEvents {
    std::function<void(const WebSocketPtr&)> onOpen;
    std::function<void(const WebSocketPtr&, std::string&& text)> onMessage;
    std::function<void(const WebSocketPtr&, const std::string& reason)> onClose;
};

struct WebSocketOptions {
    /// Largest message read, bytes; a longer one closes the connection (status 1009).
    size_t maxMessageBytes = 1u << 20;
    /// Largest amount of queued outgoing bytes before the connection is dropped as too slow.
    size_t maxQueuedBytes = 16u << 20;
    /// Server: messages a new connection reads ahead of the settled ones at most, when the layer above does
    /// not settle it earlier.
    int newConnectionMessages = 16;
    /// Real seconds for connect, TLS and upgrade together.
    double handshakeTimeoutSeconds = 10;
    /// Client, TLS: check the server's certificate and name (off only for tests of our own servers).
    bool verifyPeer = true;
    /// Client, TLS: extra trusted certificates (PEM text), on top of the system's.
    std::string extraCertificatesPem;
    /// Server, TLS: the certificate chain and private key (PEM text); both empty: plain WebSocket.
    std::string certificatePem;
    std::string privateKeyPem;
};

}  // namespace engine::net
