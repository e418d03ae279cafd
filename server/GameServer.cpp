/*
 * Serves the game's clients over Socket.IO: it opens sessions, stores account changes and keeps
 * log records. Start opens the store, creates the worker, registers the handlers and only then
 * listens. A handler decodes its message and posts a job; the job's work reads and writes the
 * store on the database thread, and its done callback answers the client after the commit. Values
 * passed from one to the other live in shared pointers. sessions_ and live_, both under
 * sessionsMutex_, tie a connection to its account code: log records need such a session, while
 * account updates prove themselves with their own token.
 */
#include "server/GameServer.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <functional>
#include <vector>

#include "engine/core/Format.h"
#include "protocol/Messages.h"

namespace server {

// Gives local time as month-day-year/hour:minute:second without leading zeros: 5 March 2024,
// 07:08:09 becomes "3-5-2024/7:8:9". tm counts months from 0 and years from 1900, hence the
// additions.
std::string ClockText(std::time_t t) {
    std::tm local{};
    // The _r form writes into the caller's own struct, so calls on several threads do not share a
    // buffer.
    localtime_r(&t, &local);
    return std::to_string(local.tm_mon + 1) + "-" + std::to_string(local.tm_mday) + "-" + std::to_string(local.tm_year + 1900) +
           "/" + std::to_string(local.tm_hour) + ":" + std::to_string(local.tm_min) + ":" + std::to_string(std::min(local.tm_sec, 59));  // a leap second reads 59
}

namespace {
// Two lowercase digits a byte, high half first: 175 gives 175 >> 4 = 10 and 175 & 15 = 15, so
// "af".
std::string Hex(const unsigned char* p, size_t n) {
    static const char* digits = "0123456789abcdef";
    std::string out;
    for (size_t i = 0; i < n; ++i) {
        out += digits[p[i] >> 4];
        out += digits[p[i] & 15];
    }
    return out;
}

// 32 random bytes make a token of 64 hex digits. It is empty when the random generator fails, and
// the caller has to test for that.
std::string NewToken() {
    unsigned char bytes[32];
    if (RAND_bytes(bytes, sizeof bytes) != 1) return "";
    return Hex(bytes, sizeof bytes);
}

// SHA-256 of the token as 64 hex digits. The store is given this hash and not the token, so the
// token cannot be read back from its column.
std::string HashToken(const std::string& token) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int n = 0;
    EVP_Digest(token.data(), token.size(), digest, &n, EVP_sha256(), nullptr);
    return Hex(digest, n);
}

// CRYPTO_memcmp takes the same time wherever the texts differ, so the timing does not show how
// much of a hash matched. It reads the same length from both, so the sizes are compared first.
bool SameHash(const std::string& a, const std::string& b) {
    return a.size() == b.size() && CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

int64_t NowMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

/// The server's part of an answer: the base members every server message carries.
template <class M>
nlohmann::json Stamped(M& m) {
    // The message itself is changed here, before it is encoded.
    m.status = QVNet::SCMessage::SUCCESS;
    m.message = QVNet::SCMessage::MESSAGE_SUCCESS;
    m.timeServer = NowMs();
    m.localTimeString = engine::Format::LocalDateTime();
    return m.Encode();
}
// One command line option. `set` parses the text into the config and returns false when the text
// is not usable; `help` starts with the placeholder for the value.
struct Setting {
    const char* name;
    const char* help;
    std::function<bool(ServerConfig&, const std::string&)> set;
};

// Takes the whole text or nothing: "12x" and an empty text fail and leave `out` alone. The range
// is tested before the cast, in a form that also refuses NaN. For an integer type the cast drops a
// fraction, so 2.7 becomes 2.
template <class T>
bool Number(const std::string& text, T& out, double lowest, double highest) {
    char* end = nullptr;
    const double v = std::strtod(text.c_str(), &end);
    if (text.empty() || *end || !(v >= lowest && v <= highest)) return false;
    out = static_cast<T>(v);
    return true;
}

// Built once, on first use, and read by both Usage and ParseArguments, so a new entry is parsed
// and listed without further changes. The port entry also looks for a dot, because Number alone
// would take 80.5 as 80.
const std::vector<Setting>& Settings() {
    static const std::vector<Setting> table = {
        {"--port", "P        port to listen on (loopback), default 3000; 0 picks a free one",
         [](ServerConfig& c, const std::string& v) { return Number(v, c.port, 0, 65535) && v.find('.') == std::string::npos; }},
        {"--data-dir", "D    folder for the server's files, default the current folder",
         [](ServerConfig& c, const std::string& v) { return c.dataDir = v, true; }},
        {"--database", "URL  postgresql://..., sqlite:PATH or a file path; default D/server.sqlite",
         [](ServerConfig& c, const std::string& v) { return c.database = v, true; }},
        {"--io-threads", "N  network threads, default 2",
         [](ServerConfig& c, const std::string& v) { return Number(v, c.ioThreads, 1, 64); }},
        {"--max-message-bytes", "N  largest message a client may send, default 65536",
         [](ServerConfig& c, const std::string& v) { return Number(v, c.maxMessageBytes, 1024, 1 << 30); }},
        {"--max-messages-per-second", "N  messages one connection may send a second on average, default 50; 0 no limit",
         [](ServerConfig& c, const std::string& v) { return Number(v, c.maxMessagesPerSecond, 0, 1e9); }},
        {"--message-burst", "N  messages one connection may send at once, default 500",
         [](ServerConfig& c, const std::string& v) { return Number(v, c.messageBurst, 1, 1e9); }},
        {"--max-connections-per-address", "N  connections open at once from one address, default 256; 0 no limit",
         [](ServerConfig& c, const std::string& v) { return Number(v, c.maxConnectionsPerAddress, 0, 1e9); }},
        {"--max-outbox-bytes", "N  answers waiting for one slow reader before it is dropped, default 1048576",
         [](ServerConfig& c, const std::string& v) { return Number(v, c.maxOutboxBytes, 1024, 1e12); }},
        {"--max-total-outbox-bytes", "N  answers waiting for all readers together, default 268435456; 0 no limit",
         [](ServerConfig& c, const std::string& v) { return Number(v, c.maxTotalOutboxBytes, 0, 1e12); }},
        {"--max-pending-writes", "N  database jobs waiting at once, default 50000",
         [](ServerConfig& c, const std::string& v) { return Number(v, c.maxPendingWrites, 1, 1e9); }},
        {"--write-group", "N  database jobs committed together, default 512",
         [](ServerConfig& c, const std::string& v) { return Number(v, c.writeGroup, 1, 1e6); }},
        {"--db-busy-timeout-ms", "N  SQLite: how long a write waits for another program's lock, default 5000",
         [](ServerConfig& c, const std::string& v) { return Number(v, c.store.busyTimeoutMs, 0, 1e9); }},
        {"--db-retry-max-ms", "N  PostgreSQL: longest wait between attempts to reach a lost database, default 5000",
         [](ServerConfig& c, const std::string& v) { return Number(v, c.store.retryMaxMs, 1, 1e9); }},
        {"--promo-dir", "D  folder of the cross-promotion lists and clips, default the ones shipped with the server; \"\" none",
         [](ServerConfig& c, const std::string& v) { return c.promoDir = v, true; }},
        {"--promo-url", "URL  http(s) address the game fetches the clips from, default http://127.0.0.1:<port>/",
         [](ServerConfig& c, const std::string& v) {
             if (v.rfind("http://", 0) != 0 && v.rfind("https://", 0) != 0) return false;
             c.promoUrl = v.back() == '/' ? v : v + "/";
             return true;
         }},
        {"--max-promo-video-bytes", "N  largest promotion clip served, default 16777216",
         [](ServerConfig& c, const std::string& v) { return Number(v, c.maxPromoVideoBytes, 1024, 1 << 30); }},
    };
    return table;
}
}  // namespace

std::string Usage() {
    std::string text = "usage: ragdoll-arena-server [options]\n";
    for (const auto& s : Settings()) text += std::string("  ") + s.name + " " + s.help + "\n";
    text += "  --help  this text\n";
    return text;
}

// There are three results: true with the config filled, false with `help` set, or false with
// `error` set. Options are applied as they are read, so a repeated option keeps its last value,
// and those before a bad one are already in the config.
bool ParseArguments(int argc, char** argv, ServerConfig& config, bool& help, std::string& error) {
    help = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            help = true;
            return false;
        }
        const auto& table = Settings();
        auto it = std::find_if(table.begin(), table.end(), [&](const Setting& s) { return arg == s.name; });
        if (it == table.end()) {
            error = "unknown option " + arg;
            return false;
        }
        // Every option in the table takes a value, so the next argument is used up as it stands,
        // even if it begins with dashes.
        if (i + 1 >= argc) {
            error = arg + " needs a value";
            return false;
        }
        const std::string value = argv[++i];
        if (!it->set(config, value)) {
            error = arg + ": not a usable value: " + value;
            return false;
        }
    }
    return true;
}

std::string ServerConfig::DefaultPromoDir() {
#ifdef RA_SERVER_PROMO_DIR
    // The build can fix the folder through this macro; without it, the relative name depends on
    // the folder the server is started in.
    return RA_SERVER_PROMO_DIR;
#else
    return "promo";
#endif
}

// store_ reads config_ and not the parameter, which has been moved from by then. This needs
// config_ to be declared before store_ in the class.
GameServer::GameServer(ServerConfig config) : config_(std::move(config)), store_(config_.store) {}

// The network stops first, so that clients bring no new jobs; then the worker finishes its queue.
// The callbacks of those last jobs still use io_, so it has to exist until the worker has ended.
GameServer::~GameServer() {
    Stop();
    if (worker_) worker_->Stop();
}

bool GameServer::Start() {
    // After a Stop the same server listens again, on the same port.
    if (io_) return io_->Start();
    std::string path = config_.database;
    const bool shared = path.rfind("postgresql://", 0) == 0 || path.rfind("postgres://", 0) == 0;
    // Cuts the 7 characters of the prefix: "sqlite:/tmp/a.db" becomes "/tmp/a.db". The bare prefix
    // leaves an empty path and so leads to the default file.
    if (path.rfind("sqlite:", 0) == 0) path = path.substr(7);
    if (path.empty()) {
        std::error_code ec;
        // The error code is not looked at: if the folder is missing, opening the file in it fails
        // and is logged there.
        std::filesystem::create_directories(config_.dataDir, ec);
        path = config_.dataDir + "/server.sqlite";
    }
    if (!store_.Open(path)) return false;
    // The path is printed in the log line below, and a PostgreSQL address can hold a password, so
    // a plain word takes its place.
    if (shared) path = "PostgreSQL";
    // Created after the store is open and before the server listens, since the handlers post to it
    // without testing the pointer.
    worker_ = std::make_unique<DbWorker>(store_, config_.maxPendingWrites, config_.writeGroup);

    engine::net::SocketIoServerOptions options;
    options.server.port = config_.port;
    options.server.host = config_.bindAddress;
    options.server.threads = config_.ioThreads;
    options.server.maxConnectionsPerAddress = config_.maxConnectionsPerAddress;
    options.server.maxTotalQueuedBytes = config_.maxTotalOutboxBytes;
    options.server.socket.maxMessageBytes = config_.maxMessageBytes;
    options.server.socket.maxQueuedBytes = config_.maxOutboxBytes;
    options.maxMessagesPerSecond = config_.maxMessagesPerSecond;
    options.messageBurst = config_.messageBurst;
    options.handlersOnIoThreads = true;
    // The game's day keeper asks this for the date (its setting "time.url").
    options.textRoutes[kTimePath] = [] { return ClockText(std::time(nullptr)); };
    // An empty folder name turns the promotion route off.
    if (!config_.promoDir.empty()) {
        promo_ = std::make_unique<PromoFiles>(config_.promoDir, config_.maxPromoVideoBytes);
        // PromoUrl is asked on each request and not once here, because with port 0 the real port
        // is known only after the server listens.
        options.server.getRoutes.push_back([this](const std::string& target, engine::net::HttpAnswer& reply) {
            return promo_->Answer(target, reply, PromoUrl());
        });
    }
    io_ = std::make_unique<engine::net::SocketIoServer>(options);
    // live_ holds the connections that are open now. A session callback looks here to learn
    // whether its client left while the job was waiting.
    io_->OnConnect([this](const engine::net::SocketIoPeer& peer) {
        std::lock_guard lock(sessionsMutex_);
        live_.insert(peer.id);
    });
    io_->OnDisconnect([this](uint64_t id, const std::string&) {
        std::lock_guard lock(sessionsMutex_);
        // Both entries go under one lock, so a session callback either sees the connection as gone
        // or has its new entry removed here.
        live_.erase(id);
        sessions_.erase(id);
    });
    // Handlers look at the first argument only. A message without any gives a JSON null, which
    // they then refuse as not an object.
    auto one = [](const nlohmann::json& args) { return args.empty() ? nlohmann::json() : args[0]; };
    io_->On(QVNet::CoreEvents::CS_INIT_SESSION,
            [this, one](uint64_t id, const nlohmann::json& args) { OnInitSession(id, one(args)); });
    io_->On(QVNet::CoreEvents::CS_UPDATE_ACCOUNT,
            [this, one](uint64_t id, const nlohmann::json& args) { OnUpdateAccount(id, one(args)); });
    // Each log event with the event that acknowledges it; nullptr means the client gets no
    // acknowledgement.
    const std::pair<const char*, const char*> logs[] = {
        {QVNet::CoreEvents::CS_LEVEL_LOG, nullptr},
        {QVNet::CoreEvents::CS_RESOURCE_LOG, nullptr},
        {QVNet::CoreEvents::CS_AD_LOG, QVNet::CoreEvents::SC_AD_LOG},
        {QVNet::CoreEvents::CS_UPDATE_AD_LOG, QVNet::CoreEvents::SC_UPDATE_AD_LOG},
        {QVNet::CoreEvents::CS_LOAD_GAME_LOG, QVNet::CoreEvents::SC_LOAD_GAME_LOG},
    };
    for (auto [event, answer] : logs) {
        std::string name = event;
        io_->On(name, [this, one, name, answer](uint64_t id, const nlohmann::json& args) { OnLog(id, name, one(args), answer); });
    }
    // Listening comes last, so no client can connect before the handlers are in place.
    if (!io_->Start()) return false;
    spdlog::info("server: listening on {}:{}, accounts in {}", config_.bindAddress, io_->Port(), path);
    return true;
}

// Stops only the network. The worker keeps running, so jobs already queued are still stored and
// Start can listen again.
void GameServer::Stop() {
    if (io_) io_->Stop();
}

unsigned short GameServer::Port() const { return io_ ? io_->Port() : 0; }

std::string GameServer::PromoUrl() const {
    if (!config_.promoUrl.empty()) return config_.promoUrl;
    std::string host = config_.bindAddress;
    if (host == "0.0.0.0" || host == "::" || host.empty()) host = "127.0.0.1";
    if (host.find(':') != std::string::npos) host = "[" + host + "]";
    return "http://" + host + ":" + std::to_string(config_.port ? config_.port : Port()) + "/";
}

void GameServer::Answer(uint64_t id, const std::string& event, nlohmann::json body) {
    // The level is tested first, so the body is copied, masked and dumped only when the line will
    // be written.
    if (spdlog::should_log(spdlog::level::debug)) spdlog::debug("server: -> {} {}", event, QVNet::MaskSecrets(body).dump());
    io_->Emit(id, event, body);
}

// -1 means the connection has no open session.
int GameServer::SessionCode(uint64_t id) {
    std::lock_guard lock(sessionsMutex_);
    auto it = sessions_.find(id);
    return it == sessions_.end() ? -1 : it->second;
}

// On false the job is gone and neither its work nor its done callback will run, so the caller has
// to settle matters with the client. Only the session handler does so, by dropping the connection;
// the others leave their message unacknowledged.
bool GameServer::Post(uint64_t id, const char* what, DbWorker::Job job, bool urgent) {
    if (worker_->Post(std::move(job), urgent)) return true;
    if (std::string note; complaints_.Allow(note))
        spdlog::warn("server: connection {}: {} not handled, {} database jobs already waiting{}", id, what,
                     config_.maxPendingWrites, note);
    return false;
}

namespace {
/// Whether the account `account` names holds the token it carries: `code` is its code, or -1. false when
/// the database could not be read.
bool CheckedCode(AccountStore& store, const std::optional<QVNet::AccountData>& account, int& code,
                 std::optional<StoredAccount>* found = nullptr) {
    // A missing account, code or token, an unknown code and a wrong token all end with -1 and
    // true. False is kept for a failed read, so callers can tell a refusal from database trouble.
    code = -1;
    if (!account || !account->serverData) return true;
    const auto& sd = *account->serverData;
    if (sd.code < 0 || !sd.token || sd.token->empty()) return true;
    std::optional<StoredAccount> stored;
    if (!store.Find(sd.code, stored)) return false;
    if (!stored || !SameHash(stored->tokenHash, HashToken(*sd.token))) return true;
    code = sd.code;
    // Filled only on a match, so callers may use the account without a further test once `code` is
    // 0 or more.
    if (found) *found = std::move(stored);
    return true;
}
}  // namespace

void GameServer::OnInitSession(uint64_t id, const nlohmann::json& body) {
    // The job outlives this call, and its two callbacks need the same objects, so the request and
    // the answer are shared.
    auto ask = std::make_shared<QVNet::CSInitSession>();
    if (!body.is_object() || !ask->DecodeFrom(body)) {
        if (std::string note; complaints_.Allow(note))
            spdlog::warn("server: connection {}: malformed cs_init_session ignored{}", id, note);
        return;
    }
    if (spdlog::should_log(spdlog::level::info)) spdlog::info("server: <- cs_init_session {}", QVNet::MaskSecrets(body).dump());
    auto answer = std::make_shared<QVNet::SCInitSession>();
    DbWorker::Job job;
    // The worker may run this again after a failed group. Each run starts from the request and
    // sets the answer's type and account anew; a new account then gets a new token, as the earlier
    // insert was rolled back.
    job.work = [ask, answer](AccountStore& store) {
        QVNet::ClientData client =
            ask->accountData && ask->accountData->clientData ? *ask->accountData->clientData : QVNet::ClientData{};
        // Change counts start at 1, so a missing or lower one is raised before it is compared or
        // stored.
        if (client.sequence < 1) client.sequence = 1;
        const int askedCode = ask->accountData && ask->accountData->serverData ? ask->accountData->serverData->code : -1;
        QVNet::ServerData server;
        std::optional<StoredAccount> stored;
        int code = -1;
        if (!CheckedCode(store, ask->accountData, code, &stored)) return false;
        std::optional<StoredAccount> asked;
        // This second lookup only tells a wrong token from an unknown code: the first is refused,
        // the second gets a new account.
        if (code < 0 && askedCode >= 0 && !store.Find(askedCode, asked)) return false;
        if (code >= 0) {
            server.code = code;
            server.token = ask->accountData->serverData->token;
            // With 7 stored, a client at 5 is sent the stored data and count 7. A client at 7 or 8
            // keeps its own data, which is written over the stored data.
            if (client.sequence < stored->sequence) {
                // The server holds newer changes: the client takes them.
                answer->type = QVNet::SCInitSession::TYPE_NEED_UPDATE;
                QVNet::ClientData newer;
                // With exceptions switched off, text that is not JSON gives a discarded value and
                // does not throw.
                QVNet::DictionaryUtils::Decode(newer, nlohmann::json::parse(stored->clientData, nullptr, false));
                // The count in the account's own column decides, not the one inside the stored
                // JSON.
                newer.sequence = stored->sequence;
                client = newer;
            } else {
                answer->type = QVNet::SCInitSession::TYPE_OK;
                if (!store.Update(code, client.sequence, QVNet::DictionaryUtils::encode(client).dump())) return false;
            }
        } else if (asked) {
            // A known account with a token that is not its own.
            answer->type = QVNet::SCInitSession::TYPE_INVALID_TOKEN;
            // No code and no token go back, and the callback below opens no session for this
            // answer type.
            server.code = -1;
        } else {
            // A fresh install (or an account this server never issued): a new account, never a refusal.
            const std::string token = NewToken();
            // Without random bytes there is no token to give, so the job fails and no account is
            // created.
            if (token.empty()) return false;
            // The hash goes to the store, the token itself only into the answer, so the client has
            // to keep it.
            const int created = store.Create(HashToken(token), client.sequence, QVNet::DictionaryUtils::encode(client).dump());
            if (created < 0) return false;
            answer->type = QVNet::SCInitSession::TYPE_CREATE_NEW;
            server.code = created;
            server.token = token;
        }
        answer->account = QVNet::AccountData{client, server};
        return true;
    };
    // Runs on the database thread after the commit, so a client is not given a code or token that
    // was then rolled back.
    job.done = [this, id, answer](bool stored) {
        if (!stored) {
            // Nothing to answer with: the client connects again and asks again.
            if (std::string note; complaints_.Allow(note))
                spdlog::error("server: connection {}: no session could be opened (database unavailable); dropped{}", id, note);
            io_->Drop(id);
            return;
        }
        const bool opens = answer->type != QVNet::SCInitSession::TYPE_INVALID_TOKEN;
        if (opens) {
            std::lock_guard lock(sessionsMutex_);
            // The disconnect handler has already run for this id, so an entry added now would stay
            // in sessions_ with nothing to remove it.
            if (!live_.count(id)) return;  // gone meanwhile
            sessions_[id] = answer->account->serverData->code;
        }
        // Sent after the session is recorded, so logs the client sends in reply find it. The lock
        // is released by then.
        Answer(id, QVNet::CoreEvents::SC_INIT_SESSION, Stamped(*answer));
        if (opens) {
            QVNet::SCClientConfig config;
            config.logAd = config.logLevel = config.logInapp = config.logResource = config.logTimeLoadGame =
                config.updateAccount = true;
            Answer(id, QVNet::CoreEvents::SC_CLIENT_CONFIG, Stamped(config));
        }
        // Its session is answered: from now on the connection waits its turn with the others.
        io_->Settle(id);
    };
    // Session jobs are urgent. If the queue refuses one, no callback will answer, so the
    // connection is dropped and the client is not left waiting.
    if (!Post(id, "cs_init_session", std::move(job), true)) io_->Drop(id);
}

void GameServer::OnUpdateAccount(uint64_t id, const nlohmann::json& body) {
    auto update = std::make_shared<QVNet::CSUpdateAccount>();
    if (!body.is_object() || !update->DecodeFrom(body) || !update->accountData || !update->accountData->clientData) {
        if (std::string note; complaints_.Allow(note))
            spdlog::warn("server: connection {}: malformed cs_update_account ignored{}", id, note);
        return;
    }
    // Separate from `stored`, because a refused token is not a database failure: `stored` tells
    // whether the commit held, this whether the account's token matched.
    auto accepted = std::make_shared<bool>(false);
    DbWorker::Job job;
    job.work = [update, accepted](AccountStore& store) {
        int code = -1;
        std::optional<StoredAccount> stored;
        if (!CheckedCode(store, update->accountData, code, &stored)) return false;
        *accepted = code >= 0;
        // A wrong token still counts as successful work. False would roll back the whole group and
        // make its other jobs run again, one by one.
        if (!*accepted) return true;
        const auto& client = *update->accountData->clientData;
        // Only a higher count is written: with 7 stored, 8 replaces the data, while 7 or 6 changes
        // nothing and is still acknowledged. A client that missed an answer can therefore send the
        // same change again.
        if (client.sequence > stored->sequence)
            return store.Update(code, client.sequence, QVNet::DictionaryUtils::encode(client).dump());
        return true;
    };
    job.done = [this, id, update, accepted](bool stored) {
        if (!stored) return;  // not acknowledged: the change stays in the client's log
        if (!*accepted) {
            if (std::string note; complaints_.Allow(note))
                spdlog::warn("server: connection {}: account update with a wrong token refused{}", id, note);
            return;
        }
        QVNet::SCUpdateAccountRsp ack;
        // Names the count the client sent, even when the store already held a higher one.
        ack.sequence = update->accountData->clientData->sequence;
        Answer(id, QVNet::CoreEvents::SC_UPDATE_ACCOUNT_RSP, Stamped(ack));
    };
    // The result is not needed: a refused job leaves the update unacknowledged, just as a failed
    // commit does.
    Post(id, "cs_update_account", std::move(job), false);
}

void GameServer::OnLog(uint64_t id, const std::string& event, const nlohmann::json& body, const char* answer) {
    if (!body.is_object()) {
        if (std::string note; complaints_.Allow(note)) spdlog::warn("server: connection {}: malformed {} ignored{}", id, event, note);
        return;
    }
    // Looked up now and not in the job, so the record keeps its account even if the client
    // disconnects before the job runs.
    const int code = SessionCode(id);
    if (code < 0) {
        // The game sends its logs only once its session is open: nothing is kept or answered before.
        if (std::string note; complaints_.Allow(note))
            spdlog::warn("server: connection {}: {} before a session ignored{}", id, event, note);
        return;
    }
    // Turned into text once here; the job holds it through a shared pointer, so copying or
    // rerunning the job does not copy the text.
    auto text = std::make_shared<std::string>(body.dump());
    DbWorker::Job job;
    job.work = [code, event, text](AccountStore& store) { return store.AddLog(code, event, *text); };
    // Events without an answer get no done callback, and the worker skips those when it reports.
    if (answer) {
        std::optional<std::string> sessionId;
        // Only a text value is sent back; with any other type, or none, the acknowledgement goes
        // out without a session id.
        if (body.contains("sessionId") && body["sessionId"].is_string()) sessionId = body["sessionId"].get<std::string>();
        job.done = [this, id, event, answer, sessionId](bool stored) {
            if (!stored) return;  // not acknowledged
            // The event picks the type of the acknowledgement. The last branch serves the one
            // remaining event that has an answer, CS_LOAD_GAME_LOG.
            if (event == QVNet::CoreEvents::CS_AD_LOG) {
                QVNet::SCAdLog ack;
                ack.sessionId = sessionId;
                Answer(id, answer, Stamped(ack));
            } else if (event == QVNet::CoreEvents::CS_UPDATE_AD_LOG) {
                // Also for an ad session this server never saw open (its opening may have been lost).
                QVNet::SCUpdateAdLog ack;
                Answer(id, answer, Stamped(ack));
            } else {
                QVNet::SCLoadGameLog ack;
                Answer(id, answer, Stamped(ack));
            }
        };
    }
    Post(id, event.c_str(), std::move(job), false);
}

}  // namespace server
