// Socket.IO packet text form: <type>[<nsp>,][<id>][<json>].
#include "engine/net/SocketIoPacket.h"

#include "engine/core/JsonReader.h"

namespace engine::net {
namespace {

void SetError(std::string* error, const char* text) {
    if (error) *error = text;
}

}  // namespace

std::string SocketIoPacket::Encode() const {
    // The enum's values are the digit characters themselves, so the cast gives the text form
    // directly.
    std::string out(1, char(type));
    // The default namespace is left out; joining "/chat" without a payload gives "0/chat,".
    if (nsp != "/" && !nsp.empty()) out += nsp + ",";
    if (id >= 0) out += std::to_string(id);
    // Invalid UTF-8 in a string is replaced; the default error handler would throw instead.
    if (!data.is_null()) out += data.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    return out;
}

// Reads left to right with `at` as the cursor. In 2/chat,12["hi",1] the comma is at 6, so the
// namespace is "/chat", the id is 12, and the JSON starts at 9.
std::optional<SocketIoPacket> SocketIoPacket::Decode(std::string_view text, std::string* error) {
    if (text.empty()) {
        SetError(error, "empty packet");
        return std::nullopt;
    }
    SocketIoPacket p;
    char t = text[0];
    if (t < '0' || t > '6') {
        SetError(error, "unknown packet type");
        return std::nullopt;
    }
    p.type = SocketIoType(t);
    if (p.type == SocketIoType::BinaryEvent || p.type == SocketIoType::BinaryAck) {
        SetError(error, "binary attachments are not supported");
        return std::nullopt;
    }
    size_t at = 1;
    if (at < text.size() && text[at] == '/') {
        size_t comma = text.find(',', at);
        if (comma == std::string_view::npos) {
            SetError(error, "namespace without its comma");
            return std::nullopt;
        }
        p.nsp = std::string(text.substr(at, comma - at));
        at = comma + 1;
    }
    size_t idStart = at;
    while (at < text.size() && text[at] >= '0' && text[at] <= '9') ++at;
    if (at > idStart) {
        // Fifteen digits always fit a long long, so std::stoll below cannot throw for range.
        if (at - idStart > 15) {
            SetError(error, "acknowledgement id too long");
            return std::nullopt;
        }
        p.id = std::stoll(std::string(text.substr(idStart, at - idStart)));
    }
    std::string_view payload = text.substr(at);
    if (!payload.empty()) {
        bool tooDeep = false;
        // Parse errors come back as a discarded value. An empty payload skips this and leaves the
        // data null, which the checks below accept or refuse by type.
        p.data = ParseBoundedJson(payload, kMaxJsonDepth, &tooDeep);
        if (p.data.is_discarded()) {
            SetError(error, tooDeep ? "JSON nested too deep" : "bad JSON");
            return std::nullopt;
        }
    }
    switch (p.type) {
        case SocketIoType::Connect:
            if (!p.data.is_null() && !p.data.is_object()) {
                SetError(error, "connect payload is not an object");
                return std::nullopt;
            }
            break;
        case SocketIoType::Event:
            // The order matters: the first element is looked at only once the data is known to be
            // a non-empty array. EventName and EventArgs rely on this shape.
            if (!p.data.is_array() || p.data.empty() || !p.data[0].is_string()) {
                SetError(error, "event payload is not [name, ...]");
                return std::nullopt;
            }
            break;
        case SocketIoType::Ack:
            // A negative id means that the text had none.
            if (!p.data.is_array() || p.id < 0) {
                SetError(error, "acknowledgement without id or array");
                return std::nullopt;
            }
            break;
        case SocketIoType::ConnectError:
            if (!p.data.is_null() && !p.data.is_object() && !p.data.is_string()) {
                SetError(error, "connect error payload is not an object");
                return std::nullopt;
            }
            break;
        default:
            break;
    }
    return p;
}

// An array is spread into separate arguments, null adds none, and any other value becomes the only
// one. To send one array as a single argument, wrap it: [[1,2]] yields ["name",[1,2]].
SocketIoPacket SocketIoPacket::MakeEvent(const std::string& name, const nlohmann::json& args, const std::string& nsp) {
    SocketIoPacket p;
    p.type = SocketIoType::Event;
    p.nsp = nsp;
    p.data = nlohmann::json::array({name});
    if (args.is_array()) {
        for (const auto& a : args) p.data.push_back(a);
    } else if (!args.is_null()) {
        p.data.push_back(args);
    }
    return p;
}

// Gives an empty string for other types or a malformed payload, since a packet can also be filled
// in without Decode.
std::string SocketIoPacket::EventName() const {
    if (type != SocketIoType::Event || !data.is_array() || data.empty() || !data[0].is_string()) return {};
    return data[0].get<std::string>();
}

nlohmann::json SocketIoPacket::EventArgs() const {
    nlohmann::json args = nlohmann::json::array();
    if (type != SocketIoType::Event || !data.is_array()) return args;
    // Starts at 1 to skip the name: ["move",1,2] gives [1,2], and ["move"] gives an empty array.
    for (size_t i = 1; i < data.size(); ++i) args.push_back(data[i]);
    return args;
}

}  // namespace engine::net
