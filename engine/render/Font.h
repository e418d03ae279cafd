// The TTF font all text is drawn with: DejaVu Sans found through fontconfig, fallback paths, or a chosen file.
#pragma once
#include <SDL2/SDL_ttf.h>

#include <cstdint>
#include <string>

namespace engine {

class Font {
public:
    /// Uses the TTF file at `path` for all text; empty goes back to looking it up (fontconfig, then fallbacks).
    static void SetPath(const std::string& path);
    /// The font file in use; "" when none can be found (logged once).
    static const std::string& Path();
    /// The font at `pointSize` points, opened once and kept; null when no font file can be read.
    static TTF_Font* Get(int pointSize);
    /// Point size whose line height (pixels) comes closest to `linePixels`.
    static int PointSizeFor(float linePixels);
    /// Closes every open font (shutdown, or the font file changed).
    static void CloseAll();
    /// Grows whenever the font file changes (text caches drop their images).
    static uint32_t Version();
};

}  // namespace engine
