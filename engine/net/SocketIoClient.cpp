// The client's state machine runs on its own io thread; its events are handed to the main thread.
#include "engine/net/SocketIoClient.h"

#include <spdlog/spdlog.h>

#include <atomic>
#include <boost/asio/post.hpp>
#include <boost/asio/steady_timer.hpp>
#include <chrono>
#include <cmath>
#include <random>
#include <thread>

#include "engine/net/EngineIoPacket.h"
#include "engine/net/IoThreads.h"
#include "engine/net/MainThreadQueue.h"
#include "engine/net/SocketIoPacket.h"
#include "engine/net/WebSocketClient.h"

namespace engine::net {

namespace asio = boost::asio;

// Main-thread state: the handlers and what the game has been told.
struct SocketIoClient::MainSide {
    bool alive = true;
    bool open = false;
    // Set at each "connect" and kept through a disconnect, which only clears `open`.
    std::string id;
    std::map<std::string, std::vector<Handler>> handlers;

    // Runs in a main-thread task queued by Tell. That task holds a shared pointer to this object,
    // so a handler may destroy the client while the loop is still running.
    void Dispatch(const std::string& event, const nlohmann::json& args) {
        if (!alive) return;
        auto it = handlers.find(event);
        if (it == handlers.end()) return;
        auto snapshot = it->second;  // a handler may add or remove handlers
        for (auto& h : snapshot) {
            // Checked again before each handler: the one before may have destroyed the client, and
            // the rest must then be skipped.
            if (!alive) return;
            h(args);
        }
    }
};

// Io-thread state: the socket, the timers and the reconnect bookkeeping.
struct SocketIoClient::IoSide : std::enable_shared_from_this<SocketIoClient::IoSide> {
    enum class State { Idle, Connecting, Open, Waiting };

    // Runs before anything is posted for this object, so the fields are set without a lock. An
    // address that does not parse leaves `base` empty, which Start reports as "connect_error".
    IoSide(asio::io_context& io, std::string address, SocketIoOptions opts, std::shared_ptr<MainSide> mainSide)
        : context(io), options(std::move(opts)), main(std::move(mainSide)), random(std::random_device{}()) {
        pingTimer.emplace(io);
        retryTimer.emplace(io);
        connectTimer.emplace(io);
        if (address.rfind("http://", 0) == 0) address.replace(0, 4, "ws");
        if (address.rfind("https://", 0) == 0) address.replace(0, 5, "wss");
        if (auto url = ParseUrl(address)) {
            base = url->scheme + "://" + url->host + ":" + url->port;
            // The address's path names the namespace, not the endpoint, which comes from the
            // options: "/chat/" becomes "/chat", and an empty path becomes "/".
            std::string nspPath = url->path;
            while (nspPath.size() > 1 && nspPath.back() == '/') nspPath.pop_back();
            nsp = nspPath.empty() ? "/" : nspPath;
            baseQuery = DecodeQuery(url->query);
        }
        logAddress = MaskSecrets(address);
    }

    // Everything below runs on the io thread (one thread, so no strands), except where marked.
    asio::io_context& context;
    SocketIoOptions options;  // the query is also set from the main thread, under queryMutex
    std::mutex queryMutex;
    std::shared_ptr<MainSide> main;
    std::string base, nsp = "/", logAddress;
    QueryParameters baseQuery;
    State state = State::Idle;
    WebSocketPtr socket;
    // Raised by both Start and Close. Socket, ping and connect-timeout callbacks compare it with
    // the value they captured, so those of an earlier connection leave the current one alone.
    uint64_t generation = 0;
    EngineIoHandshake handshake;
    // Reset before the context goes (see ~SocketIoClient).
    std::optional<asio::steady_timer> pingTimer, retryTimer, connectTimer;
    // Reconnect attempts begun since the last join, Disconnect or giving up; the back-off delay
    // grows with it.
    int attempts = 0;
    bool wasOpen = false;
    std::mt19937 random;
    /// No socket of this client is still closing (read by the destructor's short wait).
    std::atomic<bool> socketGone{true};

    template <class F>
    void OnIo(F&& f) {
        // The way in from the main thread. The shared pointer keeps this object alive until the
        // task has run, and the single io thread runs tasks in the order they were posted.
        asio::post(context, [self = shared_from_this(), f = std::forward<F>(f)]() mutable { f(*self); });
    }

    // Hands an event to the main thread; `before` updates the main-thread mirror first.
    void Tell(const std::string& event, nlohmann::json args, std::function<void(MainSide&)> before = {}) {
        // The weak pointer lets events still queued after the client is destroyed fall away
        // without running.
        MainThreadQueue::Post([weak = std::weak_ptr<MainSide>(main), event, args = std::move(args), before] {
            auto m = weak.lock();
            if (!m || !m->alive) return;
            if (before) before(*m);
            m->Dispatch(event, args);
        });
    }

    // Built anew for each connect, so parameters changed since the last one take effect. The
    // address's own parameters come first, then those of the options; a name in both is listed
    // twice.
    std::string Target() {
        QueryParameters q = baseQuery;
        {
            std::lock_guard lock(queryMutex);
            q.insert(q.end(), options.query.begin(), options.query.end());
        }
        q.emplace_back("EIO", "4");
        q.emplace_back("transport", "websocket");
        std::string path = options.path.empty() ? "/socket.io/" : options.path;
        if (path[0] != '/') path = "/" + path;
        return path + "?" + EncodeQuery(q);
    }

    void Start() {
        // A waiting client passes this check: an explicit Connect cancels the retry timer and
        // connects at once.
        if (state == State::Connecting || state == State::Open) return;
        if (base.empty()) {
            spdlog::error("Socket.IO: bad server address {}", logAddress);
            Tell("connect_error", nlohmann::json::array({"bad server address"}));
            return;
        }
        retryTimer->cancel();
        state = State::Connecting;
        uint64_t gen = ++generation;
        auto self = shared_from_this();
        WebSocketEvents events;
        events.onMessage = [self, gen](const WebSocketPtr&, std::string&& text) {
            if (gen == self->generation) self->OnFrame(text);
        };
        events.onClose = [self, gen](const WebSocketPtr&, const std::string& reason) {
            if (gen == self->generation) {
                // Dropped before Lost, because Close would otherwise mark this finished socket as
                // still closing and wait for a close callback that has already run.
                self->socket.reset();
                self->socketGone = true;
                self->Lost(reason);
            } else {
                // An older socket has finished closing. If a newer one exists by now, the flag
                // must stay false for its sake.
                self->socketGone = self->socket == nullptr;
            }
        };
        socketGone = false;
        socket = ConnectWebSocket(context, base + Target(), options.socket, std::move(events));
        // Covers the whole way to the joined namespace, not just the socket's opening: it is
        // cancelled only when the server answers the join, or by Close.
        connectTimer->expires_after(std::chrono::milliseconds(long(options.connectTimeoutSeconds * 1000)));
        connectTimer->async_wait([self, gen](const boost::system::error_code& ec) {
            // Cancelling gives an error code, but a wait that had already expired arrives without
            // one; the generation and state checks catch that case.
            if (ec || gen != self->generation || self->state != State::Connecting) return;
            self->Lost("connect timeout");
        });
    }

    void Send(const std::string& text) {
        if (socket) socket->Send(text);
    }

    void SendMessage(const SocketIoPacket& packet) { Send(EngineIoPacket{EngineIoType::Message, packet.Encode()}.Encode()); }

    void ArmPingWatch() {
        // Setting a new expiry cancels the previous wait, so each ping restarts the full period.
        // An interval of 25000 ms with a timeout of 20000 ms allows 45 seconds of silence.
        pingTimer->expires_after(std::chrono::milliseconds(handshake.pingInterval + handshake.pingTimeout));
        uint64_t gen = generation;
        pingTimer->async_wait([self = shared_from_this(), gen](const boost::system::error_code& ec) {
            if (ec || gen != self->generation) return;
            spdlog::warn("Socket.IO {}: no ping from the server in time", self->logAddress);
            self->Lost("ping timeout");
        });
    }

    // First layer of decoding: Engine.IO packets are handled here, and the content of a Message
    // goes on to OnMessage. A malformed packet is logged and skipped, and the connection stays up.
    void OnFrame(const std::string& text) {
        std::string error;
        auto packet = EngineIoPacket::Decode(text, &error);
        if (!packet) {
            spdlog::warn("Socket.IO {}: skipped a malformed packet ({})", logAddress, error);
            return;
        }
        switch (packet->type) {
            case EngineIoType::Open: {
                auto h = EngineIoHandshake::Decode(packet->data, &error);
                if (!h) {
                    spdlog::warn("Socket.IO {}: bad open packet ({}); closing", logAddress, error);
                    Lost("bad open packet");
                    return;
                }
                // Stored before the ping watch is armed, which reads its two durations.
                handshake = *h;
                ArmPingWatch();
                SocketIoPacket join;
                join.type = SocketIoType::Connect;
                join.nsp = nsp;
                if (options.auth.is_object()) join.data = options.auth;
                // The state stays Connecting after this: only the server's Connect answer, handled
                // in OnMessage, makes the client open.
                SendMessage(join);
                break;
            }
            case EngineIoType::Ping:
                ArmPingWatch();
                Send(EngineIoPacket{EngineIoType::Pong, packet->data}.Encode());
                break;
            case EngineIoType::Close:
                Lost("transport close");
                break;
            case EngineIoType::Message:
                OnMessage(packet->data);
                break;
            default:
                break;
        }
    }

    void OnMessage(const std::string& text) {
        std::string error;
        auto packet = SocketIoPacket::Decode(text, &error);
        if (!packet) {
            spdlog::warn("Socket.IO {}: skipped a malformed message ({})", logAddress, error);
            return;
        }
        // This client joins one namespace; packets for others are ignored, whatever their type.
        if (packet->nsp != nsp) return;
        switch (packet->type) {
            case SocketIoType::Connect: {
                std::string sid;
                if (packet->data.is_object() && packet->data.contains("sid") && packet->data["sid"].is_string())
                    sid = packet->data["sid"].get<std::string>();
                connectTimer->cancel();
                state = State::Open;
                // Read before the counter is cleared. After a drop, success on the second attempt
                // reports "reconnect" with 2; a first connection that needed retries reports only
                // "connect", since `wasOpen` is still false.
                int tookAttempts = attempts;
                bool reconnected = wasOpen && attempts > 0;
                attempts = 0;
                wasOpen = true;
                spdlog::info("Socket.IO {}: connected", logAddress);
                // The mirror is updated in the same task, just before the handlers, so IsOpen()
                // and Id() are already right inside a "connect" handler.
                Tell("connect", nlohmann::json::array(), [sid](MainSide& m) {
                    m.open = true;
                    m.id = sid;
                });
                if (reconnected) Tell("reconnect", nlohmann::json::array({tookAttempts}));
                break;
            }
            case SocketIoType::Event:
                Tell(packet->EventName(), packet->EventArgs());
                break;
            case SocketIoType::Disconnect:
                spdlog::info("Socket.IO {}: the server closed the session", logAddress);
                // No retry here: after the server ends the session, the client stays idle until
                // Connect is called again.
                Close("io server disconnect", false);
                break;
            case SocketIoType::ConnectError: {
                spdlog::warn("Socket.IO {}: the server refused the connection", logAddress);
                Tell("connect_error", nlohmann::json::array({packet->data}));
                Close("connect error", false);
                break;
            }
            default:
                break;
        }
    }

    // Ends the current socket; `retry` schedules a reconnect when the options allow it.
    void Close(const std::string& reason, bool retry) {
        // Read before the state changes: it decides whether the game hears "disconnect" or
        // "connect_error" below.
        bool wasOpenNow = state == State::Open;
        ++generation;  // late events of the old socket are ignored
        pingTimer->cancel();
        connectTimer->cancel();
        if (socket) {
            socketGone = false;  // until the old socket's close handler runs
            socket->Close();
            socket.reset();
        }
        state = State::Idle;
        if (wasOpenNow) {
            Tell("disconnect", nlohmann::json::array({reason}), [](MainSide& m) { m.open = false; });
        } else if (reason != "io client disconnect") {
            Tell("connect_error", nlohmann::json::array({reason}));
        }
        // Comes after the state is Idle and the loss has been told, so ScheduleRetry can set
        // Waiting and its own events follow in order.
        if (retry && options.reconnection) ScheduleRetry();
    }

    void Lost(const std::string& reason) {
        // In these states the loss was already handled; going on would schedule a second retry.
        if (state == State::Idle || state == State::Waiting) return;
        if (state == State::Open) spdlog::warn("Socket.IO {}: connection lost ({})", logAddress, reason);
        Close(reason, true);
    }

    void ScheduleRetry() {
        // A negative limit means no limit. With a limit of 2, two attempts run, and the failure of
        // the second ends here.
        if (options.reconnectionAttempts >= 0 && attempts >= options.reconnectionAttempts) {
            spdlog::warn("Socket.IO {}: gave up reconnecting after {} attempts", logAddress, attempts);
            Tell("reconnect_failed", nlohmann::json::array());
            attempts = 0;
            return;
        }
        // With the defaults the delays are 1, 2, 4, then 8 seconds before the limit. The exponent
        // stops at 30 so that endless retries cannot overflow the power.
        double delay = options.reconnectionDelaySeconds * std::pow(2.0, std::min(attempts, 30));
        if (options.randomizationFactor > 0) {
            std::uniform_real_distribution<double> spread(-options.randomizationFactor, options.randomizationFactor);
            delay *= 1 + spread(random);
        }
        // Clamped after the spread, so the maximum holds for the final delay: 8 seconds spread to
        // between 4 and 12 ends between 4 and 5. The inner max keeps the upper bound from falling
        // below the lower, which std::clamp requires.
        delay = std::clamp(delay, 0.0, std::max(options.reconnectionDelayMaxSeconds, 0.0));
        state = State::Waiting;
        retryTimer->expires_after(std::chrono::milliseconds(long(delay * 1000)));
        retryTimer->async_wait([self = shared_from_this()](const boost::system::error_code& ec) {
            // Connect or Disconnect may have moved the state on after this wait expired but before
            // it ran.
            if (ec || self->state != State::Waiting) return;
            ++self->attempts;
            self->Tell("reconnect_attempt", nlohmann::json::array({self->attempts}));
            self->Tell("reconnecting", nlohmann::json::array({self->attempts}));
            self->state = State::Idle;
            self->Start();
        });
    }

    void Disconnect() {
        retryTimer->cancel();
        attempts = 0;
        // The leave packet must be sent before Close, which lets go of the socket.
        if (state == State::Open) {
            SocketIoPacket leave;
            leave.type = SocketIoType::Disconnect;
            leave.nsp = nsp;
            SendMessage(leave);
        }
        if (state == State::Waiting) {
            state = State::Idle;
            return;
        }
        // While still connecting, this reason makes Close silent: giving up on purpose is not
        // reported as "connect_error".
        if (state != State::Idle) Close("io client disconnect", false);
    }
};

SocketIoClient::SocketIoClient(std::string url, SocketIoOptions options)
    // The io thread looks for the answer to what it just sent a little while before it sleeps.
    : main_(std::make_shared<MainSide>()), threads_(std::make_unique<IoThreads>(1, std::chrono::microseconds(1000))) {
    MainThreadQueue::AttachToWorld();
    io_ = std::make_shared<IoSide>(threads_->Context(), std::move(url), std::move(options), main_);
}

SocketIoClient::~SocketIoClient() {
    // Set first, so no handler runs from here on, not even for the disconnect that follows.
    main_->alive = false;
    // Posted, since the socket belongs to the io thread. The wait below lasts at most about 100 ×
    // 5 ms, half a second, and is skipped when no socket is left.
    io_->OnIo([](IoSide& io) { io.Disconnect(); });
    // A short wait lets the close frame go out before the io thread stops.
    for (int i = 0; i < 100 && !io_->socketGone; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    threads_->Stop();
    // No io thread runs now: drop the Asio objects while their context still exists, then the context,
    // whose queued handlers hold the last references to the io side.
    io_->pingTimer.reset();
    io_->retryTimer.reset();
    io_->connectTimer.reset();
    io_->socket.reset();
    threads_.reset();
    io_.reset();
}

void SocketIoClient::Connect() {
    io_->OnIo([](IoSide& io) { io.Start(); });
}

void SocketIoClient::Disconnect() {
    io_->OnIo([](IoSide& io) { io.Disconnect(); });
}

// The handler table has no lock: it belongs to the main thread, where Dispatch reads it.
void SocketIoClient::On(const std::string& event, Handler handler) { main_->handlers[event].push_back(std::move(handler)); }

// If called from one of the event's own handlers, the remaining ones still run this time, from
// Dispatch's snapshot.
void SocketIoClient::Off(const std::string& event) { main_->handlers.erase(event); }

void SocketIoClient::Emit(const std::string& event, const nlohmann::json& args) {
    if (!main_->open) {
        spdlog::warn("Socket.IO {}: not connected; dropped event '{}'", io_->logAddress, event);
        return;
    }
    // Encoded on the calling thread, so `args` need not outlive the call. In namespace "/", event
    // "move" with [1,2] becomes 42["move",1,2].
    auto text = EngineIoPacket{EngineIoType::Message, SocketIoPacket::MakeEvent(event, args, io_->nsp).Encode()}.Encode();
    io_->OnIo([text = std::move(text)](IoSide& io) {
        // `open` on the main thread can lag behind, so the state is checked again here; an event
        // that arrives after a drop is discarded silently.
        if (io.state == IoSide::State::Open) io.Send(text);
    });
}

bool SocketIoClient::IsOpen() const { return main_->open; }

std::string SocketIoClient::Id() const { return main_->id; }

void SocketIoClient::SetQueryParameter(const std::string& name, const std::string& value) {
    // Target reads the same list on the io thread while it builds a connect address.
    std::lock_guard lock(io_->queryMutex);
    auto& q = io_->options.query;
    std::erase_if(q, [&](const auto& p) { return p.first == name; });
    q.emplace_back(name, value);
}

void SocketIoClient::RemoveQueryParameter(const std::string& name) {
    std::lock_guard lock(io_->queryMutex);
    std::erase_if(io_->options.query, [&](const auto& p) { return p.first == name; });
}

// Written only while the io side is being built, so it is read here without a lock.
std::string SocketIoClient::LogAddress() const { return io_->logAddress; }

}  // namespace engine::net
