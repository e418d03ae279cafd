// The game server (server/) next to a small game server on the npm Socket.IO server (tests/peers), driven
// by the same load clients in one run: sessions per second (fresh installs connecting and asking for an
// account), messages per second (ad logs and their acknowledgements on open sessions) and a fresh client's
// wait for its session while 2,000 clients load the server (99th percentile). Prints the
// medians of the repetitions and the ratio ours / npm at the end.
#include <benchmark/benchmark.h>
#include <spdlog/spdlog.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <mutex>
#include <thread>

#include "bench/LoadClients.h"
#include "server/GameServer.h"
#include "tests/engine/net/NodePeer.h"

using namespace engine::net;

namespace {

constexpr int kSessionClients = 200;
constexpr int kMessageClients = 32;
constexpr int kInFlight = 16;  // ad logs each client keeps on the way
constexpr double kSeconds = 1.0;
constexpr int kClientThreads = 6;
constexpr int kRepetitions = 5;

constexpr const char* kAsk =
    R"(42["cs_init_session",{"whatChanged":"","accountData":{"clientData":{"sequence":1,"deviceId":"bench"},)"
    R"("serverData":{"code":-1,"token":null}},"clientTime":1}])";
constexpr const char* kAdLog =
    R"(42["cs_ad_log",{"sessionId":"s1","type":"RewardedVideo","adId":"id","adSource":"src","adName":"name",)"
    R"("adWhere":"revival_","level":2,"clientTime":1}])";

bool Starts(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

// Raw Engine.IO clients: join, answer pings, ask for a session as a fresh install; once their session is
// open and the traffic runs, keep their ad logs on the way.
class LoadClients {
public:
    LoadClients(int port, int clients, int inFlight = kInFlight) : inFlight_(inFlight) {
        net_.Connect(port, clients, kClientThreads, [this](const WebSocketPtr& c, const std::string& text) { OnFrame(c, text); });
    }
    ~LoadClients() { running_ = false; }
    /// True once every client has its session; false after `seconds` or when a connection closed.
    bool WaitSessions(double seconds) { return net_.WaitAll(sessions_, seconds); }
    void Go() {
        running_ = true;
        for (auto& s : net_.sockets)
            for (int i = 0; i < inFlight_; ++i) s->Send(kAdLog);
    }
    long Answers() const { return answers_; }

private:
    void OnFrame(const WebSocketPtr& c, const std::string& text) {
        if (Starts(text, R"(42["sc_ad_log")")) {
            ++answers_;
            if (running_) c->Send(kAdLog);
        } else if (Starts(text, R"(42["sc_init_session")")) {
            ++sessions_;
        } else if (text == "2") {
            c->Send("3");
        } else if (Starts(text, "0{")) {
            c->Send("40");
        } else if (Starts(text, "40")) {
            c->Send(kAsk);
        }
    }

    int inFlight_;
    std::atomic<int> sessions_{0};
    std::atomic<bool> running_{false};
    std::atomic<long> answers_{0};
    benchkit::RawSockets net_;  // last: closed first
};

// The server under test: ours in this process (a fresh database each time), or the npm one as a child.
struct SessionServer {
    std::unique_ptr<server::GameServer> ours;
    std::unique_ptr<testkit::NodePeer> npm;
    std::string dir;
    int port = 0;
    std::string error;

    explicit SessionServer(bool useOurs) {
        if (useOurs) {
            dir = (std::filesystem::temp_directory_path() / ("ra-bench-sessions-" + std::to_string(getpid()))).string();
            std::filesystem::remove_all(dir);
            server::ServerConfig config;
            config.port = 0;
            config.dataDir = dir;
            // The npm server has no limits: neither has ours here, where one address sends as fast as it can.
            config.maxConnectionsPerAddress = 0;
            config.maxMessagesPerSecond = 0;
            ours = std::make_unique<server::GameServer>(config);
            if (!ours->Start()) error = "our server did not start";
            port = ours->Port();
            return;
        }
        const std::string peers = testkit::NodePeer::PeersDir(RA_SOURCE_ASSETS);
        if (auto missing = testkit::NodePeer::Missing(peers); !missing.empty()) {
            error = missing;
            return;
        }
        npm = std::make_unique<testkit::NodePeer>(peers, "session-server.js", std::vector<std::string>{"--quiet"});
        auto listening = npm->WaitFor("listening", 15);
        if (!listening) {
            error = "the npm session server did not start";
            return;
        }
        port = (*listening)["listening"].get<int>();
    }
    ~SessionServer() {
        ours.reset();
        npm.reset();
        if (!dir.empty()) {
            std::error_code ec;
            std::filesystem::remove_all(dir, ec);
        }
    }
};

/// Every repetition's figure, by measure and server, for the medians at the end.
std::map<std::string, std::vector<double>> g_figures;

const char* Label(bool useOurs) { return useOurs ? "our server" : "npm socket.io server"; }

void BM_SessionsPerSecond(benchmark::State& state) {
    const bool useOurs = state.range(0) == 1;
    auto server = benchkit::StartServer<SessionServer>(state, useOurs);
    if (!server) return;
    double rate = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        LoadClients clients(server->port, kSessionClients);
        if (!clients.WaitSessions(30)) {
            state.SkipWithError("not every client got its session");
            return;
        }
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        rate = kSessionClients / seconds;
        state.SetIterationTime(seconds);
    }
    state.counters["sessions_per_second"] = rate;
    g_figures[std::string("sessions per second, ") + Label(useOurs)].push_back(rate);
    state.SetLabel(Label(useOurs));
}

void BM_MessagesPerSecond(benchmark::State& state) {
    const bool useOurs = state.range(0) == 1;
    auto server = benchkit::StartServer<SessionServer>(state, useOurs);
    if (!server) return;
    double rate = 0;
    for (auto _ : state) {
        LoadClients clients(server->port, kMessageClients);
        if (!clients.WaitSessions(30)) {
            state.SkipWithError("not every client got its session");
            return;
        }
        clients.Go();
        std::this_thread::sleep_for(std::chrono::milliseconds(200));  // warm up
        const long before = clients.Answers();
        const auto start = std::chrono::steady_clock::now();
        std::this_thread::sleep_for(std::chrono::duration<double>(kSeconds));
        const long answered = clients.Answers() - before;
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        rate = double(answered) / seconds;
        state.SetIterationTime(seconds);
    }
    state.counters["messages_per_second"] = rate;
    g_figures[std::string("messages per second, ") + Label(useOurs)].push_back(rate);
    state.SetLabel(Label(useOurs));
}

// Fresh installs arriving in small groups; each one's time from its connect to its session answer.
class FreshClients {
public:
    FreshClients(int port, int clients) : start_(std::chrono::steady_clock::now()) {
        net_.Connect(port, clients, 1, [this](const WebSocketPtr& c, const std::string& text) { OnFrame(c, text); });
    }
    bool Wait(double seconds) { return net_.WaitAll(done_, seconds); }
    std::vector<double> Millis() {
        std::lock_guard lock(mutex_);
        return millis_;
    }

private:
    void OnFrame(const WebSocketPtr& c, const std::string& text) {
        if (Starts(text, R"(42["sc_init_session")")) {
            const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start_).count();
            {
                std::lock_guard lock(mutex_);
                millis_.push_back(ms);
            }
            ++done_;
        } else if (text == "2") {
            c->Send("3");
        } else if (Starts(text, "0{")) {
            c->Send("40");
        } else if (Starts(text, "40")) {
            c->Send(kAsk);
        }
    }
    std::chrono::steady_clock::time_point start_;
    std::mutex mutex_;
    std::vector<double> millis_;
    std::atomic<int> done_{0};
    benchkit::RawSockets net_;  // last: closed first
};

constexpr int kLoadClients = 2000;
constexpr int kFreshGroups = 10;
constexpr int kFreshPerGroup = 10;

// The 99th percentile of a fresh client's wait for its session while kLoadClients clients each keep one
// ad log on the way.
void BM_FreshSessionUnderLoad(benchmark::State& state) {
    const bool useOurs = state.range(0) == 1;
    auto server = benchkit::StartServer<SessionServer>(state, useOurs);
    if (!server) return;
    double p99 = 0;
    for (auto _ : state) {
        LoadClients load(server->port, kLoadClients, 1);
        if (!load.WaitSessions(120)) {
            state.SkipWithError("not every load client got its session");
            return;
        }
        load.Go();
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        std::vector<double> all;
        const auto start = std::chrono::steady_clock::now();
        for (int g = 0; g < kFreshGroups; ++g) {
            FreshClients fresh(server->port, kFreshPerGroup);
            if (!fresh.Wait(30)) {
                state.SkipWithError("a fresh client got no session");
                return;
            }
            auto m = fresh.Millis();
            all.insert(all.end(), m.begin(), m.end());
        }
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        std::sort(all.begin(), all.end());
        p99 = all[std::min(all.size() - 1, size_t(double(all.size()) * 0.99))];
        state.counters["answers_under_load"] = double(load.Answers());
    }
    state.counters["fresh_session_p99_ms"] = p99;
    g_figures[std::string("fresh session p99 ms, ") + Label(useOurs)].push_back(p99);
    state.SetLabel(Label(useOurs));
}

double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

void PrintSummary() {
    std::printf("\nMedians of %d repetitions:\n", kRepetitions);
    for (const char* measure : {"sessions per second", "messages per second", "fresh session p99 ms"}) {
        const double ours = Median(g_figures[std::string(measure) + ", " + Label(true)]);
        const double npm = Median(g_figures[std::string(measure) + ", " + Label(false)]);
        std::printf("  %-20s our server %10.0f   npm socket.io server %10.0f   ratio ours/npm %s\n", measure, ours, npm,
                    npm > 0 && ours > 0 ? std::to_string(ours / npm).c_str() : "n/a");
    }
}

}  // namespace

BENCHMARK(BM_SessionsPerSecond)
    ->Arg(0)
    ->Arg(1)
    ->Iterations(1)
    ->Repetitions(kRepetitions)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MessagesPerSecond)
    ->Arg(0)
    ->Arg(1)
    ->Iterations(1)
    ->Repetitions(kRepetitions)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

BENCHMARK(BM_FreshSessionUnderLoad)
    ->Arg(0)
    ->Arg(1)
    ->Iterations(1)
    ->Repetitions(3)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    PrintSummary();
    return 0;
}
