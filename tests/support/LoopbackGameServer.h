// Our game server on a loopback port with its own throw-away data folder, for the tests that play against it.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "server/GameServer.h"
#include "support/Harness.h"

namespace testkit {

struct LoopbackGameServer {
    LoopbackGameServer() {
        server::ServerConfig config;
        config.port = 0;
        config.dataDir = data.path;
        srv = std::make_unique<server::GameServer>(config);
        EXPECT_TRUE(srv->Start());
    }
    unsigned short Port() const { return srv->Port(); }
    /// The address the game's setting "server.address" takes.
    std::string Address() const { return "ws://127.0.0.1:" + std::to_string(Port()); }

    TempDir data;
    std::unique_ptr<server::GameServer> srv;
};

}  // namespace testkit
