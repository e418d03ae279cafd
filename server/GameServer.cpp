#include "server/GameServer.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <spdlog/spdlog.h>

#include <chrono>
#include <ctime>
#include <filesystem>

#include "engine/core/Format.h"
#include "protocol/Messages.h"

namespace server {

namespace {
std::string Hex(const unsigned char* p, size_t n) {
    static const char* digits = "0123456789abcdef";
    std::string out;
    for (size_t i = 0; i < n; ++i) {
        out += digits[p[i] >> 4];
        out += digits[p[i] & 15];
    }
    return out;
}

std::string NewToken() {
    unsigned char bytes[32];
    if (RAND_bytes(bytes, sizeof bytes) != 1) return "";
    return Hex(bytes, sizeof bytes);
}

std::string HashToken(const std::string& token) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int n = 0;
    EVP_Digest(token.data(), token.size(), digest, &n, EVP_sha256(), nullptr);
    return Hex(digest, n);
}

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
    m.status = QVNet::SCMessage::SUCCESS;
    m.message = QVNet::SCMessage::MESSAGE_SUCCESS;
    m.timeServer = NowMs();
    m.localTimeString = engine::Format::LocalDateTime();
    return m.Encode();
}
}  // namespace

std::string Usage() {
    return "usage: ragdoll-arena-server [--port P] [--data-dir D] [--database URL] [--help]\n"
           "  --port P        port to listen on (loopback), default 3000; 0 picks a free one\n"
           "  --data-dir D    folder for the server's files, default the current folder\n"
           "  --database URL  postgresql://..., sqlite:PATH or a file path; default D/server.sqlite\n";
}

bool ParseArguments(int argc, char** argv, ServerConfig& config, bool& help, std::string& error) {
    help = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            help = true;
            return false;
        }
        if (i + 1 >= argc) {
            error = arg + " needs a value";
            return false;
        }
        const std::string value = argv[++i];
        if (arg == "--port") {
            char* end = nullptr;
            long p = std::strtol(value.c_str(), &end, 10);
            if (value.empty() || *end || p < 0 || p > 65535) {
                error = "--port: not a port number: " + value;
                return false;
            }
            config.port = static_cast<unsigned short>(p);
        } else if (arg == "--data-dir") {
            config.dataDir = value;
        } else if (arg == "--database") {
            config.database = value;
        } else {
            error = "unknown option " + arg;
            return false;
        }
    }
    return true;
}

GameServer::GameServer(ServerConfig config) : config_(std::move(config)) {}

GameServer::~GameServer() { Stop(); }

bool GameServer::Start() {
    // After a Stop the same server listens again, on the same port.
    if (io_) return io_->Start();
    std::string path = config_.database;
    const bool shared = path.rfind("postgresql://", 0) == 0 || path.rfind("postgres://", 0) == 0;
    if (path.rfind("sqlite:", 0) == 0) path = path.substr(7);
    if (path.empty()) {
        std::error_code ec;
        std::filesystem::create_directories(config_.dataDir, ec);
        path = config_.dataDir + "/server.sqlite";
    }
    if (!store_.Open(path)) return false;
    if (shared) path = "PostgreSQL";

    engine::net::SocketIoServerOptions options;
    options.server.port = config_.port;
    options.server.host = config_.bindAddress;
    options.handlersOnIoThreads = true;
    io_ = std::make_unique<engine::net::SocketIoServer>(options);
    io_->OnDisconnect([this](uint64_t id, const std::string&) {
        std::lock_guard lock(sessionsMutex_);
        sessions_.erase(id);
    });
    auto one = [](const nlohmann::json& args) { return args.empty() ? nlohmann::json() : args[0]; };
    io_->On(QVNet::CoreEvents::CS_INIT_SESSION,
            [this, one](uint64_t id, const nlohmann::json& args) { OnInitSession(id, one(args)); });
    io_->On(QVNet::CoreEvents::CS_UPDATE_ACCOUNT,
            [this, one](uint64_t id, const nlohmann::json& args) { OnUpdateAccount(id, one(args)); });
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
    if (!io_->Start()) return false;
    spdlog::info("server: listening on {}:{}, accounts in {}", config_.bindAddress, io_->Port(), path);
    return true;
}

void GameServer::Stop() {
    if (io_) io_->Stop();
}

unsigned short GameServer::Port() const { return io_ ? io_->Port() : 0; }

void GameServer::Answer(uint64_t id, const std::string& event, nlohmann::json body) {
    spdlog::debug("server: -> {} {}", event, QVNet::MaskSecrets(body).dump());
    io_->Emit(id, event, body);
}

int GameServer::CheckedCode(const nlohmann::json& accountData, std::optional<StoredAccount>* found) {
    QVNet::AccountData account;
    if (!QVNet::DictionaryUtils::Decode(account, accountData) || !account.serverData) return -1;
    const auto& sd = *account.serverData;
    if (sd.code < 0 || !sd.token || sd.token->empty()) return -1;
    auto stored = store_.Find(sd.code);
    if (!stored || !SameHash(stored->tokenHash, HashToken(*sd.token))) return -1;
    if (found) *found = stored;
    return sd.code;
}

void GameServer::OnInitSession(uint64_t id, const nlohmann::json& body) {
    QVNet::CSInitSession ask;
    if (!body.is_object() || !ask.DecodeFrom(body)) {
        spdlog::warn("server: connection {}: malformed cs_init_session ignored", id);
        return;
    }
    spdlog::info("server: <- cs_init_session {}", QVNet::MaskSecrets(body).dump());
    QVNet::ClientData client =
        ask.accountData && ask.accountData->clientData ? *ask.accountData->clientData : QVNet::ClientData{};
    if (client.sequence < 1) client.sequence = 1;
    const int askedCode = ask.accountData && ask.accountData->serverData ? ask.accountData->serverData->code : -1;

    QVNet::SCInitSession answer;
    QVNet::ServerData server;
    std::optional<StoredAccount> stored;
    const int code = ask.accountData ? CheckedCode(body["accountData"], &stored) : -1;
    if (code >= 0) {
        server.code = code;
        server.token = ask.accountData->serverData->token;
        if (client.sequence < stored->sequence) {
            // The server holds newer changes: the client takes them.
            answer.type = QVNet::SCInitSession::TYPE_NEED_UPDATE;
            QVNet::ClientData newer;
            QVNet::DictionaryUtils::Decode(newer, nlohmann::json::parse(stored->clientData, nullptr, false));
            newer.sequence = stored->sequence;
            client = newer;
        } else {
            answer.type = QVNet::SCInitSession::TYPE_OK;
            store_.Update(code, client.sequence, QVNet::DictionaryUtils::encode(client).dump());
        }
    } else if (askedCode >= 0 && store_.Find(askedCode)) {
        // A known account with a token that is not its own.
        answer.type = QVNet::SCInitSession::TYPE_INVALID_TOKEN;
        server.code = -1;
    } else {
        // A fresh install (or an account this server never issued): a new account, never a refusal.
        const std::string token = NewToken();
        const int created =
            token.empty() ? -1 : store_.Create(HashToken(token), client.sequence, QVNet::DictionaryUtils::encode(client).dump());
        if (created < 0) {
            spdlog::error("server: connection {}: no account could be created", id);
            return;
        }
        answer.type = QVNet::SCInitSession::TYPE_CREATE_NEW;
        server.code = created;
        server.token = token;
    }
    answer.account = QVNet::AccountData{client, server};
    if (answer.type != QVNet::SCInitSession::TYPE_INVALID_TOKEN) {
        std::lock_guard lock(sessionsMutex_);
        sessions_[id] = server.code;
    }
    Answer(id, QVNet::CoreEvents::SC_INIT_SESSION, Stamped(answer));
    if (answer.type != QVNet::SCInitSession::TYPE_INVALID_TOKEN) {
        QVNet::SCClientConfig config;
        config.logAd = config.logLevel = config.logInapp = config.logResource = config.logTimeLoadGame = config.updateAccount =
            true;
        Answer(id, QVNet::CoreEvents::SC_CLIENT_CONFIG, Stamped(config));
    }
}

void GameServer::OnUpdateAccount(uint64_t id, const nlohmann::json& body) {
    QVNet::CSUpdateAccount update;
    if (!body.is_object() || !update.DecodeFrom(body) || !update.accountData || !update.accountData->clientData) {
        spdlog::warn("server: connection {}: malformed cs_update_account ignored", id);
        return;
    }
    const int code = CheckedCode(body["accountData"]);
    if (code < 0) {
        spdlog::warn("server: connection {}: account update with a wrong token refused", id);
        return;
    }
    const auto& client = *update.accountData->clientData;
    auto stored = store_.Find(code);
    if (stored && client.sequence > stored->sequence)
        store_.Update(code, client.sequence, QVNet::DictionaryUtils::encode(client).dump());
    QVNet::SCUpdateAccountRsp ack;
    ack.sequence = client.sequence;
    Answer(id, QVNet::CoreEvents::SC_UPDATE_ACCOUNT_RSP, Stamped(ack));
}

void GameServer::OnLog(uint64_t id, const std::string& event, const nlohmann::json& body, const char* answer) {
    if (!body.is_object()) {
        spdlog::warn("server: connection {}: malformed {} ignored", id, event);
        return;
    }
    int code = -1;
    {
        std::lock_guard lock(sessionsMutex_);
        auto it = sessions_.find(id);
        if (it != sessions_.end()) code = it->second;
    }
    store_.AddLog(code, event, body.dump());
    if (!answer) return;
    if (event == QVNet::CoreEvents::CS_AD_LOG) {
        QVNet::SCAdLog ack;
        if (body.contains("sessionId") && body["sessionId"].is_string()) ack.sessionId = body["sessionId"].get<std::string>();
        Answer(id, answer, Stamped(ack));
    } else if (event == QVNet::CoreEvents::CS_UPDATE_AD_LOG) {
        // Also for an ad session this server never saw open (its opening may have been lost).
        QVNet::SCUpdateAdLog ack;
        Answer(id, answer, Stamped(ack));
    } else {
        QVNet::SCLoadGameLog ack;
        Answer(id, answer, Stamped(ack));
    }
}

}  // namespace server
