// Checked reads of outside JSON and numbers: wrong types, absurd values and garbage never escape as
// exceptions, infinities or raw bytes.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Format.h"
#include "engine/core/JsonReader.h"
#include "engine/core/Log.h"
#include "support/LogCapture.h"

using namespace engine;
using nlohmann::json;

TEST(JsonReader, WrongTypesAndAbsurdNumbersGiveTheDefaultOrTheBoundAndNameTheField) {
    // The value of huge is 2^64 - 1, the largest unsigned 64-bit number, so it parses as a whole
    // number yet lies far outside int.
    const json j = json::parse(R"({"n": "5", "big": 1e300, "neg": -7, "frac": 2.6, "huge": 18446744073709551615,
        "flag": 2, "text": 4, "pair": [1, "x"], "obj": [1], "list": {"a": 1},
        "inner": {"deep": [0, {"v": "bad"}]}, "ok": 1.5, "nul": null})");
    const JsonReader r(j, "Test/File.json");
    Log::ResetOnce();
    testkit::LogCapture log;
    // The reads run while this table is filled, so the log capture has to exist before it. The
    // messages then share one log, and the field name in each expected text tells them apart. A
    // wrong type gives the default, a number out of range gives the nearer bound (-7 in [0, 10]
    // gives 0), and 2.6 read as a whole number is rounded to 3, not cut to 2. One bad half spoils
    // a pair: x is a valid 1, yet the default 4 is returned.
    struct Case {
        const char* what;
        double got, want;
        const char* logged;  // "" when the read is clean
    } cases[] = {
        {"a number written as text", r.Float("n", 3), 3, "field n should be a number"},
        {"a number beyond the range", r.Float("big", 1), JsonReader::kLimit, "field big is 1E+300, outside"},
        {"below a given bound", r.Float("neg", 1, 0, 10), 0, "field neg is -7, outside [0, 10]; using 0"},
        {"a fraction read as a whole number", double(r.Int("frac", 0)), 3, ""},
        {"an unsigned beyond int", double(r.Int("huge", 0)), INT_MAX, "field huge"},
        {"an int range", double(r.Int("big", 0, -5, 5)), 5, "field big"},
        {"2 is no flag", r.Bool("flag", true) ? 1. : 0., 1, "field flag should be true or false"},
        {"a missing key", r.Float("absent", 9), 9, ""},
        {"null reads as missing", r.Float("nul", 8), 8, ""},
        {"a good number", r.Float("ok", 0), 1.5, ""},
        {"half a pair", r.Vector("pair", {4, 4}).x, 4, "field pair should be [x, y]"},
        {"a list where an object goes", double(r.Object("obj").Size()), 0, "field obj should be an object"},
        {"an object where a list goes", double(r.Items("list").size()), 0, "field list should be a list"},
        {"a nested field", r.Object("inner").Items("deep")[1].Float("v", 6), 6, "field inner.deep[1].v should be a number"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_DOUBLE_EQ(c.got, c.want);
        if (*c.logged) {
            EXPECT_TRUE(log.Has(std::string("Test/File.json: ") + c.logged)) << log.Text();
        }
    }
    // The number 4 is not turned into text; the default is returned.
    EXPECT_EQ(r.String("text", "d"), "d");
    // The field obj is a list with one entry, so the empty result comes from the second argument,
    // 0.
    EXPECT_EQ(r.Items("obj", 0).size(), 0u);
    // Reading a reader of something that is not an object never throws.
    const json number = 5;
    EXPECT_EQ(JsonReader(number, "x").Float("a", 2), 2);
    EXPECT_TRUE(JsonReader(number, "x").Items().empty());
}

TEST(JsonReader, ExcerptsOfOutsideTextAreShortAndPrintable) {
    EXPECT_EQ(Excerpt("plain"), "plain");
    // The explicit length of 7 carries the string past its zero byte. Zero and 0xff become \x with
    // two hex digits, while the quote, backslash and tab get their short escapes.
    EXPECT_EQ(Excerpt(std::string("a\0b\xff\"\\\t", 7)), "a\\x00b\\xff\\\"\\\\\\t");
    // The limit counts the characters kept from the text; the three dots come on top of it.
    EXPECT_EQ(Excerpt(std::string(100, 'x'), 4), "xxxx...");
}

TEST(Parse, RefusesNaNInfinitiesAndDoubledSignsButKeepsTheDecimalComma) {
    // The C library's strtod would accept several of these, such as nan, inf and 0x10, so the
    // parser has to be stricter than that. 1e400 is too large even for a double.
    for (const char* bad :
         {"nan", "NaN", "inf", "-inf", "infinity", "+-5", "-+5", "++5", "--5", "+", "-", "1e400", ",", "1,2,3", "0x10"})
        EXPECT_FALSE(Parse::Float(bad)) << bad;
    for (const char* bad : {"+-5", "-+5", "++5", "--5", "+", "-"}) EXPECT_FALSE(Parse::Int(bad)) << bad;
    EXPECT_FLOAT_EQ(*Parse::Float("+1,5"), 1.5f);
    EXPECT_FLOAT_EQ(*Parse::Float("-0,25"), -0.25f);
    // This fits a double but not a float, whose largest value is about 3.4e38.
    EXPECT_DOUBLE_EQ(*Parse::Double("1e300"), 1e300);
    EXPECT_EQ(*Parse::Int("-5"), -5);
    EXPECT_EQ(Parse::FloatOr("nan", 7), 7);
}
