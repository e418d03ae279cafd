// The Beast stream behind a WebSocketConnection: write queue, read loop and close, for plain and TLS streams.
// Only the WebSocket client and server sources include this.
#pragma once
#include <spdlog/spdlog.h>

#include <boost/asio/dispatch.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/asio/strand.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/ssl.hpp>
#include <boost/beast/websocket.hpp>
#include <boost/beast/websocket/ssl.hpp>
#include <atomic>
#include <deque>

#include "engine/net/LogLimiter.h"
#include "engine/net/WebSocketConnection.h"

namespace engine::net::detail {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace websocket = beast::websocket;
namespace ssl = asio::ssl;
using tcp = asio::ip::tcp;

using PlainStream = websocket::stream<beast::tcp_stream>;
using TlsStream = websocket::stream<beast::ssl_stream<beast::tcp_stream>>;

/// The reason text for a failed operation.
inline std::string Reason(const char* what, const beast::error_code& ec) { return std::string(what) + ": " + ec.message(); }

/// Keeps a TLS context alive for as long as a stream made from it (a base, so it is built first and goes last).
struct TlsContextHolder {
    std::shared_ptr<ssl::context> tlsContext;
};

template <class Ws>
class Session : public WebSocketConnection, public std::enable_shared_from_this<Session<Ws>> {
public:
    template <class... StreamArgs>
    Session(WebSocketEvents events, const WebSocketOptions& options, StreamArgs&&... args)
        : options_(options), ws_(std::forward<StreamArgs>(args)...), events_(std::move(events)) {}

    void Send(std::string text) override {
        // Inline when already on this connection's strand (a handler answering its own connection).
        asio::dispatch(ws_.get_executor(),
                       [self = this->shared_from_this(), text = std::move(text)]() mutable { self->Enqueue(std::move(text)); });
    }

    void Close() override {
        asio::post(ws_.get_executor(), [self = this->shared_from_this()] { self->BeginClose(); });
    }

    Ws& Stream() { return ws_; }

    /// Server side: the flag that puts this connection's work first while it is new.
    void ServeFirstWhileNew(std::shared_ptr<std::atomic<bool>> isNew) { isNew_ = std::move(isNew); }

    void Settle() override {
        if (!isNew_) return;
        // After what is queued now has gone out (the answers that settled it go first, all of them).
        asio::post(ws_.get_executor(), [self = this->shared_from_this()] {
            self->settleWhenSent_ = true;
            self->SettleIfSent();
        });
    }

protected:
    /// Call once the upgrade is done (on the connection's strand).
    void Opened() {
        open_ = true;
        ws_.read_message_max(options_.maxMessageBytes);
        ws_.text(true);
        auto self = this->shared_from_this();
        if (events_.onOpen) events_.onOpen(self);
        ReadNext();
        WriteNext();
    }

    /// Reports the end once; later failures of the same connection are silent.
    void Finish(const std::string& reason) {
        if (finished_) return;
        finished_ = true;
        open_ = false;
        outbox_.clear();
        Queued(-int64_t(queuedBytes_));
        queuedBytes_ = 0;
        // Only the close handler is dropped here: Finish may run inside the message handler.
        auto onClose = std::move(events_.onClose);
        events_.onClose = nullptr;
        if (onClose) onClose(this->shared_from_this(), reason);
    }

    /// Closes the TCP socket at once (handshake failures, timeouts, stop).
    void Abort() {
        beast::error_code ignored;
        beast::get_lowest_layer(ws_).socket().shutdown(tcp::socket::shutdown_both, ignored);
        beast::get_lowest_layer(ws_).close();
    }

    /// Server side: every connection's queued bytes together, and the most they may reach (0: no limit).
    void ShareOutboxBudget(std::shared_ptr<std::atomic<size_t>> total, size_t limit) {
        totalQueued_ = std::move(total);
        maxTotalQueued_ = limit;
    }

    bool closeRequested_ = false;
    WebSocketOptions options_;

private:
    void SettleIfSent() {
        if (settleWhenSent_ && outbox_.empty() && !writing_) isNew_->store(false, std::memory_order_relaxed);
    }

    void Queued(int64_t change) {
        if (totalQueued_ && change) totalQueued_->fetch_add(size_t(change));
    }

    void Enqueue(std::string text) {
        if (finished_ || closeRequested_) return;
        const bool behind = !outbox_.empty();
        queuedBytes_ += text.size();
        Queued(int64_t(text.size()));
        outbox_.push_back(std::move(text));
        // Over the budget of all connections, the ones that are behind with their reading go first.
        const bool overShared = behind && maxTotalQueued_ && totalQueued_ && totalQueued_->load() > maxTotalQueued_;
        if (queuedBytes_ > options_.maxQueuedBytes || overShared) {
            static LogLimiter limiter;
            if (std::string note; limiter.Allow(note))
                spdlog::warn("WebSocket {}: peer reads too slowly ({} bytes waiting{}); closing{}", RemoteAddress(), queuedBytes_,
                             overShared ? ", all connections over their budget" : "", note);
            Abort();
            Finish("peer too slow");
            return;
        }
        WriteNext();
    }

    void WriteNext() {
        if (!open_ || writing_ || finished_) return;
        if (outbox_.empty()) {
            if (isNew_) SettleIfSent();
            if (closeRequested_ && !closing_) StartCloseFrame();
            return;
        }
        writing_ = true;
        ws_.async_write(asio::buffer(outbox_.front()), [self = this->shared_from_this()](beast::error_code ec, size_t) {
            self->writing_ = false;
            if (self->finished_) return;  // the outbox is gone already
            if (ec) {
                self->Finish(Reason("write", ec));
                self->Abort();
                return;
            }
            self->queuedBytes_ -= self->outbox_.front().size();
            self->Queued(-int64_t(self->outbox_.front().size()));
            self->outbox_.pop_front();
            self->WriteNext();
        });
    }

    void BeginClose() {
        if (finished_ || closeRequested_) return;
        closeRequested_ = true;
        if (!open_) {
            Abort();  // still connecting: the pending operation fails and reports the end
            return;
        }
        WriteNext();
    }

    void StartCloseFrame() {
        closing_ = true;
        ws_.async_close(websocket::close_code::normal, [self = this->shared_from_this()](beast::error_code) {
            // The read loop sees the peer's answer and reports the end; make sure it ends.
            self->Abort();
        });
    }

    void ReadNext() {
        ws_.async_read(buffer_, [self = this->shared_from_this()](beast::error_code ec, size_t) { self->OnRead(ec); });
    }

    void OnRead(beast::error_code ec) {
        if (ec) {
            if (ec == websocket::error::message_too_big)
                spdlog::warn("WebSocket {}: message larger than {} bytes; closing", RemoteAddress(), options_.maxMessageBytes);
            if (ec == websocket::error::closed) {
                Finish("closed");
            } else {
                Finish(Reason("read", ec));
            }
            Abort();
            return;
        }
        std::string text = beast::buffers_to_string(buffer_.data());
        buffer_.consume(buffer_.size());
        if (isNew_ && ++messagesRead_ >= options_.newConnectionMessages) isNew_->store(false, std::memory_order_relaxed);
        if (events_.onMessage) events_.onMessage(this->shared_from_this(), std::move(text));
        if (!finished_) ReadNext();
    }

    Ws ws_;
    WebSocketEvents events_;
    beast::flat_buffer buffer_;
    std::deque<std::string> outbox_;
    size_t queuedBytes_ = 0;
    std::shared_ptr<std::atomic<size_t>> totalQueued_;
    size_t maxTotalQueued_ = 0;
    std::shared_ptr<std::atomic<bool>> isNew_;
    int messagesRead_ = 0;
    bool settleWhenSent_ = false;
    bool open_ = false;
    bool writing_ = false;
    bool closing_ = false;
    bool finished_ = false;
};

}  // namespace engine::net::detail
