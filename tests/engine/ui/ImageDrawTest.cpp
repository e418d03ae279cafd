// What images draw: fill amounts (horizontal, vertical, radial), kept aspect, native size, masks; and a
// composed screen left in the test-output folder for looking at.
#include <gtest/gtest.h>

#include <filesystem>

#include "UITestScene.h"
#include "engine/render/RenderDevice.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Mask.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "support/BuildPaths.h"

using namespace engine;

namespace {
/// A 200 x 200 screen with one canvas unit per pixel and a red 100 x 100 image in the middle (50..150).
struct FillScene {
    uitest::Scene s{200, 200};
    Image* img;
    FillScene() {
        // Matching the 200 pixel screen makes the canvas scale 1, so sizes given in units can be
        // checked as pixels.
        s.canvas->referenceResolution = {200, 200};
        img = UIBuilder::CreateImage("Fill", s.root(), Color::Red());
        img->type = Image::Type::Filled;
    }
    bool Red(int x, int y) { return s.Screen(x, y).r > 128; }
    // Scans 40..159 both ways, 10 pixels beyond the image on each side, so red spilled past its
    // edges raises the count too.
    int RedCount() {
        int n = 0;
        for (int y = 40; y < 160; ++y)
            for (int x = 40; x < 160; ++x) n += Red(x, y);
        return n;
    }
};
}  // namespace

// The pixel count checks how large the filled share is and the sample points check where it lies.
// The count alone would not do: a quarter turn gives 2500 in either direction.
TEST(UIImage, FillAmountsDrawTheirShare) {
    struct Case {
        const char* what;
        Image::FillMethod method;
        int origin;
        float amount;
        bool clockwise;
        // This is the amount times 10000, for radial fills too: an eighth of a turn from the
        // middle of a side is a triangle of 50 * 50 / 2 = 1250.
        int pixels;                                  // of the 10000 in the image
        // Screen y grows upwards, so clockwise from the bottom goes left: at 0.25 the lower left
        // quarter is filled, with (75, 75) lit and (125, 75) dark.
        std::vector<std::pair<int, int>> lit, dark;  // sample points (screen pixels)
    } cases[] = {
        {"horizontal 0.5 from the left",
         Image::FillMethod::Horizontal,
         Image::Left,
         0.5f,
         true,
         5000,
         {{60, 100}, {95, 60}},
         {{105, 100}, {140, 60}}},
        {"horizontal 0.5 from the right",
         Image::FillMethod::Horizontal,
         Image::Right,
         0.5f,
         true,
         5000,
         {{140, 100}},
         {{60, 100}}},
        {"vertical 0.25 from the top", Image::FillMethod::Vertical, Image::Top, 0.25f, true, 2500, {{100, 140}}, {{100, 120}}},
        {"radial 0.25 clockwise from the bottom",
         Image::FillMethod::Radial360,
         Image::RadialBottom,
         0.25f,
         true,
         2500,
         {{75, 75}},
         {{125, 75}, {75, 125}, {125, 125}}},
        {"radial 0.25 counter-clockwise from the bottom",
         Image::FillMethod::Radial360,
         Image::RadialBottom,
         0.25f,
         false,
         2500,
         {{125, 75}},
         {{75, 75}, {75, 125}}},
        {"radial 0.5 clockwise from the top",
         Image::FillMethod::Radial360,
         Image::RadialTop,
         0.5f,
         true,
         5000,
         {{125, 75}, {125, 125}},
         {{75, 75}, {75, 125}}},
        {"radial 0.125 from the right",
         Image::FillMethod::Radial360,
         Image::RadialRight,
         0.125f,
         true,
         1250,
         {{140, 95}},
         {{140, 105}, {105, 60}}},
        {"radial full", Image::FillMethod::Radial360, Image::RadialBottom, 1, true, 10000, {{55, 55}, {145, 145}}, {}},
        {"radial empty", Image::FillMethod::Radial360, Image::RadialBottom, 0, true, 0, {}, {{100, 100}}},
    };
    for (auto& c : cases) {
        FillScene f;
        f.img->fillMethod = c.method;
        f.img->fillOrigin = c.origin;
        f.img->fillAmount = c.amount;
        f.img->fillClockwise = c.clockwise;
        f.s.Frame();
        // The tolerance leaves room for pixels split by the edges of the fill, yet stays far below
        // 1250, the smallest gap between two different expected counts.
        EXPECT_NEAR(f.RedCount(), c.pixels, 220) << c.what;
        for (auto [x, y] : c.lit) EXPECT_TRUE(f.Red(x, y)) << c.what << " at " << x << "," << y;
        for (auto [x, y] : c.dark) EXPECT_FALSE(f.Red(x, y)) << c.what << " at " << x << "," << y;
    }
}

TEST(UIImage, NativeSizeAndKeptAspect) {
    FillScene f;
    f.img->type = Image::Type::Simple;
    f.img->SetSprite("Shapes/Capsule");  // 24 x 100 pixels
    f.img->color = Color::White();
    f.img->SetNativeSize();
    EXPECT_EQ(f.img->rectTransform()->sizeDelta, Vec2(24, 100));

    // In a 100 x 100 box the 24 x 100 sprite keeps its full height and a width of 24, about
    // 88..112 on the screen. So x = 60 is in the box but off the sprite, and x = 100 is on it.
    f.img->rectTransform()->SetSize({100, 100});
    f.img->preserveAspect = true;
    f.s.Frame();
    EXPECT_LT(f.s.Screen(60, 100).r, 50) << "kept aspect: the sides of the square stay empty";
    EXPECT_GT(f.s.Screen(100, 100).r, 200);
}

TEST(UIImage, MasksClipTheirChildren) {
    uitest::Scene s(200, 200);
    s.canvas->referenceResolution = {200, 200};
    Image* window = UIBuilder::CreateImage("Window", s.root(), Color::Blue());
    window->rectTransform()->SetSize({100, 100});
    // Hiding the graphic must not stop the clipping. The window is blue so that it would show up
    // in the blue channel if it were drawn.
    window->gameObject()->AddComponent<Mask>()->showMaskGraphic = false;
    Image* big = UIBuilder::CreateImage("Big", window->transform(), Color::Red());
    // Spans 10..190 across, wider than the window's 50..150: x = 30 is on this image but cut off,
    // and x = 55 is just inside the window.
    big->rectTransform()->SetSize({180, 60});
    s.Frame();
    EXPECT_GT(s.Screen(100, 100).r, 200);
    EXPECT_LT(s.Screen(100, 100).b, 50) << "the mask's own graphic is hidden";
    EXPECT_LT(s.Screen(30, 100).r, 50) << "the child is cut at the mask's edge";
    EXPECT_GT(s.Screen(55, 100).r, 200);
}

TEST(UIImage, ComposedScreenForLookingAt) {
    uitest::Scene s(640, 360);
    Image* panel = UIBuilder::CreateImage("Panel", s.root(), Color{0.16f, 0.2f, 0.3f, 1});
    panel->rectTransform()->Stretch({160, 90}, {-160, -90});
    // The tagged text itself starts with a less-than sign that opens no tag.
    Text* title = UIBuilder::CreateText("Title", panel->transform(), "Beat it in <color=yellow><60s</color>!", 64,
                                        TextAnchor::UpperCenter, Color::White());
    // Anchored along the panel's whole top edge, so a width of 0 adds nothing to the anchored
    // width. With the pivot at the top, -30 puts the title's upper edge 30 units below the
    // panel's.
    title->rectTransform()->SetAnchors({0, 1}, {1, 1}).SetPivot({0.5f, 1}).SetSize({0, 120}).SetPosition({0, -30});
    Button* play = UIBuilder::CreateButton("Play", panel->transform(), "Play");
    RectTransform::Of(play)->SetPosition({-250, -180});
    Slider* volume = UIBuilder::CreateSlider("Volume", panel->transform(), 0, 1, 0.6f);
    RectTransform::Of(volume)->SetPosition({250, -180});
    Image* timer = UIBuilder::CreateImage("Timer", panel->transform(), Color{0.3f, 0.9f, 0.4f, 1}, "ui/Circle");
    timer->rectTransform()->SetSize({200, 200});
    timer->type = Image::Type::Filled;
    timer->fillAmount = 0.7f;
    s.Frame();

    std::string dir = testkit::TestOutputDir();
    std::filesystem::create_directories(dir);
    ASSERT_TRUE(s.h.world().GetSystem<RenderDevice>().SavePNG(dir + "/ui_composed.png"));
    EXPECT_TRUE(std::filesystem::exists(dir + "/ui_composed.png"));

    // A few checks that the parts are where they were put.
    Rect tr = title->rectTransform()->ScreenRect();
    int yellow = 0;
    for (int y = int(tr.y); y < int(tr.y + tr.h); ++y)
        for (int x = int(tr.x); x < int(tr.x + tr.w); ++x) {
            auto c = s.Screen(x, y);
            // White letters fail on blue, and the panel, about (41, 51, 77), fails on red and
            // green, which leaves the tagged letters.
            yellow += c.r > 180 && c.g > 180 && c.b < 90;
        }
    EXPECT_GT(yellow, 20) << "the tagged part is drawn yellow";
    // Corner 0 is the lower left one, so adding 3 pixels both ways moves the sample off the edge
    // and onto the face.
    Vec2 corner = RectTransform::Of(play)->ScreenCorners()[0];
    EXPECT_GT(s.Screen(int(corner.x) + 3, int(corner.y) + 3).r, 200) << "the button's white face";
}
