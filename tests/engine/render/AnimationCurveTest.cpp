// Animation curves: values at and between Hermite keys, clamping outside them, presets and the JSON forms.
#include <gtest/gtest.h>

#include "engine/render/AnimationCurve.h"

using namespace engine;

TEST(AnimationCurve, ValuesAtBetweenAndOutsideKeys) {
    AnimationCurve lin = AnimationCurve::Linear(0, 0, 2, 10);
    AnimationCurve ease = AnimationCurve::EaseInOut(0, 0, 1, 1);
    AnimationCurve custom({{1, 0, 0, -2}, {0, 0, 0, 2}, {2, 3, 0, 0}});  // unsorted on purpose
    struct {
        const AnimationCurve& c;
        float t, want;
    } cases[] = {
        {lin, 0, 0},
        {lin, 0.5f, 2.5f},
        {lin, 2, 10},
        {lin, -1, 0},
        {lin, 3, 10},
        {ease, 0.25f, 0.15625f},
        {ease, 0.5f, 0.5f},
        {ease, 0.75f, 0.84375f},
        {ease, 1, 1},
        // Between (0, 0, out 2) and (1, 0, in 0): h10 * 2 = (s^3 - 2 s^2 + s) * 2 at s = 0.5.
        {custom, 0.5f, 0.25f},
        {custom, 1, 0},
        {custom, 0, 0},
        // Between (1, 0, out -2) and (2, 3, in 0) at s = 0.5: h01 * 3 + h10 * -2 = 1.5 - 0.25.
        {custom, 1.5f, 1.25f},
        {custom, 9, 3},
    };
    for (auto& c : cases) EXPECT_NEAR(c.c.Evaluate(c.t), c.want, 1e-5) << c.t;
    EXPECT_EQ(AnimationCurve().Evaluate(1), 0);
    AnimationCurve one({{0.5f, 7}});
    EXPECT_EQ(one.Evaluate(0), 7);
    EXPECT_EQ(one.Evaluate(2), 7);
    one.AddKey({0, 1});
    EXPECT_EQ(one.keys().front().time, 0);
    EXPECT_EQ(AnimationCurve::Linear(1, 4, 1, 8).Evaluate(1), 4);  // a zero-length span does not divide by zero
}

TEST(AnimationCurve, JsonForms) {
    auto read = [](const char* text) { return nlohmann::json::parse(text).get<AnimationCurve>(); };
    AnimationCurve a = read(R"({"keys": [{"time": 0, "value": 0, "outTangent": 2}, {"time": 1, "value": 0}]})");
    EXPECT_NEAR(a.Evaluate(0.5f), 0.25f, 1e-5);
    AnimationCurve b = read(R"([[0, 0], [1, 1]])");  // flat tangents: eases
    EXPECT_NEAR(b.Evaluate(0.25f), 0.15625f, 1e-5);
    AnimationCurve c = read(R"({"tangents": "linear", "keys": [[0, 0], [1, 2], [3, 0]]})");
    EXPECT_NEAR(c.Evaluate(0.5f), 1.f, 1e-5);
    EXPECT_NEAR(c.Evaluate(2.f), 1.f, 1e-5);
    AnimationCurve d = read(R"([[1, 5, 0, 0], [0, 1, 0, 0]])");
    EXPECT_EQ(d.keys().front().value, 1);
    // Keys without a time or value are skipped; wrong types take their default instead of throwing.
    EXPECT_TRUE(read(R"({"keys": [{"value": 1}]})").keys().empty());
    AnimationCurve e = read(R"({"keys": [[0, "x"], {"time": "soon", "value": 2}, 5, [1e30, 1]], "tangents": 3})");
    ASSERT_EQ(e.keys().size(), 3u);
    EXPECT_EQ(e.keys().front().value, 0);
    EXPECT_EQ(e.EndTime(), AnimationCurve::kMaxTime);
}
