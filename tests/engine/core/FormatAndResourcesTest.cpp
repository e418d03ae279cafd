// Locale-independent number forms, the seedable random service, and resource loading.
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <fstream>

#include "engine/core/Format.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "support/Harness.h"

using namespace engine;

namespace {
/// Switches to a decimal-comma locale when the machine has one (the helpers must not care).
struct CommaLocale {
    // setlocale returns null for a locale the machine lacks, so the loop moves on to the next name
    // and stops at the first one that takes. C.UTF-8 comes last and writes a decimal point: with
    // it the tests still run, but without a comma locale behind them.
    CommaLocale() {
        for (const char* l : {"de_DE.UTF-8", "fr_FR.UTF-8", "de_DE", "C.UTF-8"})
            if (std::setlocale(LC_ALL, l)) break;
    }
    // The locale belongs to the whole process, so it is put back for the tests that run later.
    ~CommaLocale() { std::setlocale(LC_ALL, "C"); }
};
}  // namespace

TEST(Format, TableOfForms) {
    CommaLocale loc;
    // 3725 s is 1 * 3600 + 2 * 60 + 5, hence 01:02:05, and 75 s is 60 + 15, hence 01:15. A
    // negative time is shown as zero, without a sign.
    struct {
        std::string got, want;
    } cases[] = {
        {Format::Group(12500), "12,500"},   {Format::Group(0), "0"},
        {Format::Group(-1250), "-1,250"},   {Format::Group(1000000), "1,000,000"},
        {Format::Group(999), "999"},        {Format::General(57.5f), "57.5"},
        {Format::General(2.f / 3.f), "0.6666667"}, {Format::General(100.f), "100"},
        {Format::General(0.1f), "0.1"},     {Format::D2(5), "05"},
        {Format::D2(42), "42"},             {Format::HMS(3725), "01:02:05"},
        {Format::MS(75), "01:15"},          {Format::MS(-3), "00:00"},
    };
    for (auto& c : cases) EXPECT_EQ(c.got, c.want);
}

// The form written into a caller's buffer gives the same texts, its edges included, also when the buffer
// is reused.
TEST(Format, GeneralIntoABufferMatchesTheText) {
    CommaLocale loc;
    // One buffer serves all the cases and is not cleared between them, so a short text such as
    // "100" is written over the longer "-Infinity" and must not show its tail.
    char buf[Format::kGeneralChars];
    struct {
        float value;
        const char* want;
    } cases[] = {{57.5f, "57.5"}, {2.f / 3.f, "0.6666667"}, {-0.f, "0"}, {-12.25f, "-12.25"},
                 {1e7f, "1E+07"}, {3.4e38f, "3.4E+38"}, {NAN, "NaN"}, {-INFINITY, "-Infinity"}, {100.f, "100"}};
    for (auto& c : cases) {
        EXPECT_EQ(Format::General(c.value, buf), c.want);
        EXPECT_EQ(Format::General(c.value), c.want);
    }
}

TEST(Parse, AcceptsPointAndDecimalComma) {
    CommaLocale loc;
    EXPECT_FLOAT_EQ(*Parse::Float("1,25"), 1.25f);
    EXPECT_FLOAT_EQ(*Parse::Float("1.25"), 1.25f);
    EXPECT_FLOAT_EQ(*Parse::Float(" 0.8 "), 0.8f);
    EXPECT_FLOAT_EQ(*Parse::Float("-2"), -2.f);
    EXPECT_FALSE(Parse::Float("abc"));
    EXPECT_FALSE(Parse::Float(""));
    // One comma can be a decimal comma; two cannot, so the text is refused rather than read as a
    // grouped number.
    EXPECT_FALSE(Parse::Float("1,000,5"));
    EXPECT_EQ(*Parse::Int("+42"), 42);
    EXPECT_FALSE(Parse::Int("4x"));
    // The value is beyond a 32-bit int, so the fallback comes back instead of a wrapped number.
    EXPECT_EQ(Parse::IntOr("99999999999", 7), 7);
}

TEST(Random, SameSeedSameSequenceAndRanges) {
    Random::InitState(7);
    std::vector<int> a;
    for (int i = 0; i < 20; ++i) a.push_back(Random::Range(0, 100));
    Random::InitState(7);
    for (int i = 0; i < 20; ++i) EXPECT_EQ(Random::Range(0, 100), a[i]);
    for (int i = 0; i < 1000; ++i) {
        // The whole-number form leaves its upper bound out, so this gives -3 to 2. The float form
        // may return its upper bound, hence LT for one and LE for the other.
        int v = Random::Range(-3, 3);
        EXPECT_GE(v, -3);
        EXPECT_LT(v, 3);
        float f = Random::Range(0.5f, 1.5f);
        EXPECT_GE(f, 0.5f);
        EXPECT_LE(f, 1.5f);
    }
    EXPECT_EQ(Random::Range(5, 5), 5);
}

namespace {
struct Table {
    int hp = 0;
    std::string name;
};
// The JSON library finds this function by argument-dependent lookup, so it must stay in the
// namespace of Table. A missing hp throws, while a missing name is allowed.
void from_json(const nlohmann::json& j, Table& t) {
    t.hp = j.at("hp").get<int>();
    t.name = j.value("name", "");
}
}  // namespace

TEST(Resources, DataTextCacheAndMissingPaths) {
    testkit::TempDir assets;
    std::filesystem::create_directories(assets.path + "/Cfg");
    // Each stream is a temporary that closes at the end of its statement, so the files are
    // complete before anything loads them.
    std::ofstream(assets.path + "/Cfg/Hero.json") << R"({"hp": 12, "name": "C1"})";
    std::ofstream(assets.path + "/Cfg/Broken.json") << R"({"hp": )";
    std::ofstream(assets.path + "/Cfg/Rows.txt") << "a\tb\n";
    WorldConfig cfg;
    // The folder is set before the harness is built from cfg. The temporary folder is declared
    // before the harness and therefore outlives it.
    cfg.assetsDir = assets.path;
    testkit::Harness h(cfg);
    auto t = Resources::Load<Table>("Cfg/Hero");
    ASSERT_TRUE(t);
    EXPECT_EQ(t->hp, 12);
    EXPECT_EQ(Resources::Load<Table>("Cfg/Hero").get(), t.get());  // shared and cached
    EXPECT_EQ(*Resources::LoadText("Cfg/Rows"), "a\tb\n");
    EXPECT_EQ(Resources::Load<Table>("Cfg/Nope"), nullptr);
    // Broken.json stops after its key, and the failed parse must come back as null, just like a
    // missing file, not as an exception.
    EXPECT_EQ(Resources::Load<Table>("Cfg/Broken"), nullptr);
    EXPECT_EQ(Resources::LoadText("Nope"), nullptr);
    EXPECT_EQ(Instantiate("No/Template"), nullptr);
}
