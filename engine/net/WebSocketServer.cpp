// Server side: accept, optional TLS handshake, read the upgrade request, filter it, accept the WebSocket.
#include "engine/net/WebSocketServer.h"

#include <fcntl.h>

#include <boost/beast/http.hpp>
#include <chrono>
#include <thread>

#include "engine/net/LogLimiter.h"
#include "engine/net/Url.h"
#include "engine/net/WebSocketSession.h"

namespace engine::net {

using namespace detail;
namespace http = beast::http;

// Takes each accepted TCP connection through an optional TLS handshake and one HTTP request, then
// either answers that request and closes, or upgrades to a WebSocket that Session runs from there
// on. The constructor fills Internals, Start opens the listening socket, and Accept re-arms itself
// after each connection, passing the socket through Admit into a ServerSession. Handlers keep
// Internals alive through shared pointers, while sessions hold it weakly and so must cope with it
// being gone. Its mutex guards the live map, the per-address counts and the stopping flag, which
// io threads and the caller of Stop share.
struct WebSocketServer::Internals {
    WebSocketEvents events;
    UpgradeFilter filter;
    std::vector<HttpGetRoute> getRoutes;
    WebSocketOptions options;
    std::shared_ptr<ssl::context> tls;
    std::unique_ptr<tcp::acceptor> acceptor;
    mutable std::mutex mutex;
    std::unordered_map<uint64_t, std::weak_ptr<WebSocketConnection>> live;
    bool stopping = false;
    int maxPerAddress = 0;
    std::unordered_map<std::string, int> perAddress;  // open connections by peer address
    std::shared_ptr<std::atomic<size_t>> totalQueued = std::make_shared<std::atomic<size_t>>(0);
    size_t maxTotalQueued = 0;
    LogLimiter refusals;
    // One single-threaded context per io thread; connections are dealt out in turn.
    std::vector<OrderedIoThread*> threads;
    size_t nextContext = 0;  // touched only by the accept handler
};

namespace {

// Fractions of a millisecond are cut off: 0.0015 seconds gives 1 ms, 10 seconds give 10000.
std::chrono::milliseconds Millis(double seconds) { return std::chrono::milliseconds(long(seconds * 1000)); }

// Covers a connection's life before the upgrade; Session takes over at Opened. HoldAddress and
// ServeFirstWhileNew belong before Start, because handlers may run on another thread from then on.
template <class Ws>
class ServerSession : private TlsContextHolder, public Session<Ws> {
public:
    // StreamArgs build the WebSocket stream: the socket alone for plain, the socket and the TLS
    // context for TLS. `server` is not moved, since the base initializer, this body and server_
    // all read it.
    template <class... StreamArgs>
    ServerSession(std::shared_ptr<WebSocketServer::Internals> server, std::shared_ptr<ssl::context> context, StreamArgs&&... args)
        : TlsContextHolder{std::move(context)},
          Session<Ws>(Wrap(server), server->options, std::forward<StreamArgs>(args)...),
          server_(server) {
        this->ShareOutboxBudget(server->totalQueued, server->maxTotalQueued);
    }
    // Gives the address back for a session destroyed without its close handler having run, such as
    // one whose queued handlers go away with their io context.
    ~ServerSession() override { ReleaseAddress(); }

    /// Counts this connection against its address (already counted by the accept) until it ends.
    void HoldAddress(std::string address) { address_ = std::move(address); }

    void Start() {
        beast::error_code ec;
        auto endpoint = beast::get_lowest_layer(this->Stream()).socket().remote_endpoint(ec);
        this->remote_ = ec ? "?" : endpoint.address().to_string() + ":" + std::to_string(endpoint.port());
        // One deadline spans the TLS handshake and the reading of the request; it is not restarted
        // between the two.
        beast::get_lowest_layer(this->Stream()).expires_after(Millis(this->options_.handshakeTimeoutSeconds));
        if constexpr (std::is_same_v<Ws, TlsStream>) {
            this->Stream().next_layer().async_handshake(ssl::stream_base::server, [self = Self()](beast::error_code ec2) {
                if (self->Failed(ec2, "TLS handshake")) return;
                self->ReadRequest();
            });
        } else {
            // Start is called from the accept handler, on the acceptor's strand; posting moves the
            // rest onto this connection's own strand.
            asio::post(this->Stream().get_executor(), [self = Self()] { self->ReadRequest(); });
        }
    }

private:
    // The server's events, plus bookkeeping of live connections.
    static WebSocketEvents Wrap(const std::shared_ptr<WebSocketServer::Internals>& server) {
        // A static function working on a copy, because it runs before the Session base exists.
        WebSocketEvents e = server->events;
        std::weak_ptr<WebSocketServer::Internals> weak = server;
        auto onClose = e.onClose;
        // The weak pointer keeps a session from prolonging the server's life. The cast holds
        // because Session::Finish passes the very session that owns these events.
        e.onClose = [weak, onClose](const WebSocketPtr& c, const std::string& reason) {
            // Has to come before the lock below: ReleaseAddress takes the same non-recursive
            // mutex.
            static_cast<ServerSession*>(c.get())->ReleaseAddress();
            if (auto s = weak.lock()) {
                std::lock_guard lock(s->mutex);
                // Erasing does nothing for a connection that ended before it was registered. The
                // lock is released before the user's handler runs, so that handler may call
                // ConnectionCount.
                s->live.erase(c->Id());
            }
            if (onClose) onClose(c, reason);
        };
        return e;
    }

    // Handlers capture this pointer, which keeps the session alive while an operation is pending.
    std::shared_ptr<ServerSession> Self() { return std::static_pointer_cast<ServerSession>(this->shared_from_this()); }

    // Returns true when the connection has been ended here, and the calling handler must then
    // return without starting another operation.
    bool Failed(const beast::error_code& ec, const char* what) {
        if (!ec) return false;
        this->Abort();
        this->Finish(Reason(what, ec));
        return true;
    }

    void ReadRequest() {
        parser_.emplace();
        parser_->header_limit(16 * 1024);
        // The request may carry no body; one that does fails to parse and ends the connection in
        // OnRequest.
        parser_->body_limit(0);
        // Reads from the layer below the WebSocket, TLS or TCP, since no WebSocket exists yet. The
        // parser and buffer are members because they must outlive this call.
        http::async_read(this->Stream().next_layer(), buffer_, *parser_,
                         [self = Self()](beast::error_code ec, size_t) { self->OnRequest(ec); });
    }

    void OnRequest(beast::error_code ec) {
        if (Failed(ec, "request")) return;
        auto request = parser_->release();
        this->target_ = std::string(request.target());
        bool upgrade = websocket::is_upgrade(request);
        HttpAnswer answer;
        if (auto s = server_.lock()) {
            // Routes see only plain GETs, and the first one that returns true wins; upgrades and
            // other methods go straight to the filter.
            if (!upgrade && request.method() == http::verb::get)
                for (const auto& route : s->getRoutes)
                    if (HttpAnswer routed; route && route(this->target_, routed)) {
                        // A larger body than a refusal's: the time to send it starts now.
                        beast::get_lowest_layer(this->Stream())
                            .expires_after(Millis(std::max(30.0, this->options_.handshakeTimeoutSeconds)));
                        return Refuse(std::move(routed), request.version());
                    }
            if (s->filter) answer = s->filter(HttpRequestHead{std::string(request.method_string()), this->target_, upgrade});
        }
        // Status 0 means "accept", which only an upgrade can use. A plain GET with no matching
        // route and no filter therefore gets 426, Upgrade Required.
        if (answer.status == 0 && !upgrade) answer.status = 426;
        if (answer.status != 0) {
            Refuse(std::move(answer), request.version());
            return;
        }
        {
            auto s = server_.lock();
            if (!s) return this->Finish("server stopped");
            std::lock_guard lock(s->mutex);
            if (s->stopping) return this->Finish("server stopped");
            // From here ConnectionCount includes the connection and Stop closes it. Registering
            // before the upgrade completes is harmless when it fails, as the wrapped onClose
            // removes the entry.
            s->live[this->Id()] = this->weak_from_this();
        }
        // The WebSocket stream's own timers take over; a TCP deadline left running would cut off
        // the open connection.
        beast::get_lowest_layer(this->Stream()).expires_never();
        auto timeouts = websocket::stream_base::timeout::suggested(beast::role_type::server);
        timeouts.handshake_timeout = Millis(this->options_.handshakeTimeoutSeconds);
        timeouts.idle_timeout = websocket::stream_base::none();  // Engine.IO pings watch the peer
        this->Stream().set_option(timeouts);
        this->Stream().set_option(websocket::stream_base::decorator(
            [](websocket::response_type& res) { res.set(http::field::server, "ragdoll-arena"); }));
        this->Stream().async_accept(request, [self = Self()](beast::error_code ec2) {
            if (self->Failed(ec2, "upgrade")) return;
            self->Opened();
        });
    }

    // Also sends successful route answers, not just refusals.
    void Refuse(HttpAnswer answer, unsigned version) {
        if (answer.sharedBody) {
            // Many answers of the same bytes at once share them.
            auto shared = std::move(answer.sharedBody);
            auto response = std::make_shared<http::response<http::span_body<const char>>>(
                http::int_to_status(unsigned(answer.status)), version);
            // The span only points into the shared string, so the string travels along to Send,
            // whose handler holds it until the write is over.
            response->body() = {shared->data(), shared->size()};
            return Send(response, answer.contentType, shared);
        }
        auto response =
            std::make_shared<http::response<http::string_body>>(http::int_to_status(unsigned(answer.status)), version);
        response->body() = std::move(answer.body);
        Send(response, answer.contentType, nullptr);
    }

    // Hides Session::Send inside this class; calls through WebSocketConnection still reach the
    // message queue.
    template <class Response>
    void Send(const std::shared_ptr<Response>& response, const std::string& contentType,
              std::shared_ptr<const std::string> keep) {
        response->set(http::field::server, "ragdoll-arena");
        response->set(http::field::content_type, contentType);
        // One request per connection: the response announces the close that follows the write.
        response->keep_alive(false);
        // Derives Content-Length from the body, so the body must be set by now.
        response->prepare_payload();
        // The write refers to the response without copying it; the captured pointer keeps it in
        // place.
        http::async_write(this->Stream().next_layer(), *response,
                          [self = Self(), response, keep = std::move(keep)](beast::error_code, size_t) {
                              // Runs after a failed write too, so the reason names the status
                              // chosen, not one the peer surely received: 200 gives "answered with
                              // HTTP 200", 426 "refused with HTTP 426".
                              self->Abort();
                              const unsigned status = response->result_int();
                              self->Finish((status < 300 ? "answered with HTTP " : "refused with HTTP ") +
                                           std::to_string(status));
                          });
    }

    // Takes effect once: clearing address_ turns the later call from the destructor into a no-op.
    void ReleaseAddress() {
        if (address_.empty()) return;
        if (auto s = server_.lock()) {
            std::lock_guard lock(s->mutex);
            auto it = s->perAddress.find(address_);
            // A count going from 2 to 1 stays; one going from 1 to 0 is erased, so the map holds
            // only addresses with open connections.
            if (it != s->perAddress.end() && --it->second <= 0) s->perAddress.erase(it);
        }
        address_.clear();
    }

    std::weak_ptr<WebSocketServer::Internals> server_;
    std::string address_;  // counted against the per-address limit until the end
    // Holds the HTTP request only; Session has a private buffer of the same name for WebSocket
    // messages.
    beast::flat_buffer buffer_;
    std::optional<http::request_parser<http::empty_body>> parser_;
};

// The peer's address, counted against its limit; "" when the connection was refused (and closed).
std::string Admit(WebSocketServer::Internals& server, tcp::socket& socket) {
    beast::error_code ec;
    auto endpoint = socket.remote_endpoint(ec);
    // Peers whose address cannot be read share the single count of "?".
    const std::string address = ec ? "?" : endpoint.address().to_string();
    {
        std::lock_guard lock(server.mutex);
        // Creates a count of 0 for a new address. A refusal leaves no such entry behind, because
        // it needs a positive limit already reached: with a limit of 2, the third connection is
        // refused.
        int& open = server.perAddress[address];
        if (server.maxPerAddress <= 0 || open < server.maxPerAddress) {
            ++open;
            return address;
        }
    }
    if (std::string note; server.refusals.Allow(note))
        spdlog::warn("WebSocket server: {} already has {} connections open; refused{}", address, server.maxPerAddress, note);
    socket.close(ec);
    return "";
}

void Accept(const std::shared_ptr<WebSocketServer::Internals>& server) {
    // Round robin: with two threads, connections go to 0, 1, 0, 1.
    OrderedIoThread& thread = *server->threads[server->nextContext++ % server->threads.size()];
    // New until settled: its work goes first on its thread.
    auto isNew = std::make_shared<std::atomic<bool>>(true);
    // Becomes the new socket's executor, so one connection's handlers never overlap. The accept
    // handler itself runs on the acceptor's strand.
    asio::any_io_executor executor = asio::make_strand(OrderedExecutor(thread, isNew));
    server->acceptor->async_accept(executor, [server, isNew](beast::error_code ec, tcp::socket socket) {
        {
            // The lock ends with this block, since Admit takes the same mutex.
            std::lock_guard lock(server->mutex);
            if (server->stopping) return;
        }
        if (ec) {
            if (std::string note; server->refusals.Allow(note))
                spdlog::warn("WebSocket server: accept failed: {}{}", ec.message(), note);
        } else if (auto address = Admit(*server, socket); !address.empty()) {
            // Sends small messages at once instead of letting TCP gather them; a failure here is
            // ignored.
            socket.set_option(tcp::no_delay(true), ec);
            if (server->tls) {
                auto s = std::make_shared<ServerSession<TlsStream>>(server, server->tls, std::move(socket), *server->tls);
                s->HoldAddress(address);
                s->ServeFirstWhileNew(isNew);
                s->Start();
            } else {
                auto s = std::make_shared<ServerSession<PlainStream>>(server, nullptr, std::move(socket));
                s->HoldAddress(address);
                s->ServeFirstWhileNew(isNew);
                s->Start();
            }
        }
        // Failed and refused accepts continue the loop as well; only stopping ends it.
        Accept(server);
    });
}

}  // namespace

WebSocketServer::WebSocketServer(WebSocketServerOptions options, WebSocketEvents events, UpgradeFilter filter)
    : options_(std::move(options)), internals_(std::make_shared<Internals>()) {
    // Filled before any io thread can see it, which is why handlers read these fields without the
    // lock.
    internals_->events = std::move(events);
    internals_->filter = std::move(filter);
    internals_->getRoutes = options_.getRoutes;
    internals_->options = options_.socket;
    internals_->maxPerAddress = options_.maxConnectionsPerAddress;
    internals_->maxTotalQueued = options_.maxTotalQueuedBytes;
}

WebSocketServer::~WebSocketServer() { Stop(); }

bool WebSocketServer::Start() {
    // A non-empty io_ marks a running server. The failure paths below leave it empty, so Start can
    // be tried again.
    if (!io_.empty()) return true;
    const auto& tlsOptions = options_.socket;
    // Either text alone switches TLS on, so a certificate without its key fails below instead of
    // quietly serving plain connections.
    if (!tlsOptions.certificatePem.empty() || !tlsOptions.privateKeyPem.empty()) {
        auto context = std::make_shared<ssl::context>(ssl::context::tls_server);
        beast::error_code ec;
        // Leaves TLS 1.2 and newer.
        context->set_options(ssl::context::default_workarounds | ssl::context::no_sslv2 | ssl::context::no_sslv3 |
                             ssl::context::no_tlsv1 | ssl::context::no_tlsv1_1);
        context->use_certificate_chain(asio::buffer(tlsOptions.certificatePem), ec);
        if (!ec) context->use_private_key(asio::buffer(tlsOptions.privateKeyPem), ssl::context::pem, ec);
        if (ec) {
            spdlog::error("WebSocket server: TLS certificate or key not usable: {}", ec.message());
            return false;
        }
        internals_->tls = context;
    }
    beast::error_code ec;
    auto address = asio::ip::make_address(options_.host, ec);
    if (ec) {
        spdlog::error("WebSocket server: bad listen address '{}'", options_.host);
        return false;
    }
    // A context per thread: no lock shared by all threads on every completion.
    internals_->threads.clear();
    for (int i = 0; i < std::max(1, options_.threads); ++i) {
        io_.push_back(std::make_unique<OrderedIoThread>());
        // Borrowed pointers: io_ owns the threads, and Accept uses these only while it does.
        internals_->threads.push_back(io_.back().get());
    }
    auto acceptor = std::make_unique<tcp::acceptor>(asio::make_strand(io_.front()->Context()));
    tcp::endpoint endpoint(address, options_.port);
    acceptor->open(endpoint.protocol(), ec);
    // Lets a restarted server bind while old connections on the port still linger. Each step runs
    // only if the one before succeeded, so ec keeps the first error.
    if (!ec) acceptor->set_option(asio::socket_base::reuse_address(true), ec);
    if (!ec) fcntl(acceptor->native_handle(), F_SETFD, FD_CLOEXEC);  // child processes must not hold the port
    if (!ec) acceptor->bind(endpoint, ec);
    if (!ec) acceptor->listen(asio::socket_base::max_listen_connections, ec);
    if (ec) {
        spdlog::error("WebSocket server: cannot listen on {}:{}: {}", options_.host, options_.port, ec.message());
        // The acceptor goes before the context it was made from.
        acceptor.reset();
        io_.clear();
        return false;
    }
    // Asks the socket, because a configured port of 0 lets the system choose.
    port_ = acceptor->local_endpoint().port();
    {
        std::lock_guard lock(internals_->mutex);
        // Allows a start after a Stop; left set, it would make the first accept handler return and
        // end the loop.
        internals_->stopping = false;
    }
    internals_->acceptor = std::move(acceptor);
    Accept(internals_);
    return true;
}

void WebSocketServer::Stop(double graceSeconds) {
    if (io_.empty()) return;
    std::vector<std::shared_ptr<WebSocketConnection>> open;
    {
        std::lock_guard lock(internals_->mutex);
        internals_->stopping = true;
        // Flag and snapshot share one lock; the strong references let Close be called after it is
        // released.
        for (auto& [id, weak] : internals_->live)
            if (auto c = weak.lock()) open.push_back(c);
    }
    // An acceptor must not be used from two threads at once, so it is closed on its own strand.
    asio::post(internals_->acceptor->get_executor(), [server = internals_] {
        beast::error_code ignored;
        server->acceptor->close(ignored);
    });
    for (auto& c : open) c->Close();
    // Dropped outside the lock, because a last reference runs the session's destructor, which
    // takes the mutex.
    open.clear();
    auto deadline = std::chrono::steady_clock::now() + Millis(graceSeconds);
    // The count falls as close handlers run on the io threads; a grace of 0 skips the wait.
    while (ConnectionCount() > 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    for (auto& thread : io_) thread->Stop();
    // No io thread runs now: close the listening socket while its context exists, then the context,
    // whose queued handlers release their connections.
    beast::error_code ignored;
    internals_->acceptor->close(ignored);
    internals_->acceptor.reset();
    // The mutex must not be held here: sessions destroyed along with their queued handlers lock it
    // to give back their address.
    io_.clear();
    internals_->threads.clear();
    {
        std::lock_guard lock(internals_->mutex);
        // Connections still open at the deadline may have left entries, which would keep
        // ConnectionCount above zero.
        internals_->live.clear();
    }
    port_ = 0;
}

// Counts from just before the upgrade is accepted; connections still in the TLS handshake or
// sending their request are not included.
size_t WebSocketServer::ConnectionCount() const {
    std::lock_guard lock(internals_->mutex);
    return internals_->live.size();
}

}  // namespace engine::net
