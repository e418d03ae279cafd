// Handshake, namespace join, pings and event dispatch of the Socket.IO server.
#include "engine/net/SocketIoServer.h"

#include <spdlog/spdlog.h>

#include <boost/asio/steady_timer.hpp>
#include <chrono>
#include <random>
#include <shared_mutex>

#include "engine/net/EngineIoPacket.h"
#include "engine/net/LogLimiter.h"
#include "engine/net/MainThreadQueue.h"
#include "engine/net/SocketIoPacket.h"

namespace engine::net {
namespace {

// Speaks Socket.IO to the peers of a WebSocketServer. Filter vets the HTTP request, Opened creates
// the Peer and sends the Engine.IO handshake, Message takes a text frame through budget, frame and
// packet decoding to a handler, and Closed removes the Peer and reports the disconnect. A timer
// runs Tick for pings and deadlines. They share one Shared object, whose mutex guards the peer
// table; the public calls look a connection up there by id and act on it after unlocking. Handlers
// are stored and read without that lock, so they must be set before Start.
int64_t NowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Wraps twice: the Socket.IO text becomes the payload of an Engine.IO message, so a Connect answer
// starts with "40", 4 for the message and 0 for Connect.
std::string MessageFrame(const SocketIoPacket& p) { return EngineIoPacket{EngineIoType::Message, p.Encode()}.Encode(); }

// One connection's state; lives in the connection's `user` slot and in the server's table.
struct Peer {
    SocketIoPeer info;
    // Weak because the connection already owns the Peer through its `user` slot; a strong pointer
    // back would keep both alive for good.
    std::weak_ptr<WebSocketConnection> connection;
    std::string engineSid;
    // Atomic because the connection's io thread sets it while Tick, Emit and ConnectionCount read
    // it from other threads.
    std::atomic<bool> joined{false};
    int64_t openedAtMs = 0;
    std::atomic<int64_t> lastPingMs{0};
    std::atomic<int64_t> pingSentMs{0};  // 0: no pong awaited
    // Frame budget (touched only on the connection's own io thread).
    double tokens = -1;  // -1: not started
    // Time of the last refill; not read while `tokens` is still negative.
    int64_t refilledMs = 0;
    enum Cause { TransportClose, ClientLeft, PingTimeout, ServerLeft };
    // Set before the connection is closed, so that Closed can turn it into the reason text. Left
    // alone, it reads as a transport close, which is also what Drop reports.
    std::atomic<int> cause{TransportClose};
    const char* CauseText() const {
        switch (cause.load()) {
            case ClientLeft:
                return "client namespace disconnect";
            case PingTimeout:
                return "ping timeout";
            case ServerLeft:
                return "server namespace disconnect";
            default:
                return "transport close";
        }
    }
};

}  // namespace

// Linear search; when a name occurs twice the first value wins.
std::string SocketIoPeer::Query(const std::string& name) const {
    for (const auto& [k, v] : query)
        if (k == name) return v;
    return {};
}

// State that outlives the SocketIoServer object if need be: the WebSocket callbacks hold it by
// shared_ptr, while the timer and queued main-thread tasks hold it weakly and give up once it is
// gone.
struct SocketIoServer::Shared {
    SocketIoServerOptions options;
    ConnectHandler onConnect;
    DisconnectHandler onDisconnect;
    std::unordered_map<std::string, EventHandler> handlers;
    std::atomic<bool> alive{true};

    // Guards `peers` only. Changing the table needs the exclusive lock; lookups and changes to a
    // Peer's atomic fields get by with the shared one.
    mutable std::shared_mutex mutex;
    std::unordered_map<uint64_t, std::shared_ptr<Peer>> peers;

    LogLimiter complaints;  // warnings about peers, so that a hostile one cannot flood the log

    std::mutex randomMutex;
    std::mt19937_64 random{std::random_device{}()};

    // Draws 20 characters from a 64-character alphabet. As 64 divides the generator's 2^64 range,
    // the modulo favours no character. The lock is needed because connections on different io
    // threads ask for ids at once.
    std::string NewId() {
        static const char* chars = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
        std::lock_guard lock(randomMutex);
        std::string id(20, ' ');
        for (auto& c : id) c = chars[random() % 64];
        return id;
    }

    // Runs a handler where the options say: on this io thread, or later on the main thread.
    void Deliver(std::function<void()> task) {
        if (options.handlersOnIoThreads) {
            task();
            return;
        }
        // The task may run long after the event, so it is dropped if the server has been destroyed
        // by then. Locking the weak pointer also keeps Shared alive during the task, which is why
        // callers may capture a raw `this`.
        MainThreadQueue::Post([weak = std::weak_ptr<Shared>(Self()), task = std::move(task)] {
            auto s = weak.lock();
            if (s && s->alive) task();
        });
    }

    std::shared_ptr<Shared> Self();
    // Weak, since an object owning itself would never be freed. The SocketIoServer constructor
    // fills it in; Deliver depends on it.
    std::weak_ptr<Shared> self;

    // Decides on a request before any upgrade: text routes first, then the endpoint path, then the
    // protocol parameters. For example "/socket.io?EIO=4&transport=websocket" passes with the
    // default path, because trailing slashes are trimmed on both sides. The empty answer at the
    // end lets the upgrade go on.
    HttpAnswer Filter(const HttpRequestHead& request) {
        const std::string& target = request.target;
        size_t question = target.find('?');
        std::string path = target.substr(0, question);
        std::string want = options.path;
        auto trimmed = [](std::string p) {
            while (p.size() > 1 && p.back() == '/') p.pop_back();
            return p;
        };
        // Only the requested path is trimmed, not the route's key, so a route has to be registered
        // without a trailing slash ("/" itself excepted). An upgrade request to a route's path
        // falls through to the endpoint check.
        if (auto route = options.textRoutes.find(trimmed(path)); route != options.textRoutes.end() && !request.isUpgrade) {
            if (request.method != "GET") return {405, R"({"code":0,"message":"Method not allowed"})"};
            return {200, route->second ? route->second() : std::string(), "text/plain; charset=utf-8"};
        }
        if (trimmed(path) != trimmed(want)) return {404, R"({"code":0,"message":"Transport unknown"})"};
        auto query = DecodeQuery(question == std::string::npos ? "" : target.substr(question + 1));
        std::string eio, transport;
        // A repeated parameter overwrites the earlier one here, so the last value counts.
        for (const auto& [k, v] : query) {
            if (k == "EIO") eio = v;
            if (k == "transport") transport = v;
        }
        if (eio != "4") return {400, R"({"code":5,"message":"Unsupported protocol version"})"};
        if (transport != "websocket" || !request.isUpgrade) return {400, R"({"code":0,"message":"Transport unknown"})"};
        return {};
    }

    // Registers the Peer before sending the Open frame, so it can be found by the time the client
    // is able to answer. Emit still refuses the connection until it has joined.
    void Opened(const WebSocketPtr& c) {
        auto peer = std::make_shared<Peer>();
        peer->connection = c;
        peer->engineSid = NewId();
        peer->info.id = c->Id();
        peer->info.remoteAddress = c->RemoteAddress();
        size_t question = c->Target().find('?');
        if (question != std::string::npos) {
            for (auto& [k, v] : DecodeQuery(c->Target().substr(question + 1)))
                if (k != "EIO" && k != "transport" && k != "t") peer->info.query.emplace_back(k, v);
        }
        peer->openedAtMs = NowMs();
        // Counting from the opening makes the first ping due one full interval later.
        peer->lastPingMs = peer->openedAtMs;
        c->user = peer;
        {
            std::unique_lock lock(mutex);
            peers[c->Id()] = peer;
        }
        EngineIoHandshake h;
        h.sid = peer->engineSid;
        h.pingInterval = options.pingIntervalMs;
        h.pingTimeout = options.pingTimeoutMs;
        h.maxPayload = (long long)options.server.socket.maxMessageBytes;
        c->Send(EngineIoPacket{EngineIoType::Open, h.Encode()}.Encode());
    }

    // false (and the connection closes) when the peer sends faster than its frame budget.
    bool WithinBudget(Peer& peer, const WebSocketPtr& c) {
        // Zero or less switches the limit off.
        if (options.maxMessagesPerSecond <= 0) return true;
        const int64_t now = NowMs();
        // With a burst below 1 the bucket could never hold a whole token, and even the first frame
        // would close the connection.
        const double burst = std::max(1.0, options.messageBurst);
        if (peer.tokens < 0) {
            peer.tokens = burst;
        } else {
            // Refills for the time passed, up to the burst. At 20 messages a second, a burst of 10
            // and 4 tokens left, 250 ms add 5 and give 9; a full second would add 20 but stops at
            // 10.
            peer.tokens = std::min(burst, peer.tokens + double(now - peer.refilledMs) * options.maxMessagesPerSecond / 1000.0);
        }
        peer.refilledMs = now;
        if (peer.tokens >= 1) {
            peer.tokens -= 1;
            return true;
        }
        if (std::string note; complaints.Allow(note))
            spdlog::warn("Socket.IO server: {} sends more than {} messages a second; closing{}", c->RemoteAddress(),
                         options.maxMessagesPerSecond, note);
        c->user.reset();  // nothing more of it is handled
        {
            std::unique_lock lock(mutex);
            peers.erase(peer.info.id);
        }
        // Reported here because Closed finds the `user` slot empty and returns early. The id is
        // copied since the Peer may be gone when the task runs.
        if (peer.joined && onDisconnect) Deliver([this, id = peer.info.id] { onDisconnect(id, "too many messages"); });
        c->Close();
        return false;
    }

    // Handles one text frame. The budget is charged before decoding, so pongs and malformed frames
    // count as well. A frame that cannot be decoded is skipped and the connection stays open.
    void Message(const WebSocketPtr& c, const std::string& text) {
        auto peer = std::static_pointer_cast<Peer>(c->user);
        if (!peer) return;
        if (!WithinBudget(*peer, c)) return;
        std::string error;
        auto frame = EngineIoPacket::Decode(text, &error);
        if (!frame) {
            if (std::string note; complaints.Allow(note))
                spdlog::warn("Socket.IO server: {} sent a malformed packet ({}); skipped{}", c->RemoteAddress(), error, note);
            return;
        }
        switch (frame->type) {
            case EngineIoType::Pong:
                // Zero ends the wait for a pong, which stops the timeout and lets Tick send the
                // next ping.
                peer->pingSentMs = 0;
                return;
            case EngineIoType::Close:
                c->Close();
                return;
            case EngineIoType::Message:
                break;
            default:
                return;
        }
        auto packet = SocketIoPacket::Decode(frame->data, &error);
        if (!packet) {
            if (std::string note; complaints.Allow(note))
                spdlog::warn("Socket.IO server: {} sent a malformed message ({}); skipped{}", c->RemoteAddress(), error, note);
            return;
        }
        if (packet->nsp != "/") {
            SocketIoPacket refuse;
            refuse.type = SocketIoType::ConnectError;
            refuse.nsp = packet->nsp;
            refuse.data = {{"message", "Invalid namespace"}};
            // Only an attempt to join gets the refusal; other packets for a foreign namespace are
            // dropped without an answer.
            if (packet->type == SocketIoType::Connect) c->Send(MessageFrame(refuse));
            return;
        }
        switch (packet->type) {
            case SocketIoType::Connect: {
                // A repeated Connect is ignored, so the socket id stays the same and onConnect is
                // delivered once per connection.
                if (peer->joined) return;
                peer->info.socketId = NewId();
                peer->info.auth = packet->data;
                // Set before onConnect is delivered, so that the handler can already Emit to this
                // id. The answer below is sent before that too, and the client learns its sid
                // ahead of the handler's events.
                peer->joined = true;
                SocketIoPacket answer;
                answer.type = SocketIoType::Connect;
                answer.data = {{"sid", peer->info.socketId}};
                c->Send(MessageFrame(answer));
                if (onConnect) {
                    // Copies the whole info, since the connection may have closed by the time the
                    // main thread gets to it.
                    Deliver([this, info = peer->info] { onConnect(info); });
                }
                break;
            }
            case SocketIoType::Event: {
                if (!peer->joined) return;
                auto it = handlers.find(packet->EventName());
                if (it == handlers.end()) return;
                if (options.handlersOnIoThreads) {
                    it->second(peer->info.id, packet->EventArgs());
                } else {
                    // Keeps a pointer to the stored handler instead of a copy. An unordered_map
                    // does not move its elements when it grows, so the pointer holds as long as
                    // the entry is not erased.
                    Deliver([handler = &it->second, id = peer->info.id, args = packet->EventArgs()] { (*handler)(id, args); });
                }
                break;
            }
            case SocketIoType::Disconnect:
                peer->cause = Peer::ClientLeft;
                c->Close();
                break;
            default:
                break;
        }
    }

    // Taking the Peer out of the `user` slot makes a second call do nothing. The table entry goes
    // before the handler is delivered, so an Emit to this id from the handler returns false.
    // Connections that never joined are not reported.
    void Closed(const WebSocketPtr& c) {
        auto peer = std::static_pointer_cast<Peer>(c->user);
        c->user.reset();
        if (!peer) return;
        {
            std::unique_lock lock(mutex);
            peers.erase(peer->info.id);
        }
        if (peer->joined && onDisconnect) {
            Deliver([this, id = peer->info.id, reason = std::string(peer->CauseText())] { onDisconnect(id, reason); });
        }
    }

    // Sends the pings that are due and drops connections whose pong or join is overdue.
    void Tick() {
        int64_t now = NowMs();
        // Peers are collected under the shared lock and handled after it is released, because
        // Closed takes the same mutex exclusively and must not be reached while Tick still holds
        // it.
        std::vector<std::pair<std::shared_ptr<Peer>, bool>> due;  // (peer, drop)
        {
            std::shared_lock lock(mutex);
            for (auto& [id, peer] : peers) {
                int64_t sent = peer->pingSentMs;
                // With a timeout of 20000 ms, a ping sent at 25000 is still in time at 45000 and
                // overdue from 45001.
                if (sent != 0 && now - sent > options.pingTimeoutMs) {
                    due.emplace_back(peer, true);
                } else if (!peer->joined && now - peer->openedAtMs > int64_t(options.joinTimeoutSeconds * 1000)) {
                    due.emplace_back(peer, true);
                } else if (sent == 0 && now - peer->lastPingMs >= options.pingIntervalMs) {
                    // Reached with no pong outstanding, so a connection has at most one unanswered
                    // ping.
                    due.emplace_back(peer, false);
                }
            }
        }
        for (auto& [peer, drop] : due) {
            auto c = peer->connection.lock();
            if (!c) continue;
            if (drop) {
                if (std::string note; complaints.Allow(note))
                    spdlog::info("Socket.IO server: {} did not answer in time; closing{}", c->RemoteAddress(), note);
                // An overdue join gets this cause too, but Closed reports a reason only for peers
                // that have joined.
                peer->cause = Peer::PingTimeout;
                c->Close();
            } else {
                peer->lastPingMs = now;
                // Stored before the ping is sent. The other way round, a quick pong on the io
                // thread could clear the field first and then be overwritten, and an answered ping
                // would look overdue.
                peer->pingSentMs = now;
                c->Send(EngineIoPacket{EngineIoType::Ping, ""}.Encode());
            }
        }
    }
};

std::shared_ptr<SocketIoServer::Shared> SocketIoServer::Shared::Self() { return self.lock(); }

// Works on a second copy of the options inside Shared. The message limit is raised to at least 64
// bytes there, while `options_` keeps the caller's value. The main-thread queue is attached only
// when handlers are to run from it.
SocketIoServer::SocketIoServer(SocketIoServerOptions options)
    : options_(std::move(options)), shared_(std::make_shared<Shared>()) {
    shared_->options = options_;
    shared_->self = shared_;
    shared_->options.server.socket.maxMessageBytes = std::max<size_t>(options_.server.socket.maxMessageBytes, 64);
    if (!options_.handlersOnIoThreads) MainThreadQueue::AttachToWorld();
}

// Clearing `alive` after Stop makes handler tasks still waiting in the main-thread queue do
// nothing. Stop alone leaves the flag set, so after a plain Stop those tasks still run.
SocketIoServer::~SocketIoServer() {
    Stop();
    shared_->alive = false;
}

void SocketIoServer::OnConnect(ConnectHandler handler) { shared_->onConnect = std::move(handler); }
void SocketIoServer::OnDisconnect(DisconnectHandler handler) { shared_->onDisconnect = std::move(handler); }
void SocketIoServer::On(const std::string& event, EventHandler handler) { shared_->handlers[event] = std::move(handler); }

namespace {

// Re-arms itself on the io context until the server stops.
void StartTicking(const std::shared_ptr<SocketIoServer::Shared>& shared, boost::asio::io_context& io,
                  const std::shared_ptr<boost::asio::steady_timer>& timer, int periodMs) {
    timer->expires_after(std::chrono::milliseconds(periodMs));
    // The pending wait owns the timer through the captured shared_ptr, and each round hands it to
    // the next. Shared is held weakly so that ticking does not keep it alive. A cancelled wait
    // arrives with `ec` set and ends the chain.
    timer->async_wait([weak = std::weak_ptr(shared), &io, timer, periodMs](const boost::system::error_code& ec) {
        auto s = weak.lock();
        if (ec || !s || !s->alive) return;
        s->Tick();
        StartTicking(s, io, timer, periodMs);
    });
}

}  // namespace

// Returns true at once when already running. A failed start discards the WebSocketServer, so a
// later call can try again from scratch.
bool SocketIoServer::Start() {
    if (server_) return true;
    auto shared = shared_;
    WebSocketEvents events;
    events.onOpen = [shared](const WebSocketPtr& c) { shared->Opened(c); };
    events.onMessage = [shared](const WebSocketPtr& c, std::string&& text) { shared->Message(c, text); };
    events.onClose = [shared](const WebSocketPtr& c, const std::string&) { shared->Closed(c); };
    auto filter = [shared](const HttpRequestHead& request) { return shared->Filter(request); };
    shared_->alive = true;
    WebSocketServerOptions serverOptions = shared_->options.server;
    if (serverOptions.port == 0) serverOptions.port = lastPort_;  // a restart comes back where clients look
    server_ = std::make_unique<WebSocketServer>(serverOptions, std::move(events), std::move(filter));
    if (!server_->Start()) {
        server_.reset();
        return false;
    }
    lastPort_ = server_->Port();
    // Checks four times per shorter interval, within 5 to 1000 ms. The defaults give 20000 / 4 =
    // 5000, cut to 1000; intervals of 100 and 60 give 15. Deadlines are therefore noticed up to
    // about one period late.
    int period = std::clamp(std::min(options_.pingIntervalMs, options_.pingTimeoutMs) / 4, 5, 1000);
    auto& io = *server_->IoContext();
    StartTicking(shared_, io, std::make_shared<boost::asio::steady_timer>(io), period);
    return true;
}

unsigned short SocketIoServer::Port() const { return server_ ? server_->Port() : 0; }

// Stops the server before emptying the table, which removes entries that no Closed call has taken
// out. `lastPort_` is kept for the next Start.
void SocketIoServer::Stop() {
    if (!server_) return;
    server_->Stop();
    server_.reset();
    std::unique_lock lock(shared_->mutex);
    shared_->peers.clear();
}

// Takes a strong pointer under the lock and sends after releasing it, so the table is not blocked
// meanwhile. True means the event was handed to the connection, not that the client received it.
bool SocketIoServer::Emit(uint64_t id, const std::string& event, const nlohmann::json& args) {
    WebSocketPtr c;
    {
        std::shared_lock lock(shared_->mutex);
        auto it = shared_->peers.find(id);
        if (it == shared_->peers.end() || !it->second->joined) return false;
        c = it->second->connection.lock();
    }
    if (!c) return false;
    c->Send(MessageFrame(SocketIoPacket::MakeEvent(event, args)));
    return true;
}

void SocketIoServer::Disconnect(uint64_t id) {
    WebSocketPtr c;
    {
        std::shared_lock lock(shared_->mutex);
        auto it = shared_->peers.find(id);
        if (it == shared_->peers.end()) return;
        c = it->second->connection.lock();
        // The shared lock is enough, as `cause` is atomic and the table itself does not change.
        it->second->cause = Peer::ServerLeft;
    }
    if (!c) return;
    SocketIoPacket leave;
    leave.type = SocketIoType::Disconnect;
    c->Send(MessageFrame(leave));
    c->Close();
}

void SocketIoServer::Drop(uint64_t id) {
    WebSocketPtr c;
    {
        std::shared_lock lock(shared_->mutex);
        auto it = shared_->peers.find(id);
        if (it == shared_->peers.end()) return;
        c = it->second->connection.lock();
    }
    if (c) c->Close();
}

void SocketIoServer::Settle(uint64_t id) {
    WebSocketPtr c;
    {
        std::shared_lock lock(shared_->mutex);
        auto it = shared_->peers.find(id);
        if (it == shared_->peers.end()) return;
        c = it->second->connection.lock();
    }
    if (c) c->Settle();
}

// Counts joined peers one by one; the table's size would include connections still in their
// handshake.
size_t SocketIoServer::ConnectionCount() const {
    std::shared_lock lock(shared_->mutex);
    size_t n = 0;
    for (auto& [id, peer] : shared_->peers) n += peer->joined ? 1 : 0;
    return n;
}

}  // namespace engine::net
