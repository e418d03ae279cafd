// Locale-independent formatting and parsing, built on <charconv>.
#include "engine/core/Format.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <cstdio>
#include <ctime>

namespace engine::Format {

std::string Group(int64_t value) {
    bool neg = value < 0;
    uint64_t mag = neg ? uint64_t(0) - uint64_t(value) : uint64_t(value);
    std::string digits = std::to_string(mag);
    std::string out;
    out.reserve(digits.size() + digits.size() / 3 + 1);
    int lead = int(digits.size() % 3);
    for (size_t i = 0; i < digits.size(); ++i) {
        if (i != 0 && (int(i) - lead) % 3 == 0) out.push_back(',');
        out.push_back(digits[i]);
    }
    return neg ? "-" + out : out;
}

namespace {
template <class F>
std::string_view GeneralImpl(F value, int precision, std::span<char, kGeneralChars> buf) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    auto res = std::to_chars(buf.data(), buf.data() + buf.size(), value, std::chars_format::general, precision);
    std::string_view s(buf.data(), size_t(res.ptr - buf.data()));
    // to_chars general trims trailing zeros already; normalise the exponent to the "E+07" form.
    if (auto e = s.find('e'); e != std::string_view::npos) buf[e] = 'E';
    if (s == "-0") return "0";
    return s;
}
}  // namespace

std::string General(float value) {
    char buf[kGeneralChars];
    return std::string(GeneralImpl(value, 7, buf));
}
std::string General(double value) {
    char buf[kGeneralChars];
    return std::string(GeneralImpl(value, 15, buf));
}
std::string_view General(float value, std::span<char, kGeneralChars> buf) { return GeneralImpl(value, 7, buf); }

std::string D2(int value) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02d", value);
    return buf;
}

std::string HMS(int64_t seconds) {
    if (seconds < 0) seconds = 0;
    char buf[64];
    std::snprintf(buf, sizeof buf, "%02lld:%02lld:%02lld", (long long)(seconds / 3600), (long long)(seconds / 60 % 60),
                  (long long)(seconds % 60));
    return buf;
}

std::string MS(int64_t seconds) {
    if (seconds < 0) seconds = 0;
    char buf[48];
    std::snprintf(buf, sizeof buf, "%02lld:%02lld", (long long)(seconds / 60), (long long)(seconds % 60));
    return buf;
}

std::string LocalTimeOfDay() {
    std::time_t t = std::time(nullptr);
    std::tm local{};
    localtime_r(&t, &local);
    return std::to_string(local.tm_hour) + ":" + std::to_string(local.tm_min) + ":" + std::to_string(local.tm_sec);
}

std::string LocalDateTime() {
    std::time_t t = std::time(nullptr);
    std::tm local{};
    localtime_r(&t, &local);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M:%S", &local);
    return buf;
}

}  // namespace engine::Format

namespace engine::Parse {
namespace {
std::string_view Trim(std::string_view t) {
    while (!t.empty() && (t.front() == ' ' || t.front() == '\t' || t.front() == '\r' || t.front() == '\n')) t.remove_prefix(1);
    while (!t.empty() && (t.back() == ' ' || t.back() == '\t' || t.back() == '\r' || t.back() == '\n')) t.remove_suffix(1);
    return t;
}

/// "+-5", "--5": a number has one sign at most.
bool DoubledSign(std::string_view t) { return t.size() >= 2 && (t[0] == '+' || t[0] == '-') && (t[1] == '+' || t[1] == '-'); }

template <class F>
std::optional<F> FloatImpl(std::string_view text) {
    text = Trim(text);
    if (text.empty()) return std::nullopt;
    std::string s(text);
    // The designers' tables use the decimal comma in places: one comma and no point reads as a decimal mark.
    if (s.find('.') == std::string::npos) {
        auto c = s.find(',');
        if (c != std::string::npos && s.find(',', c + 1) == std::string::npos) s[c] = '.';
    }
    const char* b = s.data();
    const char* e = s.data() + s.size();
    if (DoubledSign(std::string_view(b, size_t(e - b)))) return std::nullopt;
    if (*b == '+') ++b;
    F v{};
    auto res = std::from_chars(b, e, v);
    // from_chars also reads "nan" and "inf": no table means those, so they are refused like any other word.
    if (res.ec != std::errc() || res.ptr != e || !std::isfinite(v)) return std::nullopt;
    return v;
}
}  // namespace

std::optional<float> Float(std::string_view text) { return FloatImpl<float>(text); }
std::optional<double> Double(std::string_view text) { return FloatImpl<double>(text); }

std::optional<int64_t> Int(std::string_view text) {
    text = Trim(text);
    if (DoubledSign(text)) return std::nullopt;
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty()) return std::nullopt;
    int64_t v{};
    auto res = std::from_chars(text.data(), text.data() + text.size(), v);
    if (res.ec != std::errc() || res.ptr != text.data() + text.size()) return std::nullopt;
    return v;
}

float FloatOr(std::string_view text, float fallback) { return Float(text).value_or(fallback); }

int IntOr(std::string_view text, int fallback) {
    auto v = Int(text);
    if (!v || *v < INT_MIN || *v > INT_MAX) return fallback;
    return int(*v);
}

}  // namespace engine::Parse
