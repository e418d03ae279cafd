// Number formatting and parsing that never depends on the user's locale.
#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace engine::Format {

/// Integer with "," group separators: 12500 -> "12,500", -1250 -> "-1,250".
std::string Group(int64_t value);
/// General float form with 7 significant digits, no trailing zeros: 57.5 -> "57.5", 2/3 -> "0.6666667".
std::string General(float value);
/// Same as General for doubles, 15 significant digits.
std::string General(double value);
/// Room for any General text.
inline constexpr size_t kGeneralChars = 64;
/// General(float)'s text written into `buf`, for a caller that builds a longer text without a string per number.
/// The view lies in `buf` or in a constant.
std::string_view General(float value, std::span<char, kGeneralChars> buf);
/// Two-digit zero-padded integer: 5 -> "05", 123 -> "123".
std::string D2(int value);
/// Whole seconds as "H:M:S", each field two digits: 3725 -> "01:02:05".
std::string HMS(int64_t seconds);
/// Whole seconds as "MM:SS": 75 -> "01:15".
std::string MS(int64_t seconds);
/// The machine's local time of day now, as "H:M:S" in decimal without leading zeros (hours 0..23): "9:5:30".
std::string LocalTimeOfDay();
/// The machine's local date and time now, as "YYYY-MM-DD HH:MM:SS" (for logs and server records).
std::string LocalDateTime();

}  // namespace engine::Format

namespace engine::Parse {

/// Parses a float, ignoring the locale; accepts "1.25" and the decimal comma "1,25". Surrounding blanks allowed.
/// Refuses NaN, infinities, values beyond the type's range and doubled signs ("+-5").
std::optional<float> Float(std::string_view text);
std::optional<double> Double(std::string_view text);
/// Parses a base-10 integer (optional sign, surrounding blanks allowed).
std::optional<int64_t> Int(std::string_view text);
/// Float or the fallback.
float FloatOr(std::string_view text, float fallback);
/// Int or the fallback (values outside int range give the fallback).
int IntOr(std::string_view text, int fallback);

}  // namespace engine::Parse
