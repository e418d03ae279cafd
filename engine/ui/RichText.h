// Colour tags in UI text: "<color=red>x</color>", "<color=#rrggbb>" or "#rrggbbaa", nested. Anything that is
// not a complete, matched tag stays as typed: "<60s" shows "<60s", and an unclosed or stray tag shows literally.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

/// A stretch of text in one colour; without a colour it takes the text's own.
struct TextRun {
    std::string text;
    std::optional<Color> color;
    bool operator==(const TextRun&) const = default;
};

class RichText {
public:
    /// Splits tagged text into runs (adjacent text of the same colour is one run; empty runs are dropped).
    static std::vector<TextRun> Parse(const std::string& text);
    /// The text with its matched tags removed (what Parse's runs spell).
    static std::string Strip(const std::string& text);
    /// A colour by name (red, green, blue, white, black, yellow, orange, grey/gray, cyan, magenta, purple, brown,
    /// lime, navy, olive, silver, teal, maroon, aqua, fuchsia, darkblue, lightblue; case ignored) or "#rrggbb[aa]".
    static std::optional<Color> ParseColor(const std::string& value);
};

}  // namespace engine
