// Raw Engine.IO clients shared by the network benches: connect many websockets to one port, count the ones that
// closed, wait for a count to fill, and shut everything down before the owner's counters go away.
// Keep it as the owner's last member: it connects from the owner's constructor body and, destroyed first, stops
// its io threads while the owner's counters still live.
#pragma once
#include <benchmark/benchmark.h>
#include <spdlog/spdlog.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/net/IoThreads.h"
#include "engine/net/WebSocketClient.h"

namespace benchkit {

class RawSockets {
    // First: the sockets, bound to these threads' contexts, must go before them.
    std::vector<std::unique_ptr<engine::net::IoThreads>> io_;

public:
    using FrameHandler = std::function<void(const engine::net::WebSocketPtr&, const std::string&)>;

    RawSockets() = default;
    RawSockets(const RawSockets&) = delete;
    RawSockets& operator=(const RawSockets&) = delete;
    ~RawSockets() {
        for (auto& s : sockets) s->Close();
        for (int i = 0; i < 400 && closed < int(sockets.size()); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        for (auto& threads : io_) threads->Stop();
    }

    void Connect(int port, int clients, int ioThreads, FrameHandler onFrame) {
        for (int i = 0; i < ioThreads; ++i) io_.push_back(std::make_unique<engine::net::IoThreads>(1));
        const std::string url = "ws://127.0.0.1:" + std::to_string(port) + "/socket.io/?EIO=4&transport=websocket";
        for (int i = 0; i < clients; ++i) {
            engine::net::WebSocketEvents e;
            e.onMessage = [onFrame](const engine::net::WebSocketPtr& c, std::string&& text) { onFrame(c, text); };
            e.onClose = [this](const engine::net::WebSocketPtr&, const std::string&) { ++closed; };
            sockets.push_back(engine::net::ConnectWebSocket(io_[size_t(i) % io_.size()]->Context(), url, {}, e));
        }
    }

    /// True once `count` reaches the number of clients; false after `seconds` or when a connection closed.
    bool WaitAll(const std::atomic<int>& count, double seconds) const {
        const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (count < int(sockets.size())) {
            if (std::chrono::steady_clock::now() > until || closed > 0) return false;
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        return true;
    }

    std::vector<engine::net::WebSocketPtr> sockets;
    std::atomic<int> closed{0};
};

/// The server of a run (ours or the npm reference), or null after marking the run skipped.
template <class Server>
std::unique_ptr<Server> StartServer(benchmark::State& state, bool useOurs) {
    spdlog::set_level(spdlog::level::warn);
    auto server = std::make_unique<Server>(useOurs);
    if (server->error.empty()) return server;
    state.SkipWithError(server->error.c_str());
    return nullptr;
}

}  // namespace benchkit
