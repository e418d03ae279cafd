// Canvas scaling and RectTransform layout: anchors across screen sizes, pivots, nesting, scale and rotation,
// conversions between screen, canvas and an object's space, and markers over world objects.
#include <gtest/gtest.h>

#include "UITestScene.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

using namespace engine;
using uitest::Edges;

TEST(UILayout, CanvasScalesTheReferenceLayoutToTheScreen) {
    struct Case {
        Vec2 screen;
        float match;
        float factor;
    } cases[] = {
        {{1920, 1080}, 0, 1},
        {{1280, 720}, 0, 2.f / 3},
        {{2560, 1440}, 1, 4.f / 3},
        {{1000, 1000}, 0, 1000.f / 1920},
        {{1000, 1000}, 1, 1000.f / 1080},
        {{1000, 1000}, 0.5f, std::sqrt(1000.f / 1920 * 1000.f / 1080)},  // a geometric blend
        {{0, 0}, 0, 1},                                                  // no screen: no division by zero
    };
    for (auto& c : cases)
        EXPECT_NEAR(Canvas::ScaleFactorFor(c.screen, {1920, 1080}, c.match), c.factor, 1e-5f) << c.screen.x << " " << c.match;

    uitest::Scene s(1000, 1000);
    s.canvas->matchWidthOrHeight = 1;
    EXPECT_NEAR(s.canvas->size().x, 1080, 0.01f);
    EXPECT_NEAR(s.canvas->size().y, 1080, 0.01f);
}

TEST(UILayout, AnchorsHoldAtOtherScreenSizes) {
    for (Vec2 screen : {Vec2{1280, 720}, Vec2{2560, 1440}}) {
        uitest::Scene s(int(screen.x), int(screen.y));
        float k = screen.x / 1920;  // pixels per canvas unit
        Image* panel = UIBuilder::CreateImage("Panel", s.root(), Color::Blue());
        panel->rectTransform()->Stretch({20, 20}, {-20, -20});
        Button* close = UIBuilder::CreateButton("Close", panel->transform(), "X");
        close->targetGraphic->color = Color::Red();
        RectTransform::Of(close)->Place({1, 1}, {-10, -10}, {100, 80});

        EXPECT_EQ(Edges(s.canvas->GetComponent<RectTransform>()->CanvasRect()), "0,0 1920x1080");
        EXPECT_EQ(Edges(panel->rectTransform()->ScreenRect()), Edges({20 * k, 20 * k, screen.x - 40 * k, screen.y - 40 * k}));
        EXPECT_EQ(Edges(RectTransform::Of(close)->CanvasRect()), "1790,970 100x80") << "top-right corner, canvas units";
        EXPECT_EQ(Edges(RectTransform::Of(close)->ScreenRect()), Edges({1790 * k, 970 * k, 100 * k, 80 * k}));

        s.Frame();
        auto near = [&](float cx, float cy) { return s.Screen(int(cx * k), int(cy * k)); };
        EXPECT_GT(near(1796, 976).r, 200) << "the button is drawn in the top-right corner at " << screen.x;
        EXPECT_GT(near(1850, 900).b, 200) << "under it the stretched panel";
        EXPECT_GT(near(25, 25).b, 200) << "the panel reaches its bottom-left inset";
        EXPECT_LT(near(10, 10).b, 50) << "and stops there";
    }
}

TEST(UILayout, PivotsNestingScaleAndRotation) {
    uitest::Scene s(1920, 1080);
    RectTransform* parent = UIBuilder::CreateRect("Parent", s.root());
    parent->Place({0, 0}, {100, 200}, {400, 200});  // bottom-left anchored, pivot bottom-left
    RectTransform* child = UIBuilder::CreateRect("Child", parent->transform());
    child->SetAnchors({0.5f, 0}, {1, 1}).SetPivot({1, 0.5f}).SetSize({-20, 0}).SetPosition({0, 0});
    // Anchor box: x 300..500, y 200..400; width 200 - 20 = 180; pivot at the right middle.
    EXPECT_EQ(Edges(child->CanvasRect()), "320,200 180x200");
    EXPECT_EQ(Edges(child->rect()), "-180,-100 180x200");
    EXPECT_EQ(child->offsetMin(), Vec2(20, 0));
    EXPECT_EQ(child->offsetMax(), Vec2(0, 0));

    child->SetOffsets({10, 10}, {-10, -10});
    EXPECT_EQ(Edges(child->CanvasRect()), "310,210 180x180");

    // Scale and rotation turn about the pivot, and carry down to the children.
    parent->transform()->SetLocalScale({2, 2});
    EXPECT_EQ(Edges(parent->CanvasRect()), "100,200 800x400");
    EXPECT_EQ(Edges(child->CanvasRect()), "520,220 360x360");
    parent->transform()->SetLocalScale({1, 1});
    parent->transform()->SetLocalRotation(90);
    EXPECT_EQ(Edges(parent->CanvasRect()), "-100,200 200x400");
    Vec2 local = parent->ScreenToLocalPoint({50, 250});
    EXPECT_NEAR(local.x, 50, 1e-3f);
    EXPECT_NEAR(local.y, 50, 1e-3f);
    EXPECT_TRUE(parent->ContainsScreenPoint({50, 250}));
    EXPECT_FALSE(parent->ContainsScreenPoint({150, 250}));

    // A zero scale (a popup about to grow in) hides without breaking the conversions.
    parent->transform()->SetLocalRotation(0);
    parent->transform()->SetLocalScale({0, 0});
    EXPECT_FALSE(parent->ContainsScreenPoint({100, 200}));
    EXPECT_EQ(parent->ScreenToLocalPoint({100, 200}), Vec2(0, 0));
}

TEST(UILayout, MarkersFollowWorldObjectsThroughTheMainCamera) {
    uitest::Scene s(1280, 720);
    auto* camGo = GameObject::Create("Main Camera");
    camGo->tag = "MainCamera";
    auto* cam = camGo->AddComponent<Camera>();
    cam->orthographicSize = 5;  // 10 world units high: 72 pixels per unit
    camGo->transform()->SetPosition({2, 0});

    Vec2 p = s.canvas->WorldToCanvasPoint({3, 2.5f});  // 1 unit right and 2.5 up from the view's centre
    EXPECT_NEAR(p.x, 960 + 72 * 1.5f, 0.01f);
    EXPECT_NEAR(p.y, 540 + 72 * 1.5f * 2.5f, 0.01f);

    // A marker inside a scaled, offset panel still lands on the point.
    RectTransform* panel = UIBuilder::CreateRect("Panel", s.root());
    panel->Place({1, 0}, {-50, 30}, {300, 300});
    panel->transform()->SetLocalScale({0.5f, 0.5f});
    RectTransform* marker = UIBuilder::CreateRect("Marker", panel->transform());
    marker->SetAnchors({0, 1}, {0, 1}).SetPivot({0.5f, 0});
    marker->SetCanvasPosition(p);
    auto c = marker->CanvasCorners();
    EXPECT_NEAR((c[0].x + c[1].x) / 2, p.x, 0.01f);
    EXPECT_NEAR(c[0].y, p.y, 0.01f);
}
