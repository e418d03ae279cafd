// Address parsing, query encoding and the secret mask used before any address is logged.
#include "engine/net/Url.h"

#include <algorithm>
#include <cctype>

namespace engine::net {
namespace {

// Splits addresses, translates query strings to and from parameter lists, and masks secret values
// for logging. ParseUrl leaves path and query percent-encoded; decoding happens in DecodeQuery,
// one name or value at a time, after the text has been split at '&' and '='. In that order an
// encoded separator inside a value cannot break a pair apart. MaskSecrets works on the raw text
// instead of a parsed Url, so it also handles addresses that ParseUrl rejects.
std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return s;
}

// Decodes before comparing, so "%74oken" counts as "token". It looks for a substring, which means
// a harmless name such as "monkey" is masked too.
bool IsSecretName(const std::string& encodedName) {
    std::string name = Lower(PercentDecode(encodedName));
    return name.find("token") != std::string::npos || name.find("key") != std::string::npos;
}

// The value of one hex digit, or -1, by which PercentDecode recognises a malformed escape.
int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

std::optional<Url> ParseUrl(const std::string& text) {
    size_t schemeEnd = text.find("://");
    if (schemeEnd == std::string::npos) return std::nullopt;
    Url url;
    url.scheme = Lower(text.substr(0, schemeEnd));
    if (url.scheme != "ws" && url.scheme != "wss" && url.scheme != "http" && url.scheme != "https") return std::nullopt;
    size_t hostStart = schemeEnd + 3;
    // The host may be followed directly by a query or fragment, so a slash is not the only end to
    // look for.
    size_t pathStart = text.find_first_of("/?#", hostStart);
    std::string authority = text.substr(hostStart, pathStart == std::string::npos ? std::string::npos : pathStart - hostStart);
    if (size_t at = authority.rfind('@'); at != std::string::npos) authority = authority.substr(at + 1);
    // A bracketed IPv6 address contains colons itself, so its port is looked for after the ']':
    // "[::1]:8080" gives host "::1" and port "8080".
    if (!authority.empty() && authority[0] == '[') {
        size_t close = authority.find(']');
        if (close == std::string::npos) return std::nullopt;
        url.host = authority.substr(1, close - 1);
        if (close + 1 < authority.size() && authority[close + 1] == ':') url.port = authority.substr(close + 2);
    } else if (size_t colon = authority.rfind(':'); colon != std::string::npos) {
        url.host = authority.substr(0, colon);
        url.port = authority.substr(colon + 1);
    } else {
        url.host = authority;
    }
    if (url.host.empty()) return std::nullopt;
    if (url.port.empty()) url.port = url.Secure() ? "443" : "80";
    if (!std::all_of(url.port.begin(), url.port.end(), [](unsigned char c) { return std::isdigit(c); })) return std::nullopt;
    std::string rest = pathStart == std::string::npos ? "" : text.substr(pathStart);
    if (size_t hash = rest.find('#'); hash != std::string::npos) rest.resize(hash);
    size_t question = rest.find('?');
    url.path = rest.substr(0, question);
    if (question != std::string::npos) url.query = rest.substr(question + 1);
    if (url.path.empty() || url.path[0] != '/') url.path = "/" + url.path;
    return url;
}

// Works byte by byte, so a UTF-8 "é" becomes "%C3%A9". A space becomes "%20" and a plus "%2B",
// which PercentDecode turns back correctly even though it reads a bare '+' as a space.
std::string PercentEncode(const std::string& text) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (unsigned char c : text) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
            out += char(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

std::string PercentDecode(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '+') {
            out += ' ';
        } else if (text[i] == '%' && i + 2 < text.size() && HexValue(text[i + 1]) >= 0 && HexValue(text[i + 2]) >= 0) {
            out += char(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2]));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

std::string EncodeQuery(const QueryParameters& parameters) {
    std::string out;
    for (const auto& [name, value] : parameters) {
        if (!out.empty()) out += '&';
        out += PercentEncode(name) + "=" + PercentEncode(value);
    }
    return out;
}

// Keeps order and duplicates and skips empty pairs: "?a=1&&b" gives (a, 1) and (b, ""). Only the
// first '=' separates, so "k=x=y" has the value "x=y".
QueryParameters DecodeQuery(const std::string& query) {
    QueryParameters out;
    size_t start = !query.empty() && query[0] == '?' ? 1 : 0;
    while (start < query.size()) {
        size_t end = query.find('&', start);
        if (end == std::string::npos) end = query.size();
        std::string pair = query.substr(start, end - start);
        if (!pair.empty()) {
            size_t eq = pair.find('=');
            if (eq == std::string::npos) {
                out.emplace_back(PercentDecode(pair), "");
            } else {
                out.emplace_back(PercentDecode(pair.substr(0, eq)), PercentDecode(pair.substr(eq + 1)));
            }
        }
        start = end + 1;
    }
    return out;
}

std::string MaskSecrets(const std::string& url) {
    size_t question = url.find('?');
    if (question == std::string::npos) return url;
    size_t hash = url.find('#', question);
    std::string query = url.substr(question + 1, hash == std::string::npos ? std::string::npos : hash - question - 1);
    std::string out = url.substr(0, question + 1);
    size_t start = 0;
    bool first = true;
    // The `<=` allows one more round for an empty last pair, so the '&' at the end of "a=1&" is
    // kept.
    while (start <= query.size()) {
        size_t end = query.find('&', start);
        if (end == std::string::npos) end = query.size();
        std::string pair = query.substr(start, end - start);
        if (!first) out += '&';
        first = false;
        size_t eq = pair.find('=');
        std::string name = pair.substr(0, eq);
        if (eq != std::string::npos && IsSecretName(name)) {
            out += name + "=***";
        } else {
            out += pair;
        }
        start = end + 1;
        if (end == query.size()) break;
    }
    if (hash != std::string::npos) out += url.substr(hash);
    return out;
}

}  // namespace engine::net
