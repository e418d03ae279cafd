// Sprites on screen: draw order by sorting layer and order, alpha, flips, greyscale, the full transform,
// recipe and PNG loading, and the placeholder of a missing sprite.
#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Resources.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTestScene.h"
#include "engine/render/SortingLayers.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRecipe.h"

using namespace engine;
using rendertest::Near;

namespace {
/// A 20x10 pixel sprite: left half red, right half green (pivot at the centre, 10 pixels per unit).
std::shared_ptr<Sprite> RedGreen(float pixelsPerUnit = 10) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 20, 10, 32, SDL_PIXELFORMAT_RGBA32);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 20; ++x) {
            // Rows are stepped by pitch, not width * 4, because SDL may pad them.
            auto* p = static_cast<uint8_t*>(s->pixels) + y * s->pitch + x * 4;
            p[0] = x < 10 ? 255 : 0;
            p[1] = x < 10 ? 0 : 255;
            p[2] = 0;
            p[3] = 255;
        }
    return Sprite::FromSurface(s, "red-green", pixelsPerUnit);
}

/// A 10x20 pixel sprite: bottom half blue, top half white.
std::shared_ptr<Sprite> BlueWhite() {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 10, 20, 32, SDL_PIXELFORMAT_RGBA32);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 10; ++x) {
            auto* p = static_cast<uint8_t*>(s->pixels) + y * s->pitch + x * 4;
            bool top = y < 10;  // row 0 is the top of the image
            // Blue stays 255 in both halves, so only red and green tell white from blue; the flip
            // test relies on that.
            p[0] = p[1] = top ? 255 : 0;
            p[2] = 255;
            p[3] = 255;
        }
    return Sprite::FromSurface(s, "blue-white", 10);
}
}  // namespace

TEST(SpriteSorting, LayerThenOrderThenCreation) {
    rendertest::Scene t;
    // Layers first, whatever the order values; created in an order that contradicts the expected stacking.
    t.Square("top-layer-low-order", {-2, 0}, Color::Red(), -100, "p2");
    // If order or creation time outranked the layer, the blue square with order 1000, made last,
    // would cover the red one.
    t.Square("low-layer-high-order", {-2, 0}, Color::Green(), 500, "p1");
    t.Square("default", {-2, 0}, Color::Blue(), 1000, "Default");
    // Within one layer: order, and for equal order the later-created one on top, the same every frame.
    t.Square("a", {0, 0}, Color::Red(), 3);
    // Made after "a" but with the lower order, so red must win here; "c" and "d" tie on order, so
    // the later blue one wins.
    t.Square("b", {0, 0}, Color::Green(), 1);
    t.Square("c", {2, 0}, Color::Red(), 0);
    t.Square("d", {2, 0}, Color::Blue(), 0);
    // Repeated frames catch a sort that lets equal entries swap places from one frame to the next.
    for (int frame = 0; frame < 3; ++frame) {
        t.Frame();
        EXPECT_TRUE(Near(t.At({-2, 0}), 255, 0, 0)) << frame;
        EXPECT_TRUE(Near(t.At({0, 0}), 255, 0, 0)) << frame;
        EXPECT_TRUE(Near(t.At({2, 0}), 0, 0, 255)) << frame;
    }
}

TEST(SpriteSorting, CustomLayerListAndUnknownNames) {
    rendertest::Scene s;
    // The layer list is shared by the whole process. Scene's constructor resets it, so the custom
    // list has to be set after the scene exists, and Scene's destructor resets it again for the
    // next test.
    SortingLayers::Define({"Back", "Front"});
    ASSERT_EQ(SortingLayers::Names().front(), "Default");  // always present
    s.Square("front", {0, 0}, Color::Red(), 0, "Front");
    // Order 99 on the lower layer still loses to order 0 on "Front", which was also created first.
    s.Square("back", {0, 0}, Color::Green(), 99, "Back");
    // Made before "default" but one order higher. Blue on top shows that order decided between
    // them; the index check at the end shows that the two names really share a layer.
    s.Square("ghost", {2, 0}, Color::Blue(), 5, "NoSuchLayer");  // acts as Default
    s.Square("default", {2, 0}, Color::Green(), 4, "Default");
    s.Frame();
    EXPECT_TRUE(Near(s.At({0, 0}), 255, 0, 0));
    EXPECT_TRUE(Near(s.At({2, 0}), 0, 0, 255));
    EXPECT_EQ(SortingLayers::IndexOf("NoSuchLayer"), SortingLayers::IndexOf("Default"));
}

TEST(SpriteSorting, OnlyEnabledRenderersOfActiveObjects) {
    rendertest::Scene s;
    auto* under = s.Square("under", {0, 0}, Color::Green());
    auto* over = s.Square("over", {0, 0}, Color::Red(), 1);
    s.Frame();
    EXPECT_TRUE(Near(s.At({0, 0}), 255, 0, 0));
    over->enabled = false;
    s.Frame();
    EXPECT_TRUE(Near(s.At({0, 0}), 0, 255, 0));
    // The component is switched back on first, so that the black pixel below can only come from
    // the inactive objects.
    over->enabled = true;
    under->gameObject()->SetActive(false);
    over->gameObject()->SetActive(false);
    s.Frame();
    EXPECT_TRUE(Near(s.At({0, 0}), 0, 0, 0));
    over->gameObject()->SetActive(true);
    s.Frame();
    EXPECT_TRUE(Near(s.At({0, 0}), 255, 0, 0));
    // Two frames are drawn before the check, so it does not depend on the object vanishing within
    // the first. "under" is still inactive, which leaves the black background.
    Destroy(over->gameObject());
    s.Frame();
    s.Frame();
    EXPECT_TRUE(Near(s.At({0, 0}), 0, 0, 0));
}

TEST(SpriteLook, AlphaTintAndGreyscale) {
    rendertest::Scene s;
    s.Square("blue", {0, 0}, Color::Blue());
    s.Square("half red", {0, 0}, Color{1, 0, 0, 0.5f}, 1);
    s.Square("tinted", {2, 0}, Color{1, 0.5f, 0, 1});
    auto* grey = s.Square("grey", {-2, 0}, Color::Red());
    grey->greyscale = 1;
    auto* half = s.Square("half grey", {0, 2}, Color::Red());
    half->greyscale = 0.5f;
    s.Frame();
    // Red at half alpha over blue gives 0.5 * 255 in both channels, about 128.
    EXPECT_TRUE(Near(s.At({0, 0}), 128, 0, 127));
    EXPECT_TRUE(Near(s.At({2, 0}), 255, 128, 0));
    EXPECT_TRUE(Near(s.At({-2, 0}), 76, 76, 76));     // luminance of pure red
    // Pure red weighs 0.299 in luminance, so its grey is 76. Halfway, red is (255 + 76) / 2, about
    // 166, and the other channels are 76 / 2 = 38.
    EXPECT_TRUE(Near(s.At({0, 2}), 166, 38, 38, 8));  // halfway between red and its grey
}

TEST(SpriteLook, FlipsMirrorAboutThePivot) {
    rendertest::Scene s;
    // One combination of flip flags and scale signs, with the picture expected from it. A flip and
    // a negative scale on the same axis cancel out: flipX with scale x -1 shows red on the left
    // again.
    struct Case {
        bool flipX, flipY;
        Vec2 scale;
        int leftRed, bottomBlue;  // 1: red on the left / blue at the bottom, as authored
    } cases[] = {
        {false, false, {1, 1}, 1, 1},  {true, false, {1, 1}, 0, 1},  {false, true, {1, 1}, 1, 0},   {true, true, {1, 1}, 0, 0},
        {false, false, {-1, 1}, 0, 1}, {true, false, {-1, 1}, 1, 1}, {false, false, {1, -1}, 1, 0},
    };
    auto* horiz = GameObject::Create("h")->AddComponent<SpriteRenderer>();
    horiz->sprite = RedGreen();
    // The sprite is 2 units wide with a centred pivot, so it spans x -2.5 to -0.5 and its halves
    // are sampled at -2 and -1. The upright one is sampled half a unit below and above its centre.
    // Mirroring about the pivot keeps both in place.
    horiz->transform()->SetPosition({-1.5f, 0});
    auto* vert = GameObject::Create("v")->AddComponent<SpriteRenderer>();
    vert->sprite = BlueWhite();
    vert->transform()->SetPosition({1.5f, 0});
    for (auto& c : cases) {
        // The two renderers are reused for every case, so each case sets both flips and the whole
        // scale and inherits nothing from the one before.
        for (auto* r : {horiz, vert}) {
            r->flipX = c.flipX;
            r->flipY = c.flipY;
            r->transform()->SetLocalScale(c.scale);
        }
        s.Frame();
        std::string what = "flipX " + std::to_string(c.flipX) + " flipY " + std::to_string(c.flipY) + " scale " +
                           std::to_string(c.scale.x) + "," + std::to_string(c.scale.y);
        EXPECT_TRUE(Near(s.At({-2.f, 0}), c.leftRed ? 255 : 0, c.leftRed ? 0 : 255, 0)) << what;
        EXPECT_TRUE(Near(s.At({-1.f, 0}), c.leftRed ? 0 : 255, c.leftRed ? 255 : 0, 0)) << what;
        EXPECT_TRUE(Near(s.At({1.5f, -0.5f}), c.bottomBlue ? 0 : 255, c.bottomBlue ? 0 : 255, 255)) << what;
        EXPECT_TRUE(Near(s.At({1.5f, 0.5f}), c.bottomBlue ? 255 : 0, c.bottomBlue ? 255 : 0, 255)) << what;
    }
}

TEST(SpriteLook, RotationAndNonUniformScaleShapeTheQuad) {
    rendertest::Scene s;
    auto* r = s.Square("sq", {0, 0}, Color::White());
    // 1x1 unit square scaled to 3x1 then turned 90 degrees: 1 wide, 3 tall.
    r->transform()->SetLocalScale({3, 1});
    // Scale applies before rotation. In the opposite order the square would stay 3 wide and 1 tall
    // on screen, and the counts of 10 and 30 pixels would change places.
    r->transform()->SetRotation(90);
    s.Frame();
    EXPECT_EQ(s.CountInRow(32, 0), 10);
    EXPECT_EQ(s.CountInColumn(32, 0), 30);
    // A parent's scale carries down; the size accessor reports it in world units.
    auto* parent = GameObject::Create("parent");
    parent->transform()->SetLocalScale({2, -0.5f});
    r->transform()->SetParent(parent->transform(), false);
    // Rotation and scale are set again after the parent changes, so only the parent's scale shapes
    // the result: 2 by 0.5 units, or 20 by 5 pixels.
    r->transform()->SetLocalRotation(0);
    r->transform()->SetLocalScale({1, 1});
    s.Frame();
    EXPECT_EQ(s.CountInRow(32, 0), 20);
    EXPECT_EQ(s.CountInColumn(32, 0), 5);
    EXPECT_FLOAT_EQ(r->WorldSize().x, 2.f);
    // The parent's y scale is -0.5, yet the size is reported as positive.
    EXPECT_FLOAT_EQ(r->WorldSize().y, 0.5f);
}

TEST(SpriteLook, QuarterTurnsTurnThePictureWithTheQuad) {
    rendertest::Scene s;
    auto* r = GameObject::Create("turned")->AddComponent<SpriteRenderer>();
    r->sprite = RedGreen();  // red on the left as authored, 2 x 1 units
    // Positive angles turn counterclockwise: at 90 degrees the red half's centre moves from (-0.5,
    // 0) to (0, -0.5). The cases 270 and -90 describe the same turn and must give the same
    // picture.
    struct Case {
        float degrees;
        Vec2 red, green;  // where each half lands, world units
    } cases[] = {
        {0, {-0.5f, 0}, {0.5f, 0}},   {90, {0, -0.5f}, {0, 0.5f}},  {180, {0.5f, 0}, {-0.5f, 0}},
        {270, {0, 0.5f}, {0, -0.5f}}, {-90, {0, 0.5f}, {0, -0.5f}},
    };
    for (const auto& c : cases) {
        r->transform()->SetRotation(c.degrees);
        s.Frame();
        EXPECT_TRUE(Near(s.At(c.red), 255, 0, 0)) << c.degrees << " degrees";
        EXPECT_TRUE(Near(s.At(c.green), 0, 255, 0)) << c.degrees << " degrees";
    }
}

TEST(SpriteAssets, RecipeShapesAndPivot) {
    // Returns the alpha byte, the fourth of the pixel, which is enough to tell whether a point is
    // covered by the shape.
    auto px = [](const Sprite& sp, int x, int y) {  // x right, y down (image rows)
        return static_cast<const uint8_t*>(sp.Pixels()->pixels)[y * sp.Pixels()->pitch + x * 4 + 3];
    };
    testkit::Harness h;
    auto cap = Sprite::Load("Shapes/Capsule");
    ASSERT_FALSE(cap->IsPlaceholder());
    EXPECT_EQ(cap->Width(), 24);
    EXPECT_EQ(cap->Height(), 100);
    EXPECT_EQ(Sprite::Load("Shapes/Capsule").get(), cap.get());  // cached and shared
    EXPECT_EQ(px(*cap, 12, 50), 255);                            // inside
    EXPECT_EQ(px(*cap, 0, 0), 0);                                // rounded end leaves the corner empty
    // Outline colour at the edge, fill colour inside.
    auto* rgba = static_cast<const uint8_t*>(cap->Pixels()->pixels);
    // Only the red byte is read: one pixel in from the left edge it is dark, at the middle column
    // it is full.
    EXPECT_LT(rgba[50 * cap->Pixels()->pitch + 1 * 4], 60);
    EXPECT_EQ(rgba[50 * cap->Pixels()->pitch + 12 * 4], 255);

    // Each recipe comes with one covered and one empty pixel, in image rows counted downwards. For
    // the circle of radius 10, pixel (1, 1) lies about 12 from the centre, so it is empty. Polygon
    // points have y upwards: row 16 is a height of about 3.5, so pixel (3, 16) is inside the
    // triangle, while (16, 3) is far beyond its slanted side.
    struct Case {
        const char* json;
        int insideX, insideY, outsideX, outsideY;
    } cases[] = {
        {R"({"shape": "circle", "width": 20, "height": 20})", 10, 10, 1, 1},
        {R"({"shape": "roundedBox", "width": 20, "height": 20, "cornerRadius": 8})", 10, 1, 0, 0},
        {R"({"shape": "polygon", "width": 20, "height": 20, "points": [[0, 0], [20, 0], [0, 20]]})", 3, 16, 16, 3},
    };
    for (auto& c : cases) {
        auto sp = Sprite::FromRecipe(nlohmann::json::parse(c.json));
        ASSERT_FALSE(sp->IsPlaceholder()) << c.json;
        EXPECT_EQ(px(*sp, c.insideX, c.insideY), 255) << c.json;
        EXPECT_EQ(px(*sp, c.outsideX, c.outsideY), 0) << c.json;
    }
    auto pivoted =
        Sprite::FromRecipe(nlohmann::json::parse(R"({"width": 10, "height": 10, "pivot": [0, 1], "pixelsPerUnit": 5})"));
    EXPECT_EQ(pivoted->pivot, Vec2(0, 1));
    // 10 pixels at 5 per unit make 2 units each way.
    EXPECT_EQ(pivoted->WorldSize(), Vec2(2, 2));
    // An unknown shape, a colour that is too short, a polygon with one point, zero pixels per unit
    // and a root that is not an object must each yield the placeholder instead of an exception.
    for (const char* bad : {R"({"shape": "star"})", R"({"fill": "#12"})", R"({"shape": "polygon", "points": [[0, 0]]})",
                            R"({"pixelsPerUnit": 0})", R"([1, 2])"})
        EXPECT_TRUE(Sprite::FromRecipe(nlohmann::json::parse(bad))->IsPlaceholder()) << bad;
}

TEST(SpriteAssets, PngWinsOverRecipeAndMissingDrawsPlaceholder) {
    testkit::TempDir assets;
    std::filesystem::create_directories(assets.path + "/sprites/Icons");
    std::filesystem::create_directories(assets.path + "/Icons");
    // Both files answer to the name "Icons/Coin", the recipe under sprites/ and the PNG directly
    // under the assets folder. Their widths differ, 8 against 30, so the width shows which was
    // used.
    std::ofstream(assets.path + "/sprites/Icons/Coin.json") << R"({"shape": "box", "width": 8, "height": 8, "fill": "#0000FF"})";
    SDL_Surface* png = SDL_CreateRGBSurfaceWithFormat(0, 30, 10, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(png, nullptr, SDL_MapRGBA(png->format, 0, 255, 0, 255));
    ASSERT_EQ(IMG_SavePNG(png, (assets.path + "/Icons/Coin.png").c_str()), 0);
    SDL_FreeSurface(png);
    std::ofstream(assets.path + "/sprites/Icons/Broken.json") << "{ not json";

    WorldConfig cfg;
    cfg.assetsDir = assets.path;
    // The files are written before the scene starts, and the temporary folder is declared first,
    // so it outlives the scene.
    rendertest::Scene s(64, 64, cfg);
    auto coin = Sprite::Load("Icons/Coin");
    EXPECT_EQ(coin->Width(), 30);  // the PNG
    EXPECT_TRUE(Sprite::Load("Icons/Broken")->IsPlaceholder());
    auto* missing = GameObject::Create("m")->AddComponent<SpriteRenderer>();
    missing->SetSprite("Icons/Nope");
    EXPECT_TRUE(missing->sprite->IsPlaceholder());
    missing->transform()->SetLocalScale({10, 10});  // 6.4 units: the whole view
    s.Frame();
    // Magenta and black squares, 8x8 image pixels each.
    int magenta = 0, black = 0;
    for (int y = 0; y < 64; y += 3)
        for (int x = 0; x < 64; x += 3) {
            auto c = s.Screen(x, y);
            // Near's result is used as a plain condition here, so a pixel of the other colour is
            // merely not counted and fails nothing.
            if (Near(c, 255, 0, 255)) ++magenta;
            if (Near(c, 0, 0, 0)) ++black;
        }
    // The grid has 22 * 22 = 484 samples, so an even split would give about 242 of each colour;
    // 100 leaves room for uneven squares at the view's edge.
    EXPECT_GT(magenta, 100);
    EXPECT_GT(black, 100);
}

TEST(SpriteAssets, EveryShippedRecipeLoads) {
    testkit::Harness h;
    std::string root = Resources::Root() + "/sprites";
    int n = 0;
    for (auto& e : std::filesystem::recursive_directory_iterator(root)) {
        if (e.path().extension() != ".json") continue;
        std::string rel = std::filesystem::relative(e.path(), root).replace_extension().string();
        EXPECT_FALSE(Sprite::Load(rel)->IsPlaceholder()) << rel;
        ++n;
    }
    // An empty folder would otherwise pass without a single recipe being loaded.
    EXPECT_GE(n, 1);
}
