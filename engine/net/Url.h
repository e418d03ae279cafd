// Web addresses: splitting ws/wss/http/https addresses, query strings, and masking secrets for logs.
#pragma once
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace engine::net {

/// Ordered query parameters (name, value), not yet encoded.
using QueryParameters = std::vector<std::pair<std::string, std::string>>;

struct Url {
    std::string scheme;  // "ws", "wss", "http" or "https" (lower case)
    std::string host;
    std::string port;   // explicit, or the scheme's default
    std::string path;   // starts with '/'
    std::string query;  // encoded, without '?'
    bool Secure() const { return scheme == "wss" || scheme == "https"; }
};

/// Splits an absolute address; nullopt when it is not one of the four schemes or has no host.
std::optional<Url> ParseUrl(const std::string& text);
/// Percent-encodes everything but unreserved characters.
std::string PercentEncode(const std::string& text);
/// Undoes percent-encoding ('+' reads as a space); malformed escapes stay as they are.
std::string PercentDecode(const std::string& text);
/// "a=1&b=2" from parameters, each name and value encoded.
std::string EncodeQuery(const QueryParameters& parameters);
/// Parameters from an encoded query string (with or without a leading '?').
QueryParameters DecodeQuery(const std::string& query);
/// The address with the value of every query parameter whose name holds "token" or "key"
/// (any case) replaced by "***": the only form of an address that may be logged.
std::string MaskSecrets(const std::string& url);

}  // namespace engine::net
