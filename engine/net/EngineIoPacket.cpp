// Engine.IO packet framing and the open-packet handshake.
#include "engine/net/EngineIoPacket.h"

#include <nlohmann/json.hpp>

#include "engine/core/JsonReader.h"

namespace engine::net {
namespace {

// Converts Engine.IO packets to and from text frames, and the open packet's JSON to and from a
// handshake. Both Decode functions check their input before using it and report a failure as
// nullopt, with a reason if the caller passed a string for it.
void SetError(std::string* error, const char* text) {
    if (error) *error = text;
}

}  // namespace

std::string EngineIoPacket::Encode() const {
    std::string out;
    out.reserve(data.size() + 1);
    // The enum values are the digit characters themselves: a Message with data "hi" becomes "4hi".
    out += char(type);
    out += data;
    return out;
}

std::optional<EngineIoPacket> EngineIoPacket::Decode(std::string_view frame, std::string* error) {
    if (frame.empty()) {
        SetError(error, "empty packet");
        return std::nullopt;
    }
    char t = frame[0];
    // The enum covers '0' to '6' without gaps, so after this check the cast yields a named type.
    if (t < '0' || t > '6') {
        SetError(error, "unknown packet type");
        return std::nullopt;
    }
    return EngineIoPacket{EngineIoType(t), std::string(frame.substr(1))};
}

std::string EngineIoHandshake::Encode() const {
    nlohmann::json j = {{"sid", sid},
                        {"upgrades", nlohmann::json::array()},
                        {"pingInterval", pingInterval},
                        {"pingTimeout", pingTimeout},
                        {"maxPayload", maxPayload}};
    return j.dump();
}

std::optional<EngineIoHandshake> EngineIoHandshake::Decode(std::string_view data, std::string* error) {
    auto j = ParseBoundedJson(data);
    if (j.is_discarded() || !j.is_object()) {
        SetError(error, "open packet is not a JSON object");
        return std::nullopt;
    }
    auto sid = j.find("sid");
    // The order matters: get_ref throws on a value that is not a string.
    if (sid == j.end() || !sid->is_string() || sid->get_ref<const std::string&>().empty()) {
        SetError(error, "open packet has no sid");
        return std::nullopt;
    }
    EngineIoHandshake h;
    h.sid = sid->get<std::string>();
    auto readTime = [&](const char* name, int& into) {
        auto it = j.find(name);
        if (it == j.end()) return true;
        // A missing time keeps its default, but 0, 2.5 or "25000" rejects the whole handshake. The
        // upper bound of one hour also keeps the value within int.
        if (!it->is_number_integer() || it->get<long long>() <= 0 || it->get<long long>() > 3600000) return false;
        into = int(it->get<long long>());
        return true;
    };
    if (!readTime("pingInterval", h.pingInterval) || !readTime("pingTimeout", h.pingTimeout)) {
        SetError(error, "open packet has a bad ping time");
        return std::nullopt;
    }
    // Unlike the ping times, an unusable maxPayload is ignored and the default stays.
    if (auto it = j.find("maxPayload"); it != j.end() && it->is_number_integer() && it->get<long long>() > 0)
        h.maxPayload = it->get<long long>();
    return h;
}

}  // namespace engine::net
