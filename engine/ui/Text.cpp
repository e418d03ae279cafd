// Laying UI text out in lines (measured with SDL_ttf) and drawing its coloured segments from the shared text images.
#include "engine/ui/Text.h"

#include <SDL2/SDL_ttf.h>

#include <cmath>
#include <limits>

#include "engine/render/Draw2D.h"
#include "engine/render/Font.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RichText.h"

namespace engine {
namespace {
// Turns a string into positioned, coloured pieces of lines and draws them as cached text images.
// LayoutFor splits the shown text at newlines, passes each paragraph to Wrap, then cuts every line
// where the colour runs change. It measures in pixels; DrawGraphic divides by the pixel scale to
// get back to canvas units and adds the caret on top. The last layout stays in layout_ under key_,
// so a call with other inputs replaces what an earlier returned reference shows.
float Width(TTF_Font* f, const std::string& s) {
    if (s.empty()) return 0;
    int w = 0, h = 0;
    return TTF_SizeUTF8(f, s.c_str(), &w, &h) == 0 ? float(w) : 0;
}

/// Byte length of the UTF-8 code point starting at s[i].
size_t CodePointLength(const std::string& s, size_t i) {
    // Without the cast, a signed char would make lead bytes negative and they would pass the test
    // for one-byte characters.
    unsigned char c = static_cast<unsigned char>(s[i]);
    // The lead byte gives the length: 0xC3 >> 5 is 6, so two bytes. A stray continuation byte
    // counts as one, so a scan still moves on.
    size_t n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 1;
    // A sequence cut off by the end of the string is shortened to what is left; i must be below
    // s.size().
    return std::min(n, s.size() - i);
}

/// Breaks [begin, end) of `s` (no newlines) into lines no wider than maxWidth; returns the byte ranges.
std::vector<std::pair<size_t, size_t>> Wrap(TTF_Font* f, const std::string& s, size_t begin, size_t end, float maxWidth) {
    // Greedy fill, measuring the whole line up to each word's end so that the spaces between words
    // count. If five characters fit, "aa bb cc" gives [0,5) and [6,8): the space at the break
    // belongs to neither line.
    std::vector<std::pair<size_t, size_t>> lines;
    auto width = [&](size_t a, size_t b) { return Width(f, s.substr(a, b - a)); };
    size_t lineStart = begin;
    size_t pos = begin;
    size_t lineEnd = begin;  // end of the last word that fits on the current line
    bool hasWord = false;
    while (pos < end) {
        size_t wordStart = pos;
        while (wordStart < end && s[wordStart] == ' ') ++wordStart;
        if (wordStart >= end) break;
        size_t wordEnd = wordStart;
        while (wordEnd < end && s[wordEnd] != ' ') ++wordEnd;
        if (width(lineStart, wordEnd) <= maxWidth) {
            lineEnd = wordEnd;
            hasWord = true;
            pos = wordEnd;
            continue;
        }
        if (hasWord) {  // the word goes to the next line
            lines.push_back({lineStart, lineEnd});
            lineStart = wordStart;
            hasWord = false;
            // The same word is tried again with hasWord false, so it either fits the new line or
            // goes on to be broken up.
            pos = wordStart;
            continue;
        }
        // A word too long for a line on its own: break it between code points (at least one per line).
        size_t cut = lineStart + CodePointLength(s, lineStart);
        while (cut < wordEnd) {
            size_t next = cut + CodePointLength(s, cut);
            if (width(lineStart, next) > maxWidth) break;
            cut = next;
        }
        lines.push_back({lineStart, cut});
        // The rest of the broken word starts the next line, and later words may still join it
        // there.
        lineStart = pos = cut;
        hasWord = false;
    }
    if (hasWord)
        lines.push_back({lineStart, lineEnd});
    else if (lines.empty())
        lines.push_back({begin, end});  // an empty paragraph (or only spaces) is still a line
    return lines;
}
}  // namespace

std::string Text::ShownText() const { return supportRichText ? RichText::Strip(text) : text; }

const Text::Layout& Text::LayoutFor(float pixelsPerUnit, float width) {
    Key key;
    key.text = text;
    // Rounded to whole pixels and at least 1: size 14 at 1.3 pixels per unit is 18.2, so 18.
    key.pointSize = std::max(1, int(std::lround(float(fontSize) * pixelsPerUnit)));
    key.wrap = horizontalOverflow == HorizontalWrapMode::Wrap;
    // Zero when not wrapping, so a change of rectangle width doesn't force a new layout.
    key.maxWidth = key.wrap ? width * pixelsPerUnit : 0;
    key.lineSpacing = lineSpacing;
    key.rich = supportRichText;
    key.fontVersion = Font::Version();
    if (key_ && *key_ == key) return layout_;
    // Stored before the font is looked up, so an empty result is also kept until some part of the
    // key changes.
    key_ = key;
    layout_ = Layout{};

    TTF_Font* font = Font::Get(key.pointSize);
    if (!font || text.empty()) return layout_;
    layout_.pointSize = key.pointSize;
    layout_.fontHeight = float(TTF_FontHeight(font));
    layout_.lineHeight = float(TTF_FontLineSkip(font)) * lineSpacing;

    std::vector<TextRun> runs = supportRichText ? RichText::Parse(text) : std::vector<TextRun>{{text, std::nullopt}};
    std::string shown;
    std::vector<size_t> runStart;  // byte offset of each run in `shown`
    for (auto& r : runs) {
        runStart.push_back(shown.size());
        shown += r.text;
    }
    // With no limit every word fits, and each paragraph comes back from Wrap as a single line.
    float maxWidth = key.wrap ? key.maxWidth : std::numeric_limits<float>::infinity();

    size_t paraStart = 0;
    // The <= gives a final newline its own empty line: "a\n" has size 2, so a second paragraph
    // starts and ends at 2.
    while (paraStart <= shown.size()) {
        size_t paraEnd = shown.find('\n', paraStart);
        if (paraEnd == std::string::npos) paraEnd = shown.size();
        for (auto [b, e] : Wrap(font, shown, paraStart, paraEnd, maxWidth)) {
            Line line;
            line.begin = b;
            line.end = e;
            // Trailing spaces don't count for alignment, but line.end keeps them in the line's
            // byte range.
            size_t trimmed = e;
            while (trimmed > b && shown[trimmed - 1] == ' ') --trimmed;
            line.width = Width(font, shown.substr(b, trimmed - b));
            // Cut the line where the runs change colour.
            for (size_t r = 0; r < runs.size(); ++r) {
                // The overlap of line and run: for a line [1,4) and runs starting at 0 and 2, the
                // pieces are [1,2) and [2,4).
                size_t rb = std::max(b, runStart[r]);
                size_t re = std::min(trimmed, r + 1 < runs.size() ? runStart[r + 1] : shown.size());
                if (rb >= re) continue;
                size_t first = rb;
                while (first < re && shown[first] == ' ') ++first;  // spaces are drawn as a gap
                size_t last = re;
                while (last > first && shown[last - 1] == ' ') --last;
                if (first >= last) continue;
                Segment p;
                p.text = shown.substr(first, last - first);
                p.color = runs[r].color;
                // Measured from the line's start rather than summed from earlier segments, so
                // skipped spaces still take up room.
                p.x = Width(font, shown.substr(b, first - b));
                p.width = Width(font, p.text);
                line.segments.push_back(std::move(p));
            }
            layout_.lines.push_back(std::move(line));
        }
        paraStart = paraEnd + 1;
    }
    return layout_;
}

const Text::Layout& Text::CurrentLayout() {
    RectTransform* rt = rectTransform();
    UILayout l = rt->Layout();
    // The scale factor times the length of (c, d): factor 2 with c = 0 and d = 1.5 gives 3 pixels
    // per unit.
    float ppu = rt->ScaleFactor() * std::sqrt(l.toCanvas.c * l.toCanvas.c + l.toCanvas.d * l.toCanvas.d);
    return LayoutFor(ppu, l.rect.w);
}

void Text::DrawGraphic(const UIDrawContext& ctx) {
    RenderDevice* dev = Draw2D::Device();
    float ppu = ctx.pixelsPerUnit;
    // Written as a negated >= so that a NaN scale is turned away too.
    if (!dev || !(ppu * float(fontSize) >= 1)) return;
    const Layout& lay = LayoutFor(ppu, ctx.rect.w);
    Color base = DrawColor();
    const Rect& r = ctx.rect;
    Vec2 pivot = AnchorPivot(alignment);
    // y grows upwards. In a rectangle 100 high at y = 0, a block 40 high with pivot.y 0.5 has its
    // top at 50 + 20 = 70.
    float blockTop = r.y + pivot.y * r.h + (1 - pivot.y) * lay.Height() / ppu;
    TextCache& cache = World::Current()->GetSystem<RenderSystem>().Texts();
    auto quad = [&](Vec2 bl, Vec2 size) {
        return std::array<Vec2, 4>{ctx.toScreen.Apply(bl), ctx.toScreen.Apply(bl + Vec2{size.x, 0}),
                                   ctx.toScreen.Apply(bl + size), ctx.toScreen.Apply(bl + Vec2{0, size.y})};
    };
    for (size_t i = 0; i < lay.lines.size(); ++i) {
        const Line& line = lay.lines[i];
        float top = blockTop - float(i) * lay.lineHeight / ppu;
        float left = r.x + (r.w - line.width / ppu) * pivot.x;
        for (const Segment& p : line.segments) {
            // A tagged colour is tinted too, and takes its alpha from base so that both kinds of
            // text fade together.
            Color c = p.color ? Color{p.color->r * tint.r, p.color->g * tint.g, p.color->b * tint.b, p.color->a * base.a} : base;
            if (c.a <= 0) continue;
            const TextImage* img = cache.Get(*dev, p.text, lay.pointSize, TextAlignment::Left);
            if (!img) continue;
            Vec2 size{float(img->width) / ppu, float(img->height) / ppu};
            Draw2D::TextureQuad(img->texture.get(), quad({left + p.x / ppu, top - size.y}, size), c);
        }
    }
    if (caretIndex >= 0 && caretColor.a > 0) {
        // Find the caret's line and its x from the line's start.
        std::string shown = ShownText();
        size_t byte = 0;
        // An index past the text stops at its end.
        for (int k = 0; k < caretIndex && byte < shown.size(); ++k) byte += CodePointLength(shown, byte);
        // A caret exactly at a line's end stays on that line; only a byte beyond it moves down.
        size_t li = 0;
        while (li + 1 < lay.lines.size() && byte > lay.lines[li].end) ++li;
        float x = 0, lineWidth = 0;
        // Empty text has no point size in its layout, so the size is worked out here as LayoutFor
        // does it.
        TTF_Font* font = Font::Get(lay.pointSize > 0 ? lay.pointSize : std::max(1, int(std::lround(float(fontSize) * ppu))));
        float fontHeight = lay.fontHeight > 0 ? lay.fontHeight : (font ? float(TTF_FontHeight(font)) : float(fontSize) * ppu);
        if (!lay.lines.empty() && font) {
            const Line& line = lay.lines[li];
            // A caret among spaces dropped at a wrap is moved to the start of the following line.
            size_t upTo = std::clamp(byte, line.begin, line.end);
            x = Width(font, shown.substr(line.begin, upTo - line.begin));
            lineWidth = line.width;
        }
        // With no lines, one glyph height stands in for the block, so the caret is aligned as a
        // single line would be.
        float blockHeight = lay.lines.empty() ? fontHeight : lay.Height();
        float top = r.y + pivot.y * r.h + (1 - pivot.y) * blockHeight / ppu - float(li) * lay.lineHeight / ppu;
        float left = r.x + (r.w - lineWidth / ppu) * pivot.x + x / ppu;
        Color c{caretColor.r, caretColor.g, caretColor.b, caretColor.a * base.a};
        Draw2D::Quad(nullptr, quad({left, top - fontHeight / ppu}, {caretWidth, fontHeight / ppu}), c);
    }
}

}  // namespace engine
