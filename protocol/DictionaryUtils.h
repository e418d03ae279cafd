// The message codec: a record lists its public fields once (`Fields`), and the codec turns it into a JSON
// object and fills it back from one. Own fields come first, the base class's fields last.
#pragma once
#include <cmath>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

namespace QVNet {

template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};
template <class T>
struct IsVector : std::false_type {};
template <class T>
struct IsVector<std::vector<T>> : std::true_type {};

namespace Extension {
/// True exactly for a list type.
template <class T>
constexpr bool IsGenericList() {
    return IsVector<T>::value;
}
}  // namespace Extension

class DictionaryUtils {
public:
    /// The record as a JSON object; null for a missing nested record.
    template <class T>
    static nlohmann::json encode(const T& obj) {
        nlohmann::json out = nlohmann::json::object();
        Encoder e{out};
        const_cast<T&>(obj).Fields(e);
        return out;
    }
    template <class T>
    static nlohmann::json encode(const std::optional<T>& obj) {
        return obj ? encode(*obj) : nlohmann::json();
    }

    /// Fills `ret` from `dict`: a field whose name is absent keeps its value, unknown keys are ignored.
    /// False when a value has the wrong shape (the record may then be partly filled).
    template <class T>
    static bool Decode(T& ret, const nlohmann::json& dict) {
        if (!dict.is_object()) return false;
        Decoder d{dict};
        ret.Fields(d);
        return d.ok;
    }

private:
    template <class T>
    static constexpr bool kPlain = std::is_arithmetic_v<T> || std::is_same_v<T, std::string>;

    template <class T>
    static nlohmann::json Value(const T& v) {
        if constexpr (kPlain<T>) {
            return v;
        } else if constexpr (IsOptional<T>::value) {
            return v ? Value(*v) : nlohmann::json();
        } else if constexpr (IsVector<T>::value) {
            nlohmann::json a = nlohmann::json::array();
            for (const auto& e : v) a.push_back(Value(e));
            return a;
        } else {
            return encode(v);
        }
    }

    struct Encoder {
        nlohmann::json& out;
        template <class T>
        void operator()(const char* name, const T& v) {
            // A missing nested record is left out; a missing text is written as null.
            if constexpr (IsOptional<T>::value) {
                if (!v && !std::is_same_v<typename T::value_type, std::string>) return;
            }
            out[name] = Value(v);
        }
    };

    template <class T>
    static bool Read(const nlohmann::json& j, T& v) {
        if constexpr (std::is_same_v<T, bool>) {
            if (j.is_boolean()) return v = j.get<bool>(), true;
            if (j.is_null()) return true;
            return false;
        } else if constexpr (std::is_integral_v<T>) {
            // Numbers outside the field's range are held at its ends instead of wrapping.
            using Limits = std::numeric_limits<T>;
            if (j.is_number_unsigned()) {
                const uint64_t u = j.get<uint64_t>();
                return v = u > uint64_t(Limits::max()) ? Limits::max() : T(u), true;
            }
            if (j.is_number_integer()) {
                const int64_t i = j.get<int64_t>();
                if (Limits::is_signed && i < int64_t(Limits::min())) return v = Limits::min(), true;
                if (!Limits::is_signed && i < 0) return v = 0, true;
                if (i > 0 && uint64_t(i) > uint64_t(Limits::max())) return v = Limits::max(), true;
                return v = T(i), true;
            }
            if (j.is_number_float()) {
                double d = j.get<double>();
                if (!std::isfinite(d)) return false;
                d = std::trunc(d);
                if (d <= double(Limits::min())) return v = Limits::min(), true;
                if (d >= double(Limits::max())) return v = Limits::max(), true;
                return v = T(d), true;
            }
            return j.is_null();
        } else if constexpr (std::is_floating_point_v<T>) {
            if (j.is_number()) return v = T(j.get<double>()), true;
            return j.is_null();
        } else if constexpr (std::is_same_v<T, std::string>) {
            v = j.is_string() ? j.get<std::string>() : j.is_null() ? std::string() : j.dump();
            return true;
        } else if constexpr (IsOptional<T>::value) {
            if (j.is_null()) return v.reset(), true;
            typename T::value_type inner{};
            if (!Read(j, inner)) return false;
            v = std::move(inner);
            return true;
        } else if constexpr (IsVector<T>::value) {
            if (!j.is_array()) return false;
            T list;
            for (const auto& e : j) {
                typename T::value_type item{};
                if (!Read(e, item)) return false;
                list.push_back(std::move(item));
            }
            v = std::move(list);
            return true;
        } else {
            T fresh{};
            if (!Decode(fresh, j)) return false;
            v = std::move(fresh);
            return true;
        }
    }

    struct Decoder {
        const nlohmann::json& in;
        bool ok = true;
        template <class T>
        void operator()(const char* name, T& v) {
            if (!ok) return;
            auto it = in.find(name);
            if (it != in.end() && !Read(*it, v)) ok = false;
        }
    };
};

/// A copy of a message for the log, with tokens and account codes masked.
nlohmann::json MaskSecrets(const nlohmann::json& message);

}  // namespace QVNet
