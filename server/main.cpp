// The game server program: ragdoll-arena-server --port P --data-dir D --database URL.
#include <spdlog/spdlog.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <iostream>
#include <thread>

#include "server/GameServer.h"

namespace {
// The handler does nothing but set this flag, and main polls it every 100 ms, so Stop runs on the
// main thread and not inside a signal handler.
std::atomic<bool> stopping{false};
void OnSignal(int) { stopping = true; }
}  // namespace

int main(int argc, char** argv) {
    server::ServerConfig config;
    bool help = false;
    std::string error;
    // A help request also returns false; `help` tells it from a bad argument, giving exit 0
    // instead of 2.
    if (!server::ParseArguments(argc, argv, config, help, error)) {
        if (help) {
            std::cout << server::Usage();
            return 0;
        }
        std::cerr << "ragdoll-arena-server: " << error << "\n" << server::Usage();
        return 2;
    }
    // Set before Start, so a signal during startup is remembered and ends the wait loop at once.
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    server::GameServer game(config);
    if (!game.Start()) return 1;
    std::cout << "listening on port " << game.Port() << std::endl;
    while (!stopping) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    spdlog::info("server: stopping");
    game.Stop();
    return 0;
}
