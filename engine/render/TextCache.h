// Rendered text images kept for reuse, keyed by text, point size and alignment, with a bound on their number.
#pragma once
#include <cstdint>
#include <list>
#include <string>
#include <unordered_map>

#include "engine/core/Math.h"
#include "engine/render/TextAlignment.h"
#include "engine/render/Texture.h"

namespace engine {

class RenderDevice;

/// White text on a transparent background; draws tint it to any colour.
struct TextImage {
    Texture texture;
    int width = 0, height = 0;  // pixels
    int lineSkip = 1;           // pixels from one line to the next at this point size
};

class TextCache {
public:
    static constexpr size_t kDefaultCapacity = 256;
    explicit TextCache(size_t capacity = kDefaultCapacity) : capacity_(capacity ? capacity : 1) {}

    /// The image of `text` at `pointSize`, rendered on first use; null for empty text or when no font is available.
    const TextImage* Get(RenderDevice& device, const std::string& text, int pointSize, TextAlignment alignment);
    /// Size in pixels of `text` at `pointSize` without rendering it; lines split at '\n'.
    static Vec2 Measure(const std::string& text, int pointSize);
    size_t Size() const { return entries_.size(); }
    void Clear();

private:
    struct Entry {
        std::string key;
        TextImage image;
    };
    size_t capacity_;
    uint32_t fontVersion_ = 0;
    std::list<Entry> entries_;  // most recently used first
    std::unordered_map<std::string, std::list<Entry>::iterator> index_;
};

}  // namespace engine
