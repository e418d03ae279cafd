// Rendering text to textures with SDL_ttf and the least-recently-used bound of the cache.
#include "engine/render/TextCache.h"

#include <SDL2/SDL_ttf.h>

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/render/Font.h"
#include "engine/render/RenderDevice.h"

namespace engine {

// Keeps rendered text in a list ordered by last use, with a map from key to list position for
// lookup. Get moves a hit to the front, or renders the text, puts it in front and drops entries
// from the back. List and map must change together, because the map holds iterators into the list.
// Measure uses the font alone and leaves the cache untouched.
void TextCache::Clear() {
    entries_.clear();
    index_.clear();
}

// The returned pointer refers to an entry in the cache, so use it before a later Get or Clear can
// remove that entry. Failures are not stored, and the next call tries again.
const TextImage* TextCache::Get(RenderDevice& device, const std::string& text, int pointSize, TextAlignment alignment) {
    if (text.empty() || !device.IsOpen()) return nullptr;
    // Images made with an earlier font version would show the old glyphs, so all of them go at
    // once.
    if (fontVersion_ != Font::Version()) {
        Clear();
        fontVersion_ = Font::Version();
    }
    std::string key = text;
    key += '\x1f';
    key += std::to_string(pointSize);
    // Alignment is always one character, so it cannot run into the point size: 24 with Center ends
    // in "241".
    key += char('0' + int(alignment));
    if (auto it = index_.find(key); it != index_.end()) {
        // Splicing relinks the node without copying it, so the iterator in the map stays valid.
        entries_.splice(entries_.begin(), entries_, it->second);
        if (it->second->image.texture.IsFor(device)) return &it->second->image;
        entries_.erase(it->second);  // made for a renderer that is gone: render again
        index_.erase(it);
    }
    TTF_Font* font = Font::Get(pointSize);
    if (!font) return nullptr;
    // The alignment is state kept on the font, so it is set before each render.
    TTF_SetFontWrappedAlign(font, alignment == TextAlignment::Center  ? TTF_WRAPPED_ALIGN_CENTER
                                  : alignment == TextAlignment::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                                      : TTF_WRAPPED_ALIGN_LEFT);
    // A wrap length of 0 breaks lines only at newlines.
    SDL_Surface* s = TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), SDL_Color{255, 255, 255, 255}, 0);
    if (!s) {
        Log::WarnOnce("text:render", std::string("cannot render text: ") + TTF_GetError());
        return nullptr;
    }
    Entry e;
    e.key = key;
    e.image.texture = Texture::FromSurface(device, s);
    e.image.width = s->w;
    e.image.height = s->h;
    // WorldText divides by lineSkip, hence the minimum of 1.
    e.image.lineSkip = std::max(1, TTF_FontLineSkip(font));
    SDL_FreeSurface(s);
    if (!e.image.texture.get()) return nullptr;
    entries_.push_front(std::move(e));
    index_[key] = entries_.begin();
    while (entries_.size() > capacity_) {
        // The map entry goes first because its key is read from the list node. Capacity is at
        // least 1, so the new front entry survives.
        index_.erase(entries_.back().key);
        entries_.pop_back();
    }
    return &entries_.front().image;
}

Vec2 TextCache::Measure(const std::string& text, int pointSize) {
    TTF_Font* font = text.empty() ? nullptr : Font::Get(pointSize);
    if (!font) return {};
    int lines = 0, widest = 0;
    size_t start = 0;
    // The <= counts the empty line after a final newline: "A\n" has two lines.
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        int w = 0, h = 0;
        if (!line.empty() && TTF_SizeUTF8(font, line.c_str(), &w, &h) == 0) widest = std::max(widest, w);
        ++lines;
        start = end + 1;
    }
    // The last line adds the font height in place of a full skip: three lines with skip 20 and
    // height 18 give 58.
    return {float(widest), float(TTF_FontLineSkip(font) * (lines - 1) + TTF_FontHeight(font))};
}

}  // namespace engine
