// Small value types shared by the whole engine: 2D vectors, colours, rectangles.
#pragma once
#include <algorithm>
#include <cmath>

namespace engine {

// Plain value arithmetic for 2D geometry, colours and float helpers, with no shared state and no
// call order to keep. Operators and helpers return new values, while the compound assignments
// change the left side in place. Interpolation of vectors and colours takes t as given; the mathf
// float version limits it to 0..1 unless the unclamped one is called.
constexpr float kPi = 3.14159265358979323846f;
constexpr float kDeg2Rad = kPi / 180.0f;
constexpr float kRad2Deg = 180.0f / kPi;

struct Vec2 {
    float x = 0, y = 0;
    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    Vec2& operator+=(Vec2 o) {
        x += o.x;
        y += o.y;
        return *this;
    }
    Vec2& operator-=(Vec2 o) {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    Vec2& operator*=(float s) {
        x *= s;
        y *= s;
        return *this;
    }
    constexpr bool operator==(const Vec2&) const = default;
    float Length() const { return std::sqrt(x * x + y * y); }
    constexpr float SqrLength() const { return x * x + y * y; }
    // A vector no longer than 1e-6 gives (0, 0), which avoids dividing by a zero or tiny length.
    // (3, 4) gives (0.6, 0.8).
    Vec2 Normalized() const {
        float l = Length();
        return l > 1e-6f ? Vec2{x / l, y / l} : Vec2{};
    }
    static constexpr float Dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
    // Positive when b lies counter-clockwise from a with y up, as (1, 0) and (0, 1) give 1;
    // swapping them flips the sign.
    static constexpr float Cross(Vec2 a, Vec2 b) { return a.x * b.y - a.y * b.x; }
    static float Distance(Vec2 a, Vec2 b) { return (a - b).Length(); }
    static constexpr Vec2 Lerp(Vec2 a, Vec2 b, float t) { return a + (b - a) * t; }
    static constexpr Vec2 Scale(Vec2 a, Vec2 b) { return {a.x * b.x, a.y * b.y}; }
    /// `from` moved toward `to` by at most `maxStep`; exactly `to` once it is that close.
    static Vec2 MoveTowards(Vec2 from, Vec2 to, float maxStep) {
        Vec2 d = to - from;
        float length = d.Length();
        // The second test keeps a tiny distance out of the division below even when maxStep is
        // smaller still. From (0, 0) to (3, 4) with step 2 the length is 5, so d is scaled by 0.4
        // to (1.2, 1.6).
        if (length <= maxStep || length < 1e-6f) return to;
        return from + d * (maxStep / length);
    }
    /// Rotates by an angle in degrees, counter-clockwise.
    Vec2 Rotated(float degrees) const {
        float r = degrees * kDeg2Rad, c = std::cos(r), s = std::sin(r);
        return {x * c - y * s, x * s + y * c};
    }
};
constexpr Vec2 operator*(float s, Vec2 v) { return v * s; }

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
    constexpr bool operator==(const Color&) const = default;
    static constexpr Color Lerp(Color x, Color y, float t) {
        return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
    }
    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
    static constexpr Color Red() { return {1, 0, 0, 1}; }
    static constexpr Color Green() { return {0, 1, 0, 1}; }
    static constexpr Color Blue() { return {0, 0, 1, 1}; }
    static constexpr Color Yellow() { return {1, 0.92f, 0.016f, 1}; }
};

struct Rect {
    float x = 0, y = 0, w = 0, h = 0;
    // Edges count as inside, so rectangles that touch both contain the points they share; a
    // negative width or height contains nothing.
    constexpr bool Contains(Vec2 p) const { return p.x >= x && p.x <= x + w && p.y >= y && p.y <= y + h; }
    constexpr bool operator==(const Rect&) const = default;
};

namespace mathf {
/// The nearest int to the whole part of `v` (toward zero): beyond the int range it stays at the bound, NaN gives 0.
inline int SaturatingInt(double v) {
    // NaN is unequal to itself. This test comes first because NaN fails both bound tests below and
    // its cast to int is undefined.
    if (!(v == v)) return 0;
    if (v >= 2147483647.0) return 2147483647;
    if (v <= -2147483648.0) return -2147483647 - 1;
    return int(v);
}
/// a + b, held at the int range instead of wrapping.
inline int SaturatingAdd(int a, int b) { return SaturatingInt(double(a) + double(b)); }
// With lo above hi the result is hi, since the upper bound is applied last.
inline float Clamp(float v, float lo, float hi) { return std::min(std::max(v, lo), hi); }
inline float Clamp01(float v) { return Clamp(v, 0.f, 1.f); }
inline float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
inline float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
inline float MoveTowards(float cur, float target, float maxDelta) {
    if (std::fabs(target - cur) <= maxDelta) return target;
    return cur + (target > cur ? maxDelta : -maxDelta);
}
/// Difference b - a wrapped to [-180, 180) degrees.
inline float DeltaAngle(float a, float b) {
    // fmod keeps the sign of b - a and stays within -360..360, so one correction is enough: from
    // 350 to 10 gives -340, then 20. A half turn comes out as -180.
    float d = std::fmod(b - a, 360.f);
    if (d >= 180.f) d -= 360.f;
    if (d < -180.f) d += 360.f;
    return d;
}
inline bool Approximately(float a, float b) {
    // The tolerance grows with the larger magnitude but is at least 1e-6: about 0.001 near 1000.
    return std::fabs(a - b) <= std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), 1e-6f);
}
}  // namespace mathf

}  // namespace engine
