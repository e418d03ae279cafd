// Rich-text parsing, line breaking and how text is drawn: tag colours, alignment in the rectangle.
#include <SDL2/SDL_ttf.h>
#include <gtest/gtest.h>

#include "UITestScene.h"
#include "engine/render/Font.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"

using namespace engine;

namespace {
// The tag name green means half green, 128 of 255; full green has to be written as #00ff00.
const Color kRed{1, 0, 0, 1}, kBlue{0, 0, 1, 1}, kGreen{0, 128.f / 255, 0, 1};
}

// A closing tag pairs with the nearest open one. In "<color=red>a<color=blue>b</color>" it closes
// blue, so the red tag has no partner and stays as text in front of "a". Unknown names and hex
// values of a wrong length also leave both tags as typed.
TEST(UIRichText, ParsesMatchedColourTagsAndLeavesTheRestAsTyped) {
    struct Case {
        const char* text;
        // An empty second value means the run has no tag colour.
        std::vector<TextRun> runs;
    } cases[] = {
        {"plain", {{"plain", {}}}},
        {"<60s", {{"<60s", {}}}},
        {"Win in <60s!", {{"Win in <60s!", {}}}},
        {"a<color=red>b</color>c", {{"a", {}}, {"b", kRed}, {"c", {}}}},
        {"<color=green>x</color>", {{"x", kGreen}}},
        {"<color=#0000ff>x</color>", {{"x", kBlue}}},
        {"<color=#ff000080>x</color>", {{"x", Color{1, 0, 0, 128.f / 255}}}},
        {"<color=\"red\">x</color>", {{"x", kRed}}},
        {"<color=red>a<color=blue>b</color>c</color>", {{"a", kRed}, {"b", kBlue}, {"c", kRed}}},
        {"Best <color=yellow><60s</color>", {{"Best ", {}}, {"<60s", Color{1, 1, 0, 1}}}},
        {"<color=red>unclosed", {{"<color=red>unclosed", {}}}},
        {"<color=red>a<color=blue>b</color>", {{"<color=red>a", {}}, {"b", kBlue}}},
        {"stray</color>end", {{"stray</color>end", {}}}},
        {"<color=banana>x</color>", {{"<color=banana>x</color>", {}}}},
        {"<color=#12345>x</color>", {{"<color=#12345>x</color>", {}}}},
        {"<b>bold</b>", {{"<b>bold</b>", {}}}},
        {"1 < 2 > 0", {{"1 < 2 > 0", {}}}},
        {"<color=red></color>", {}},
        {"", {}},
    };
    for (auto& c : cases) EXPECT_EQ(RichText::Parse(c.text), c.runs) << c.text;
    EXPECT_EQ(RichText::Strip("a<color=grey>b</color>c<5"), "abc<5");
}

TEST(UIText, LinesBreakBetweenWordsAtTheRectangleWidth) {
    testkit::Harness h;
    ASSERT_FALSE(Font::Path().empty()) << "no font installed";
    Text t;
    t.fontSize = 20;
    // The begin and end of a line index the shown text, without tags, and end is exclusive.
    auto lines = [&](float width) {
        std::vector<std::string> out;
        std::string shown = t.ShownText();
        for (auto& l : t.LayoutFor(1, width).lines) out.push_back(shown.substr(l.begin, l.end - l.begin));
        return out;
    };
    // Measures with the font and size the text uses, so the expected breaks do not depend on which
    // font is installed.
    auto measure = [](const char* str) {
        int w = 0, hgt = 0;
        TTF_SizeUTF8(Font::Get(20), str, &w, &hgt);
        return float(w);
    };
    t.text = "one two three four";
    // One pixel more than "three four" needs. The longer "one two three" does not fit, so the
    // break falls after "two", and the space at the break belongs to neither line.
    EXPECT_EQ(lines(measure("three four") + 1), (std::vector<std::string>{"one two", "three four"}));
    EXPECT_EQ(lines(10000), (std::vector<std::string>{"one two three four"}));
    t.horizontalOverflow = HorizontalWrapMode::Overflow;
    EXPECT_EQ(lines(10), (std::vector<std::string>{"one two three four"}));
    t.horizontalOverflow = HorizontalWrapMode::Wrap;

    t.text = "ab\n\ncd";
    EXPECT_EQ(lines(10000), (std::vector<std::string>{"ab", "", "cd"}));
    t.text = "abcdefgh";  // longer than a line: broken inside the word
    // Half the word's width forces a break. Glyph widths differ, so the number of pieces is left
    // open; joined again they must give the word with nothing lost or added.
    auto broken = lines(t.LayoutFor(1, 10000).lines[0].width / 2 + 1);
    ASSERT_GE(broken.size(), 2u);
    std::string joined;
    for (auto& l : broken) joined += l;
    EXPECT_EQ(joined, "abcdefgh");

    // Coloured segments of one line follow each other; tags take no room.
    t.text = "<color=red>AB</color> CD";
    const auto& l = t.LayoutFor(1, 10000).lines.at(0);
    // The space between the words is in neither segment; it shows only as a gap between their x
    // positions.
    ASSERT_EQ(l.segments.size(), 2u);
    EXPECT_EQ(l.segments[0].text, "AB");
    EXPECT_EQ(l.segments[0].color, kRed);
    EXPECT_EQ(l.segments[1].text, "CD");
    EXPECT_GT(l.segments[1].x, l.segments[0].x + l.segments[0].width) << "the space between them is kept";
    t.lineSpacing = 2;
    EXPECT_FLOAT_EQ(t.LayoutFor(1, 10000).lineHeight, 2 * float(TTF_FontLineSkip(Font::Get(20))));
}

TEST(UIText, DrawnInTagColoursAtItsAlignment) {
    uitest::Scene s(400, 200);
    // Matching the screen size makes the scale 1, so font size 40 is drawn at 40 pixels.
    s.canvas->referenceResolution = {400, 200};  // one canvas unit per pixel
    ASSERT_FALSE(Font::Path().empty()) << "no font installed";
    Text* t = UIBuilder::CreateText("Label", s.root(), "<color=red>HHHH</color> <color=#00ff00>HHHH</color>", 40,
                                    TextAnchor::MiddleRight, Color::White());
    t->rectTransform()->Stretch();
    s.Frame();
    // -1 means not seen yet. Columns are scanned from left to right, so the first match is the
    // leftmost and the last one the rightmost.
    int firstRed = -1, lastRed = -1, firstGreen = -1, lastGreen = -1;
    for (int x = 0; x < 400; ++x)
        for (int y = 80; y < 120; ++y) {
            auto c = s.Screen(x, y);
            // Wants one channel high and the other low, so white text, which would mean the tags
            // were ignored, counts as neither colour.
            if (c.r > 150 && c.g < 80) {
                if (firstRed < 0) firstRed = x;
                lastRed = x;
            }
            if (c.g > 150 && c.r < 80) {
                if (firstGreen < 0) firstGreen = x;
                lastGreen = x;
            }
        }
    // Must come before the order check: with no red found, lastRed would be -1 and pass as left of
    // green.
    ASSERT_GE(firstRed, 0);
    ASSERT_GE(firstGreen, 0);
    EXPECT_LT(lastRed, firstGreen) << "red part first, then green";
    EXPECT_GT(lastGreen, 390) << "right aligned";
    // Together with the right edge above, this rules out text that starts at the left or fills the
    // whole width.
    EXPECT_GT(firstRed, 100);
}
