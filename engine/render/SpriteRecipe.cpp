// Parsing sprite recipes and drawing their shapes with signed distances (one pixel of anti-aliasing).
#include "engine/render/SpriteRecipe.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {
// Turns a JSON recipe into validated fields and those fields into pixels. FromJson checks the
// values and gives up with a message at the first one it cannot accept, so a returned recipe has a
// positive pixelsPerUnit and, for a polygon, at least three corners. Rasterize then asks Distance
// for each pixel centre how far it lies from the shape's edge, and derives coverage, outline and
// fade from that one number. Both work in pixels with y up, while surface rows run downwards.
float Clamp01(float v) { return std::min(std::max(v, 0.f), 1.f); }

// Projects p onto the line through a and b and clamps the result to the segment. When a equals b,
// t stays 0 and the distance to that point results, which covers repeated polygon corners and the
// capsule of a square image.
float SegmentDistance(Vec2 p, Vec2 a, Vec2 b) {
    Vec2 ab = b - a;
    float len2 = ab.SqrLength();
    float t = len2 > 0 ? Clamp01(Vec2::Dot(p - a, ab) / len2) : 0.f;
    return (p - (a + ab * t)).Length();
}

int Hex(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
}  // namespace

// Strings need the # and six or eight hex digits; without the last pair alpha stays 1. "#FF8000"
// gives red 1, green 128/255 (about 0.5) and blue 0.
std::optional<Color> ColorFromJson(const nlohmann::json& j) {
    if (j.is_string()) {
        std::string s = j.get<std::string>();
        if (s.size() != 7 && s.size() != 9) return std::nullopt;
        if (s[0] != '#') return std::nullopt;
        float c[4] = {1, 1, 1, 1};
        // i steps over digit pairs, the # shifting them by one: i = 2 reads s[3] and s[4] into
        // c[1].
        for (size_t i = 0; i + 1 < s.size(); i += 2) {
            int hi = Hex(s[i + 1]), lo = i + 2 < s.size() ? Hex(s[i + 2]) : -1;
            if (hi < 0 || lo < 0) return std::nullopt;
            c[i / 2] = float(hi * 16 + lo) / 255.f;
        }
        return Color{c[0], c[1], c[2], c[3]};
    }
    if (j.is_array() && (j.size() == 3 || j.size() == 4)) {
        float c[4] = {1, 1, 1, 1};
        for (size_t i = 0; i < j.size(); ++i) {
            if (!j[i].is_number()) return std::nullopt;
            // Array components outside 0..1 are clamped, whereas a component that is not a number
            // rejects the whole colour.
            c[i] = Clamp01(j[i].get<float>());
        }
        return Color{c[0], c[1], c[2], c[3]};
    }
    return std::nullopt;
}

std::optional<SpriteRecipe> SpriteRecipe::FromJson(const nlohmann::json& j, std::string& error) {
    return FromJson(JsonReader(j, "sprite recipe"), error);
}

std::optional<SpriteRecipe> SpriteRecipe::FromJson(const JsonReader& j, std::string& error) {
    if (!j.IsObject()) {
        error = "a recipe is a JSON object";
        return std::nullopt;
    }
    SpriteRecipe r;
    std::string shape = j.String("shape", "box");
    if (shape == "box" || shape == "roundedBox" || shape == "rounded box")
        r.shape = Shape::Box;
    else if (shape == "circle")
        r.shape = Shape::Circle;
    else if (shape == "capsule")
        r.shape = Shape::Capsule;
    else if (shape == "polygon")
        r.shape = Shape::Polygon;
    else {
        error = "unknown shape \"" + Excerpt(shape) + "\"";
        return std::nullopt;
    }
    r.width = j.Int("width", 64, 1, kMaxSize);
    r.height = j.Int("height", 64, 1, kMaxSize);
    r.pixelsPerUnit = j.Float("pixelsPerUnit", 100, -1e6f, 1e6f);
    // Written as a negated comparison so that NaN is refused along with zero and negative values;
    // WorldSize in Sprite divides by this number.
    if (!(r.pixelsPerUnit > 0)) {
        error = "pixelsPerUnit must be positive";
        return std::nullopt;
    }
    r.outlineWidth = j.Float("outlineWidth", 0, 0, kMaxSize);
    r.cornerRadius = j.Float("cornerRadius", 0, 0, kMaxSize);
    r.softness = j.Float("softness", 0, 0, 1);
    if (j.Has("pivot")) {
        auto* p = j.Find("pivot");
        // Checked by hand so that a malformed pivot fails the recipe; an absent one keeps the
        // centre.
        if (!p->is_array() || p->size() != 2 || !(*p)[0].is_number() || !(*p)[1].is_number()) {
            error = "pivot is [x, y]";
            return std::nullopt;
        }
        r.pivot = j.Vector("pivot", r.pivot, -100, 100);
    }
    for (auto [key, target] : {std::pair{"fill", &r.fill}, std::pair{"outline", &r.outline}}) {
        auto* it = j.Find(key);
        // A missing colour keeps the default, but one that is present and unreadable fails the
        // recipe.
        if (!it) continue;
        auto c = ColorFromJson(*it);
        if (!c) {
            error = std::string("bad colour for ") + key;
            return std::nullopt;
        }
        *target = *c;
    }
    if (r.shape == Shape::Polygon) {
        auto* list = j.Find("points");
        if (!list || !list->is_array() || list->size() < 3) {
            error = "a polygon needs at least 3 points";
            return std::nullopt;
        }
        for (auto& p : j.Items("points", kMaxPoints)) {
            if (!p.IsArray() || p.Node().size() != 2 || !p.Node()[0].is_number() || !p.Node()[1].is_number()) {
                error = "polygon points are [x, y] pixels";
                return std::nullopt;
            }
            // Corners may lie outside the image, up to 16384 pixels from the origin on either
            // axis; the part beyond the image is simply not drawn.
            const float far = 4.f * kMaxSize;
            r.points.push_back({p.Float(0, 0, -far, far), p.Float(1, 0, -far, far)});
        }
    }
    return r;
}

float SpriteRecipe::Distance(Vec2 p) const {
    Vec2 c{width * 0.5f, height * 0.5f};
    float half = std::min(width, height) * 0.5f;
    switch (shape) {
        case Shape::Circle:
            return (p - c).Length() - half;
        case Shape::Capsule: {
            // The capsule is every point within half of a centre segment along the longer side.
            // For 100x40, half is 20 and the segment runs from (20, 20) to (80, 20), so the round
            // ends touch the image's edges.
            Vec2 axis = width >= height ? Vec2{width * 0.5f - half, 0} : Vec2{0, height * 0.5f - half};
            return SegmentDistance(p, c - axis, c + axis) - half;
        }
        case Shape::Box: {
            // Limiting the radius to half the shorter side keeps the inner box from getting a
            // negative extent.
            float r = std::min(cornerRadius, half);
            // qx and qy measure how far p lies beyond a box shrunk by r. For 64x64 with radius 8,
            // the point (64, 32) gives qx = 8 and qy = -24, so the result is 8 + 0 - 8 = 0, on the
            // edge; the centre gives -24 - 8 = -32.
            float qx = std::fabs(p.x - c.x) - (width * 0.5f - r), qy = std::fabs(p.y - c.y) - (height * 0.5f - r);
            float outside = Vec2{std::max(qx, 0.f), std::max(qy, 0.f)}.Length();
            return outside + std::min(std::max(qx, qy), 0.f) - r;
        }
        case Shape::Polygon: {
            float d = 1e30f;
            bool inside = false;
            size_t n = points.size();
            // k trails i by one and starts at the last corner, so the closing edge is included.
            for (size_t i = 0, k = n - 1; i < n; k = i++) {
                Vec2 a = points[k], b = points[i];
                d = std::min(d, SegmentDistance(p, a, b));
                // Counts the edges crossed by a ray going right from p; an odd count means inside,
                // so overlapping parts of a self-crossing outline can become holes. The first test
                // also rules out horizontal edges, which keeps the division from being by zero.
                if ((b.y > p.y) != (a.y > p.y) && p.x < (a.x - b.x) * (p.y - b.y) / (a.y - b.y) + b.x) inside = !inside;
            }
            return inside ? -d : d;
        }
    }
    return 0;
}

SDL_Surface* SpriteRecipe::Rasterize() const {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) return nullptr;
    float half = std::min(width, height) * 0.5f;
    float fade = softness * half;
    for (int y = 0; y < height; ++y) {
        // Rows are found through pitch, since a surface may pad them beyond width * 4 bytes.
        auto* row = static_cast<uint8_t*>(s->pixels) + size_t(y) * size_t(s->pitch);
        for (int x = 0; x < width; ++x) {
            // Pixel centres, with y up from the bottom edge of the image.
            Vec2 p{x + 0.5f, height - y - 0.5f};
            float d = Distance(p);
            // Alpha ramps over one pixel centred on the edge: d = 0.5 gives 0, d = 0 gives a half,
            // d = -0.5 gives 1.
            float coverage = Clamp01(0.5f - d);
            // The same ramp moved inwards by outlineWidth. With a width of 4, d = -3.5 is still
            // pure outline and d = -4.5 is pure fill.
            float inner = outlineWidth > 0 ? Clamp01(0.5f - (d + outlineWidth)) : 1.f;
            Color c = Color::Lerp(outline, fill, inner);
            float a = c.a * coverage;
            if (fade > 0) {
                // Smoothstep from the edge inwards. A 64x64 shape with softness 0.5 has a fade of
                // 16 pixels, so d = -8 gives t = 0.5 and halves the alpha.
                float t = Clamp01(-d / fade);
                a *= t * t * (3 - 2 * t);
            }
            uint8_t* px = row + x * 4;
            // Colour is stored without being multiplied by alpha, as SDL's normal blend mode
            // expects. Adding 0.5 rounds to the nearest byte where the cast alone would cut down.
            px[0] = uint8_t(Clamp01(c.r) * 255.f + 0.5f);
            px[1] = uint8_t(Clamp01(c.g) * 255.f + 0.5f);
            px[2] = uint8_t(Clamp01(c.b) * 255.f + 0.5f);
            px[3] = uint8_t(Clamp01(a) * 255.f + 0.5f);
        }
    }
    return s;
}

}  // namespace engine
