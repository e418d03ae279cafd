// Socket.IO (protocol 5) packets carried in Engine.IO message packets.
#pragma once
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace engine::net {

enum class SocketIoType : char {
    Connect = '0',
    Disconnect = '1',
    Event = '2',
    Ack = '3',
    ConnectError = '4',
    BinaryEvent = '5',
    BinaryAck = '6',
};

struct SocketIoPacket {
    SocketIoType type = SocketIoType::Event;
    std::string nsp = "/";
    /// Acknowledgement id; -1 when none.
    int64_t id = -1;
    /// Connect: the auth or sid object (may be null); Event: the array [name, args...];
    /// Ack: the array of answers; ConnectError: the error object.
    nlohmann::json data;

    std::string Encode() const;
    /// Reads one packet; nullopt (with `error` filled) for an unknown type, a bad namespace, bad JSON,
    /// a payload of the wrong shape for its type, or binary attachments (not supported).
    static std::optional<SocketIoPacket> Decode(std::string_view text, std::string* error = nullptr);

    /// An event packet: [name, args...] where `args` is an array of arguments.
    static SocketIoPacket MakeEvent(const std::string& name, const nlohmann::json& args, const std::string& nsp = "/");
    /// The event name of an Event packet (empty otherwise).
    std::string EventName() const;
    /// The arguments of an Event packet, as an array (empty when none).
    nlohmann::json EventArgs() const;
};

}  // namespace engine::net
