// World text and screen text, line renderers, overlays after the world, clip rectangles and quad texture coordinates.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/render/Draw2D.h"
#include "engine/render/Font.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/RenderOverlay.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTestScene.h"
#include "engine/render/WorldText.h"

using namespace engine;
using rendertest::Near;

namespace {
/// Screen columns [first, last] where channel `ch` is lit in rows [y0, y1]; {-1, -1} when none.
std::pair<int, int> LitColumns(rendertest::Scene& s, int y0, int y1, int ch = 0) {
    int first = -1, last = -1;
    for (int x = 0; x < s.w; ++x)
        for (int y = y0; y <= y1; ++y) {
            auto c = s.Screen(x, y);
            if ((ch == 0 ? c.r : ch == 1 ? c.g : c.b) > 100) {
                if (first < 0) first = x;
                last = x;
                break;
            }
        }
    return {first, last};
}
std::pair<int, int> LitRows(rendertest::Scene& s, int ch = 0) {
    int first = -1, last = -1;
    for (int y = 0; y < s.hgt; ++y)
        if (s.CountInRow(y, ch, 100) > 0) {
            if (first < 0) first = y;
            last = y;
        }
    return {first, last};
}

WorldText* MakeText(const std::string& text, Vec2 pos, float size, TextAnchor anchor, Color color) {
    auto* t = GameObject::Create("text")->AddComponent<WorldText>();
    t->transform()->SetPosition(pos);
    t->text = text;
    t->size = size;
    t->anchor = anchor;
    t->color = color;
    return t;
}
}  // namespace

TEST(WorldText, DrawnAtItsAnchorInItsColour) {
    rendertest::Scene s(200, 100);
    ASSERT_FALSE(Font::Path().empty()) << "no font installed";
    auto* t = MakeText("Hello", {0, 0}, 2, TextAnchor::MiddleCenter, Color::Red());
    s.Frame();
    float width = Draw2D::MeasureText("Hello", 20).x;
    ASSERT_GT(width, 30);
    auto [x0, x1] = LitColumns(s, 0, 99);
    EXPECT_NEAR((x0 + x1) / 2.f, 100, 3);
    EXPECT_NEAR(float(x1 - x0), width, 5);
    auto [y0, y1] = LitRows(s);
    EXPECT_NEAR((y0 + y1) / 2.f, 50, 4);
    EXPECT_LE(y1 - y0, 20);
    EXPECT_EQ(s.CountInRow((y0 + y1) / 2, 1, 60), 0);  // red only

    // Lower-left anchor: the text starts at the position and rises from it; twice the size is twice as wide.
    t->anchor = TextAnchor::LowerLeft;
    t->size = 4;
    s.Frame();
    auto [lx0, lx1] = LitColumns(s, 0, 99);
    auto [ly0, ly1] = LitRows(s);
    EXPECT_NEAR(lx0, 100, 3);
    EXPECT_NEAR(float(lx1 - lx0), 2 * width, 8);
    EXPECT_GE(ly0, 49);
    EXPECT_LE(ly1, 90);
}

TEST(WorldText, AlignmentLinesUpTheLines) {
    rendertest::Scene s(200, 100);
    auto* t = MakeText("I\nMMMMM", {-8, 3}, 2, TextAnchor::UpperLeft, Color::White());
    struct Case {
        TextAlignment a;
        float expectCentre;  // of the short first line, as a fraction of the long line's width
    } cases[] = {{TextAlignment::Left, 0}, {TextAlignment::Center, 0.5f}, {TextAlignment::Right, 1}};
    for (auto& c : cases) {
        t->alignment = c.a;
        s.Frame();
        auto [bx0, bx1] = LitColumns(s, 40, 62);  // second line (rows below the first)
        auto [fx0, fx1] = LitColumns(s, 66, 80);  // first line
        ASSERT_GE(bx0, 0);
        ASSERT_GE(fx0, 0);
        float centre = ((fx0 + fx1) / 2.f - bx0) / float(bx1 - bx0);
        EXPECT_NEAR(centre, c.expectCentre, 0.12) << int(c.a);
    }
}

TEST(WorldText, ScreenTextSizeAndFontOverride) {
    rendertest::Scene s(200, 100);
    Vec2 small = Draw2D::MeasureText("Score 12,500", 20), big = Draw2D::MeasureText("Score 12,500", 40);
    EXPECT_NEAR(big.x / small.x, 2.f, 0.15f);
    EXPECT_NEAR(small.y, 20, 4);
    Vec2 two = Draw2D::MeasureText("a\nb", 20);
    EXPECT_NEAR(two.y, 40, 5);
    EXPECT_EQ(Draw2D::MeasureText("", 20), Vec2());

    std::string dejavu = Font::Path();
    Font::SetPath("/nonexistent/font.ttf");  // unreadable: logged, falls back to the usual lookup
    EXPECT_EQ(Font::Path(), dejavu);
    std::string bold = std::filesystem::path(dejavu).parent_path() / "DejaVuSans-Bold.ttf";
    if (std::filesystem::exists(bold)) {
        Font::SetPath(bold);
        EXPECT_EQ(Font::Path(), bold);
        EXPECT_GT(Draw2D::MeasureText("Score 12,500", 20).x, small.x);  // bold glyphs are wider
    }
    Font::SetPath("");
    EXPECT_EQ(Font::Path(), dejavu);
}

TEST(LineRenderer, WidthAndColourAlongTheLine) {
    rendertest::Scene s;
    auto* line = GameObject::Create("line")->AddComponent<LineRenderer>();
    line->positions = {{-2.5f, 0}, {0, 0}, {0, 2.5f}};
    line->startWidth = line->endWidth = 1;
    line->startColor = Color::Red();
    line->endColor = Color::Blue();
    line->sortingOrder = 1;
    s.Square("under", {0, -2}, Color::Green());
    s.Frame();
    EXPECT_TRUE(Near(s.At({-2.4f, 0}), 250, 0, 5, 12));
    EXPECT_TRUE(Near(s.At({0, 2.4f}), 5, 0, 250, 12));
    EXPECT_TRUE(Near(s.At({0, 0}), 128, 0, 127, 12));                   // halfway along
    EXPECT_GT(s.At({-1, 0.4f}).r, 100);                                 // inside the width
    EXPECT_TRUE(Near(s.At({-1, 0.7f}), 0, 0, 0));                       // outside it
    EXPECT_GT(s.At({0.35f, -0.35f}).r + s.At({0.35f, -0.35f}).b, 100);  // the outer corner is filled
    // A tapering width: narrower at the end.
    line->positions = {{-3, 0}, {3, 0}};
    line->startWidth = 2;
    line->endWidth = 0.2f;
    s.Frame();
    EXPECT_GT(s.CountInColumn(5, 0, 60) + s.CountInColumn(5, 2, 60), 15);
    EXPECT_LT(s.CountInColumn(58, 0, 60) + s.CountInColumn(58, 2, 60), 6);
}

namespace {
struct SquareOverlay : RenderOverlay {
    int order;
    Color color;
    Rect rect;
    SquareOverlay(int o, Color c, Rect r) : order(o), color(c), rect(r) { AddOverlay(); }
    int OverlayOrder() const override { return order; }
    void DrawOverlay() override {
        Draw2D::Quad(nullptr,
                     {Vec2{rect.x, rect.y}, Vec2{rect.x + rect.w, rect.y}, Vec2{rect.x + rect.w, rect.y + rect.h},
                      Vec2{rect.x, rect.y + rect.h}},
                     color);
    }
};
}  // namespace

TEST(Overlays, DrawAfterTheWorldInTheirOrder) {
    rendertest::Scene s;
    s.Square("world", {0, 0}, Color::Red(), 30000, "p10");
    auto high = std::make_unique<SquareOverlay>(5, Color::Blue(), Rect{30, 30, 10, 10});
    SquareOverlay low(1, Color::Green(), Rect{20, 20, 15, 15});
    s.Frame();
    EXPECT_TRUE(Near(s.Screen(32, 32), 0, 0, 255));  // the later order covers the earlier one
    EXPECT_TRUE(Near(s.Screen(29, 29), 0, 255, 0));  // the overlay covers the world
    EXPECT_TRUE(Near(s.Screen(36, 28), 255, 0, 0));  // the world where no overlay is (36, 28: inside the square only)
    high.reset();                                    // going away takes it off the list
    s.Frame();
    EXPECT_TRUE(Near(s.Screen(32, 32), 0, 255, 0));
    low.RemoveOverlay();
    s.Frame();
    EXPECT_TRUE(Near(s.Screen(32, 32), 255, 0, 0));
}

namespace {
struct ClipOverlay : RenderOverlay {
    std::shared_ptr<Sprite> redGreen;
    void DrawOverlay() override {
        const std::array<Vec2, 4> all{Vec2{0, 0}, Vec2{64, 0}, Vec2{64, 64}, Vec2{0, 64}};
        Draw2D::PushClipRect({10, 10, 20, 20});
        Draw2D::Quad(nullptr, all, Color::Red());
        Draw2D::PushClipRect({20, 20, 30, 30});  // intersected with the outer clip: 20..30
        Draw2D::Quad(nullptr, all, Color::Green());
        Draw2D::PopClipRect();
        Draw2D::PushClipRect({40, 40, 20, 20});  // outside the outer clip: nothing
        Draw2D::Quad(nullptr, all, Color::Blue());
        Draw2D::PopClipRect();
        Draw2D::PopClipRect();
        // Texture coordinates (v up): the right half of the image only (green), then its top half.
        Draw2D::Quad(redGreen.get(), {Vec2{40, 0}, Vec2{50, 0}, Vec2{50, 10}, Vec2{40, 10}}, Color::White(), 0,
                     {0.5f, 0, 0.5f, 1});
    }
};
}  // namespace

TEST(Overlays, ClipRectanglesNestAndUvPicksPartOfTheImage) {
    rendertest::Scene s;
    SDL_Surface* surf = SDL_CreateRGBSurfaceWithFormat(0, 2, 1, 32, SDL_PIXELFORMAT_RGBA32);
    auto* p = static_cast<uint8_t*>(surf->pixels);
    p[0] = 255, p[1] = 0, p[2] = 0, p[3] = 255, p[4] = 0, p[5] = 255, p[6] = 0, p[7] = 255;
    ClipOverlay o;
    o.AddOverlay();
    o.redGreen = Sprite::FromSurface(surf, "rg");
    s.Frame();
    EXPECT_TRUE(Near(s.Screen(12, 12), 255, 0, 0));
    EXPECT_TRUE(Near(s.Screen(25, 25), 0, 255, 0));
    EXPECT_TRUE(Near(s.Screen(5, 5), 0, 0, 0));
    EXPECT_TRUE(Near(s.Screen(35, 35), 0, 0, 0));
    EXPECT_TRUE(Near(s.Screen(50, 50), 0, 0, 0));
    EXPECT_TRUE(Near(s.Screen(41, 5), 0, 255, 0));
    EXPECT_TRUE(Near(s.Screen(49, 5), 0, 255, 0));
}

TEST(TextCache, BoundedAndReRendersWhatItDropped) {
    rendertest::Scene s;
    TextCache cache(2);
    const TextImage* a = cache.Get(s.device(), "alpha", 12, TextAlignment::Left);
    ASSERT_NE(a, nullptr);
    int alphaWidth = a->width;
    EXPECT_EQ(cache.Get(s.device(), "alpha", 12, TextAlignment::Left), a);  // reused
    EXPECT_NE(cache.Get(s.device(), "alpha", 24, TextAlignment::Left), a);  // another size is another image
    cache.Get(s.device(), "beta", 12, TextAlignment::Left);
    EXPECT_EQ(cache.Size(), 2u);
    const TextImage* again = cache.Get(s.device(), "alpha", 12, TextAlignment::Left);  // dropped, rendered anew
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->width, alphaWidth);
    EXPECT_EQ(cache.Get(s.device(), "", 12, TextAlignment::Left), nullptr);
    // The shared cache stays within its bound however many texts go by.
    auto* t = MakeText("", {0, 0}, 1, TextAnchor::MiddleCenter, Color::White());
    for (int i = 0; i < 300; ++i) {
        t->text = std::to_string(i);
        s.Frame();
    }
    EXPECT_LE(s.harness.world().GetSystem<RenderSystem>().Texts().Size(), TextCache::kDefaultCapacity);
}
