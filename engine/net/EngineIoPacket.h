// Engine.IO (protocol 4) packets as they travel in WebSocket text frames: one type digit, then data.
#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace engine::net {

enum class EngineIoType : char {
    Open = '0',
    Close = '1',
    Ping = '2',
    Pong = '3',
    Message = '4',
    Upgrade = '5',
    Noop = '6',
};

struct EngineIoPacket {
    EngineIoType type = EngineIoType::Noop;
    std::string data;

    std::string Encode() const;
    /// Reads one text frame; nullopt (with `error` filled) when it is empty or of an unknown type.
    static std::optional<EngineIoPacket> Decode(std::string_view frame, std::string* error = nullptr);
};

/// The server's open packet data.
struct EngineIoHandshake {
    std::string sid;
    /// Real milliseconds between the server's pings.
    int pingInterval = 25000;
    /// Real milliseconds the server waits for a pong (and the client for the next ping, on top of the interval).
    int pingTimeout = 20000;
    /// Largest packet the server accepts, bytes.
    long long maxPayload = 1000000;

    std::string Encode() const;
    /// Reads the open packet's JSON; nullopt when it is not an object with a text "sid" and positive times.
    static std::optional<EngineIoHandshake> Decode(std::string_view data, std::string* error = nullptr);
};

}  // namespace engine::net
