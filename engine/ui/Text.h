// UI text: DejaVu through SDL_ttf, size in canvas units, 9-way alignment inside its rectangle, word wrapping,
// line spacing and <color=...> tags (see RichText). Best fit is not offered: the size is always fontSize.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/render/TextAlignment.h"
#include "engine/ui/Graphic.h"

namespace engine {

enum class HorizontalWrapMode { Wrap, Overflow };

class Text : public Graphic {
public:
    std::string text;
    /// Font size (the em height), canvas units.
    int fontSize = 14;
    /// Where the block of lines sits in the rectangle, and how each line lines up.
    TextAnchor alignment = TextAnchor::UpperLeft;
    /// Wrap: lines break between words (or inside a word too long for a line) at the rectangle's width.
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    /// Multiplies the distance from one line to the next.
    float lineSpacing = 1;
    /// Reads <color=...> tags when set; shows the text as typed otherwise.
    bool supportRichText = true;
    /// Draws a caret before this character (counted in code points of the shown text); -1 for none.
    int caretIndex = -1;
    Color caretColor = Color::Black();
    /// Caret width, canvas units.
    float caretWidth = 3;

    /// A stretch of one line in one colour; x and width in pixels from the line's start.
    struct Segment {
        std::string text;
        std::optional<Color> color;
        float x = 0, width = 0;
    };
    struct Line {
        std::vector<Segment> segments;
        /// Width without trailing spaces, pixels.
        float width = 0;
        /// Byte range of the line in the shown (tag-free) text.
        size_t begin = 0, end = 0;
    };
    /// Lines laid out at one pixel scale (all lengths in pixels).
    struct Layout {
        std::vector<Line> lines;
        int pointSize = 0;
        float lineHeight = 0;  // line to line, spacing included
        float fontHeight = 0;  // height of one line of glyphs
        /// Height of the whole block.
        float Height() const { return lines.empty() ? 0 : lineHeight * float(lines.size() - 1) + fontHeight; }
    };

    /// The shown text: tags removed when rich text is on.
    std::string ShownText() const;
    /// The lines for `pixelsPerUnit` screen pixels per canvas unit, wrapping at `width` canvas units; kept until an
    /// input changes. Empty when no font can be had.
    const Layout& LayoutFor(float pixelsPerUnit, float width);
    /// The lines at the current screen scale and rectangle width.
    const Layout& CurrentLayout();

    void DrawGraphic(const UIDrawContext& ctx) override;

private:
    struct Key {
        std::string text;
        int pointSize = 0;
        float maxWidth = 0;
        float lineSpacing = 1;
        bool wrap = true, rich = true;
        uint32_t fontVersion = 0;
        bool operator==(const Key&) const = default;
    };
    std::optional<Key> key_;
    Layout layout_;
};

}  // namespace engine
