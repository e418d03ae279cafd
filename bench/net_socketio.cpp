// Socket.IO echo through our server next to the npm server (the reference) on the same machine, driven by
// the same load clients: messages per second with many clients, and the round trip of one message.
#include <benchmark/benchmark.h>
#include <spdlog/spdlog.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "bench/LoadClients.h"
#include "engine/net/MainThreadQueue.h"
#include "engine/net/SocketIoClient.h"
#include "engine/net/SocketIoServer.h"
#include "tests/engine/net/NodePeer.h"

using namespace engine::net;

namespace {

constexpr int kClients = 32;
// Go puts this many echoes on the way per client and OnFrame replaces each answered one, so the
// load stays constant: 32 clients times 16 is 512 messages in flight at once.
constexpr int kInFlight = 16;  // messages each client keeps on the way
constexpr double kSeconds = 1.5;
constexpr int kClientThreads = 6;

// Raw Engine.IO load clients: join, answer pings, keep kInFlight echoes on the way, count the answers.
class LoadClients {
public:
    LoadClients(int port, int clients, int inFlight) : inFlight_(inFlight) {
        net_.Connect(port, clients, kClientThreads, [this](const WebSocketPtr& c, const std::string& text) { OnFrame(c, text); });
    }
    bool WaitJoined(double seconds) { return net_.WaitAll(joined_, seconds); }
    /// Starts the echo traffic; answers counted from now on.
    void Go() {
        // Set before the first send: an answer arriving while this is still false would be counted
        // but not followed by a new message, leaving that client one short of its load for the
        // whole run.
        running_ = true;
        for (auto& s : net_.sockets)
            for (int i = 0; i < inFlight_; ++i) s->Send(kEcho);
    }
    // Nothing is cancelled: answers still on the way are counted as they arrive, but OnFrame no
    // longer sends a new message for them, so the traffic runs out.
    void Halt() { running_ = false; }
    long Answers() const { return answers_; }

    // One message, for the round-trip benchmark: sends on the first client, waits for its answer.
    bool RoundTrip() {
        // Works only while running_ is false, because OnFrame notifies only then. The mutex is
        // held from reading the count until wait_for releases it, and OnFrame counts under the
        // same mutex, so an answer cannot slip in between the check and the sleep and lose its
        // wake-up.
        std::unique_lock lock(mutex_);
        long before = answers_;
        net_.sockets[0]->Send(kEcho);
        return answered_.wait_for(lock, std::chrono::seconds(5), [&] { return answers_ > before; });
    }

private:
    // The leading 42 is an Engine.IO message (4) holding a Socket.IO event (2). The echo comes
    // back with the same prefix, which is how OnFrame recognises it.
    static constexpr const char* kEcho = R"(42["echo",{"seq":12345,"x":1.5,"name":"fighter"}])";

    // Joining takes two exchanges: the server's open packet (0 and a JSON object) is answered with
    // 40, and the server's own 40 then marks the client as joined. A ping (2) is answered with a
    // pong (3), or the server would drop the connection.
    void OnFrame(const WebSocketPtr& c, const std::string& text) {
        if (text.rfind("42", 0) == 0) {
            // Under load nobody waits on answered_, so the atomic count is enough and the mutex is
            // left out of the measured path.
            if (running_) {
                ++answers_;
                c->Send(kEcho);
                return;
            }
            {
                std::lock_guard lock(mutex_);
                ++answers_;
            }
            answered_.notify_one();
        } else if (text == "2") {
            c->Send("3");
        } else if (text.rfind("0{", 0) == 0) {
            c->Send("40");
        } else if (text.rfind("40", 0) == 0) {
            ++joined_;
        }
    }

    int inFlight_;
    std::atomic<int> joined_{0};
    std::atomic<bool> running_{false};
    std::mutex mutex_;
    std::condition_variable answered_;
    std::atomic<long> answers_{0};
    // Members are destroyed in reverse order, so the sockets go before the mutex, condition
    // variable and counters that OnFrame uses.
    benchkit::RawSockets net_;  // last: closed first
};

std::string PeersDir() { return testkit::NodePeer::PeersDir(RA_SOURCE_ASSETS); }

// The server under test, either ours (echo on its io threads) or the npm one in a child process.
struct EchoServer {
    std::unique_ptr<SocketIoServer> ours;
    std::unique_ptr<testkit::NodePeer> npm;
    int port = 0;
    // Set when the chosen server could not be brought up; empty otherwise.
    std::string error;

    explicit EchoServer(bool useOurs) {
        if (useOurs) {
            SocketIoServerOptions o;
            o.server.threads = 6;
            o.handlersOnIoThreads = true;
            ours = std::make_unique<SocketIoServer>(o);
            // The handler captures the heap object's address, which stays the same even if the
            // EchoServer holding the unique_ptr is moved.
            SocketIoServer* s = ours.get();
            ours->On("echo", [s](uint64_t id, const nlohmann::json& args) { s->Emit(id, "echo", args); });
            if (!ours->Start()) error = "our server did not start";
            port = ours->Port();
            return;
        }
        if (auto missing = testkit::NodePeer::Missing(PeersDir()); !missing.empty()) {
            error = missing;
            return;
        }
        npm = std::make_unique<testkit::NodePeer>(PeersDir(), "server.js", std::vector<std::string>{"--quiet"});
        // The child reports its port in this message, so waiting for it both confirms that the
        // server is up and tells the clients where to connect.
        auto listening = npm->WaitFor("listening", 15);
        if (!listening) {
            error = "the npm server did not start";
            return;
        }
        port = (*listening)["listening"].get<int>();
    }
};

// Zero means the npm reference has not run, for instance because it was filtered out; the ratio
// counters are then left out.
double g_npmRate = 0;
double g_npmRoundTrip = 0;

void BM_EchoMessagesPerSecond(benchmark::State& state) {
    bool useOurs = state.range(0) == 1;
    auto started = benchkit::StartServer<EchoServer>(state, useOurs);
    if (!started) return;
    EchoServer& server = *started;
    double rate = 0;
    for (auto _ : state) {
        LoadClients clients(server.port, kClients, kInFlight);
        if (!clients.WaitJoined(10)) {
            state.SkipWithError("the load clients could not join");
            return;
        }
        clients.Go();
        std::this_thread::sleep_for(std::chrono::milliseconds(200));  // warm up
        long before = clients.Answers();
        auto start = std::chrono::steady_clock::now();
        std::this_thread::sleep_for(std::chrono::duration<double>(kSeconds));
        long answered = clients.Answers() - before;
        // The real elapsed time is used because a sleep can last longer than asked: 150,000
        // answers in 1.5 s give 100,000 per second.
        double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        clients.Halt();
        rate = double(answered) / seconds;
        // Only the counting window is reported as the iteration's time, without joining and
        // warm-up.
        state.SetIterationTime(seconds);
    }
    state.counters["messages_per_second"] = rate;
    if (!useOurs) g_npmRate = rate;
    if (useOurs && g_npmRate > 0) state.counters["times_npm_rate"] = rate / g_npmRate;
    state.SetLabel(useOurs ? "our server" : "npm socket.io server");
}

void BM_EchoRoundTrip(benchmark::State& state) {
    bool useOurs = state.range(0) == 1;
    auto started = benchkit::StartServer<EchoServer>(state, useOurs);
    if (!started) return;
    EchoServer& server = *started;
    // Go is not called here, so running_ stays false and every answer takes OnFrame's notifying
    // branch that RoundTrip waits for.
    LoadClients clients(server.port, 1, 0);
    if (!clients.WaitJoined(10)) {
        state.SkipWithError("the client could not join");
        return;
    }
    auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        if (!clients.RoundTrip()) {
            state.SkipWithError("no answer");
            return;
        }
    }
    double micros =
        std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count() / double(state.iterations());
    state.counters["round_trip_us"] = micros;
    if (!useOurs) g_npmRoundTrip = micros;
    // Ours over npm, so below 1 means our server is quicker: 40 us against 80 us gives 0.5.
    if (useOurs && g_npmRoundTrip > 0) state.counters["times_npm_round_trip"] = micros / g_npmRoundTrip;
    state.SetLabel(useOurs ? "our server" : "npm socket.io server");
}

double g_npmPairRoundTrip = 0;

// One echo at a time through a whole Socket.IO pair: our client (answers handed to this thread the way the
// game gets them) and our server, or the npm client and the npm server (timed inside the npm client).
void BM_PairRoundTrip(benchmark::State& state) {
    const bool useOurs = state.range(0) == 1;
    auto started = benchkit::StartServer<EchoServer>(state, useOurs);
    if (!started) return;
    EchoServer& server = *started;
    const std::string address = "http://127.0.0.1:" + std::to_string(server.port);
    double micros = 0;
    if (useOurs) {
        SocketIoClient client(address);
        long answers = 0;
        // A plain long is enough, since the handler runs on this thread while DrainUntil works
        // through the queue.
        client.On("echo", [&](const nlohmann::json&) { ++answers; });
        client.Connect();
        if (!DrainUntil([&] { return client.IsOpen(); }, 10)) {
            state.SkipWithError("our client did not connect");
            return;
        }
        const nlohmann::json body = {{"seq", 12345}, {"x", 1.5}, {"name", "fighter"}};
        const auto start = std::chrono::steady_clock::now();
        for (auto _ : state) {
            const long want = answers + 1;
            client.Emit("echo", body);
            if (!DrainUntil([&] { return answers >= want; }, 5)) {
                state.SkipWithError("no answer");
                return;
            }
        }
        micros = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count() /
                 double(state.iterations());
    } else {
        testkit::NodePeer npmClient(PeersDir(), "client.js", {address});
        if (!npmClient.WaitFor("connect", 15)) {
            state.SkipWithError("the npm client did not connect");
            return;
        }
        for (auto _ : state) {
            // One command starts the whole batch, so the cost of talking to the child process is
            // not part of each round trip.
            npmClient.Send({{"roundtrips", 20000}});
            auto figure = npmClient.WaitFor("roundtrip_us", 60);
            if (!figure) {
                state.SkipWithError("the npm client gave no figure");
                return;
            }
            micros = (*figure)["roundtrip_us"].get<double>();
            // Rebuilds the batch's time from its mean: 50 us times 20,000 is 1 s.
            state.SetIterationTime(micros * 20000 / 1e6);
        }
    }
    state.counters["round_trip_us"] = micros;
    if (!useOurs) g_npmPairRoundTrip = micros;
    // The other way up from times_npm_round_trip: npm over ours, so above 1 means our pair is
    // quicker.
    if (useOurs && g_npmPairRoundTrip > 0) state.counters["times_npm_pair_rate"] = g_npmPairRoundTrip / micros;
    state.SetLabel(useOurs ? "our client and server" : "npm client and server");
}

}  // namespace

// Registered apart from our pair because only the npm branch sets its iteration time by hand, and
// first so that its figure is there for the ratio.
BENCHMARK(BM_PairRoundTrip)->Arg(0)->Iterations(1)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PairRoundTrip)->Arg(1)->MinTime(1.0)->Unit(benchmark::kMicrosecond);

// The npm reference runs first so the runs of our server can report the ratio.
BENCHMARK(BM_EchoMessagesPerSecond)->Arg(0)->Arg(1)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EchoRoundTrip)->Arg(0)->Arg(1)->MinTime(1.0)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
