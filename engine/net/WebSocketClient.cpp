// Client side: resolve, connect, TLS handshake with name check, upgrade, then the shared session.
#include "engine/net/WebSocketClient.h"

#include <openssl/ssl.h>

#include "engine/net/Url.h"
#include "engine/net/WebSocketSession.h"

namespace engine::net {
namespace {

using namespace detail;

// Opens WebSocket connections as a chain of asynchronous steps. ConnectWebSocket parses the
// address, picks a TLS or plain ClientSession and starts it; the session then resolves, connects,
// does the TLS handshake if needed, upgrades and calls Opened. Each callback holds a shared_ptr to
// the session, which keeps it alive between steps, and first asks Stopped whether to go on. The
// steps run on the stream's strand, so they need no lock.
std::chrono::milliseconds Millis(double seconds) { return std::chrono::milliseconds(long(seconds * 1000)); }

// TlsContextHolder comes first among the bases because bases are destroyed in reverse order: the
// TLS context then outlives the stream that uses it. A plain session holds a null context.
template <class Ws>
class ClientSession : private TlsContextHolder, public Session<Ws> {
public:
    template <class... StreamArgs>
    ClientSession(std::shared_ptr<ssl::context> context, asio::io_context& io, Url url, WebSocketEvents events,
                  const WebSocketOptions& options, StreamArgs&&... args)
        : TlsContextHolder{std::move(context)},
          Session<Ws>(std::move(events), options, std::forward<StreamArgs>(args)...),
          resolver_(asio::make_strand(io)),
          url_(std::move(url)) {
        this->target_ = url_.path + (url_.query.empty() ? "" : "?" + url_.query);
        this->remote_ = url_.host + ":" + url_.port;
    }

    // Separate from the constructor because Self needs a shared_ptr that already owns the object.
    void Start() {
        asio::post(this->Stream().get_executor(), [self = Self()] {
            // One deadline for the TCP connect and the TLS handshake. It starts before the name
            // lookup, so a slow lookup leaves less time for them. OnTls lifts it.
            beast::get_lowest_layer(self->Stream()).expires_after(Millis(self->options_.handshakeTimeoutSeconds));
            self->resolver_.async_resolve(
                self->url_.host, self->url_.port, [self](beast::error_code ec, tcp::resolver::results_type found) {
                    // The resolver has a strand of its own, so the result is posted to the
                    // stream's strand before any session state is touched.
                    asio::post(self->Stream().get_executor(), [self, ec, found] { self->OnResolved(ec, found); });
                });
        });
    }

private:
    std::shared_ptr<ClientSession> Self() { return std::static_pointer_cast<ClientSession>(this->shared_from_this()); }

    // Ends the session and returns true when the caller must not go on. A requested close is
    // checked first, so that it is reported as "closed" and not as the error it may have caused in
    // the pending step.
    bool Stopped(const beast::error_code& ec, const char* what) {
        if (this->closeRequested_) {
            this->Finish("closed");
            return true;
        }
        if (ec) {
            this->Abort();
            this->Finish(Reason(what, ec));
            return true;
        }
        return false;
    }

    void OnResolved(beast::error_code ec, const tcp::resolver::results_type& found) {
        if (Stopped(ec, "resolve")) return;
        // Tries the resolved endpoints in turn until one accepts.
        beast::get_lowest_layer(this->Stream())
            .async_connect(found, [self = Self()](beast::error_code ec2, const tcp::endpoint&) { self->OnConnected(ec2); });
    }

    void OnConnected(beast::error_code ec) {
        if (Stopped(ec, "connect")) return;
        beast::error_code ignored;
        // Turns off Nagle's algorithm so small frames are not held back; a failure here costs only
        // latency and is ignored.
        beast::get_lowest_layer(this->Stream()).socket().set_option(tcp::no_delay(true), ignored);
        if constexpr (std::is_same_v<Ws, TlsStream>) {
            auto& tls = this->Stream().next_layer();
            // Sends the host name in the TLS greeting (SNI), which a server with several
            // certificates needs to choose one. It has to be set before the handshake.
            if (!SSL_set_tlsext_host_name(tls.native_handle(), url_.host.c_str())) {
                this->Abort();
                this->Finish("TLS: cannot set the server name");
                return;
            }
            // Chain verification alone would accept a valid certificate issued for another host;
            // this also compares the names.
            if (this->options_.verifyPeer) tls.set_verify_callback(ssl::host_name_verification(url_.host));
            tls.async_handshake(ssl::stream_base::client, [self = Self()](beast::error_code ec2) { self->OnTls(ec2); });
        } else {
            OnTls({});
        }
    }

    void OnTls(beast::error_code ec) {
        if (Stopped(ec, "TLS handshake")) return;
        // The WebSocket stream brings its own timeouts, set just below, and the TCP stream's timer
        // would interfere with them.
        beast::get_lowest_layer(this->Stream()).expires_never();
        auto timeouts = websocket::stream_base::timeout::suggested(beast::role_type::client);
        timeouts.handshake_timeout = Millis(this->options_.handshakeTimeoutSeconds);
        this->Stream().set_option(timeouts);
        this->Stream().set_option(websocket::stream_base::decorator(
            [](websocket::request_type& req) { req.set(beast::http::field::user_agent, "ragdoll-arena"); }));
        // The Host header carries the port only when it differs from the scheme's default:
        // "example.com" for wss on 443, "example.com:8443" otherwise.
        bool defaultPort = url_.port == (url_.Secure() ? "443" : "80");
        std::string host = url_.host + (defaultPort ? "" : ":" + url_.port);
        this->Stream().async_handshake(host, this->target_, [self = Self()](beast::error_code ec2) {
            if (self->Stopped(ec2, "upgrade")) return;
            self->Opened();
        });
    }

    tcp::resolver resolver_;
    Url url_;
};

// An inert connection for an unusable address, so that the caller gets an object rather than null.
class FailedConnection : public WebSocketConnection {
public:
    void Send(std::string) override {}
    void Close() override {}
};

}  // namespace

// Returns at once; the outcome arrives through the events. An http address parses but is rejected
// here.
WebSocketPtr ConnectWebSocket(asio::io_context& io, const std::string& text, const WebSocketOptions& options,
                              WebSocketEvents events) {
    auto url = ParseUrl(text);
    if (!url || (url->scheme != "ws" && url->scheme != "wss")) {
        auto failed = std::make_shared<FailedConnection>();
        std::string reason = "not a ws or wss address: " + MaskSecrets(text);
        // Posted rather than called directly, so onClose does not run before the caller has the
        // returned pointer.
        if (events.onClose) asio::post(io, [failed, reason, onClose = events.onClose] { onClose(failed, reason); });
        return failed;
    }
    if (url->Secure()) {
        auto context = std::make_shared<ssl::context>(ssl::context::tls_client);
        context->set_default_verify_paths();
        if (!options.extraCertificatesPem.empty()) {
            beast::error_code ec;
            context->add_certificate_authority(asio::buffer(options.extraCertificatesPem), ec);
            // Unusable extra certificates only cause a warning; the connection goes on with the
            // system's default ones.
            if (ec) spdlog::warn("WebSocket: extra certificates not usable: {}", ec.message());
        }
        context->set_verify_mode(options.verifyPeer ? ssl::verify_peer : ssl::verify_none);
        // The context is passed twice: as a shared_ptr for the session to own, and by reference
        // for building the stream.
        auto session = std::make_shared<ClientSession<TlsStream>>(context, io, *url, std::move(events), options,
                                                                  asio::make_strand(io), *context);
        session->Start();
        return session;
    }
    auto session =
        std::make_shared<ClientSession<PlainStream>>(nullptr, io, *url, std::move(events), options, asio::make_strand(io));
    session->Start();
    return session;
}

}  // namespace engine::net
