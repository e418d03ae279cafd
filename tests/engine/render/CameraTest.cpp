// Camera: size and position on screen, viewports and background, the point conversions, Camera::main.
#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "engine/render/Draw2D.h"
#include "engine/render/RenderTestScene.h"

using namespace engine;
using rendertest::Near;

TEST(Camera, SizeAndPositionMoveWhatIsSeen) {
    rendertest::Scene s;
    s.Square("sq", {0, 0}, Color::Red());
    s.Frame();
    EXPECT_EQ(s.CountInRow(32, 0), 10);
    EXPECT_TRUE(Near(s.Screen(32, 32), 255, 0, 0));
    // Half the orthographic size: everything looks twice as big.
    s.camera->orthographicSize /= 2;
    s.Frame();
    EXPECT_EQ(s.CountInRow(32, 0), 20);
    // Camera 2 units to the right: the square sits 20 pixels left of the centre.
    s.camera->orthographicSize *= 2;
    s.camera->transform()->SetPosition({2, 0});
    s.Frame();
    EXPECT_TRUE(Near(s.Screen(12, 32), 255, 0, 0));
    EXPECT_TRUE(Near(s.Screen(32, 32), 0, 0, 0));
    // Turning the camera turns the view the other way.
    s.camera->transform()->SetPosition({0, 0});
    s.Square("right", {2, 0}, Color::Green());
    s.camera->transform()->SetRotation(90);
    s.Frame();
    EXPECT_TRUE(Near(s.Screen(32, 12), 0, 255, 0));
}

TEST(Camera, ConversionsRoundTripAtAnySize) {
    for (auto [w, h] : {std::pair{64, 64}, std::pair{200, 100}, std::pair{100, 300}}) {
        rendertest::Scene s(w, h);
        Camera* cam = s.camera;
        cam->orthographicSize = 5;
        cam->transform()->SetPosition({3, -1});
        cam->rect = {0.25f, 0.5f, 0.5f, 0.5f};
        Rect px = cam->pixelRect();
        EXPECT_FLOAT_EQ(px.x, w * 0.25f);
        EXPECT_FLOAT_EQ(px.h, h * 0.5f);
        EXPECT_FLOAT_EQ(cam->aspect(), (w * 0.5f) / (h * 0.5f));
        // The camera's position is the viewport centre; the top edge is orthographicSize above it.
        Vec2 centre = cam->WorldToScreenPoint({3, -1});
        EXPECT_NEAR(centre.x, px.x + px.w / 2, 1e-3);
        EXPECT_NEAR(centre.y, px.y + px.h / 2, 1e-3);
        EXPECT_NEAR(cam->WorldToViewportPoint({3, 4}).y, 1.f, 1e-5);
        EXPECT_NEAR(cam->WorldToViewportPoint({3 + 5 * cam->aspect(), -1}).x, 1.f, 1e-5);
        for (Vec2 p : {Vec2{0, 0}, Vec2{-7.5f, 2.25f}, Vec2{10, 10}}) {
            Vec2 back = cam->ScreenToWorldPoint(cam->WorldToScreenPoint(p));
            EXPECT_NEAR(back.x, p.x, 1e-4);
            EXPECT_NEAR(back.y, p.y, 1e-4);
            Vec2 v = cam->ViewportToWorldPoint(cam->WorldToViewportPoint(p));
            EXPECT_NEAR(v.x, p.x, 1e-4);
            EXPECT_NEAR(v.y, p.y, 1e-4);
        }
    }
}

TEST(Camera, ViewportIsClearedToItsBackgroundAndClipsDrawing) {
    rendertest::Scene s(200, 100);
    s.device().clearColor = Color::Black();
    s.camera->backgroundColor = Color::Blue();
    // A frame with the camera over the whole screen (its background paints every pixel);
    // then a half-screen view: the other half is cleared again, nothing of the frame before stays.
    s.Frame();
    EXPECT_TRUE(Near(s.Screen(150, 50), 0, 0, 255));
    s.camera->rect = {0, 0, 0.5f, 1};
    s.camera->orthographicSize = 1;
    auto* big = s.Square("big", {0, 0}, Color::Red());
    big->transform()->SetLocalScale({10, 0.5f});  // far wider than the viewport
    s.Frame();
    EXPECT_TRUE(Near(s.Screen(50, 50), 255, 0, 0));
    EXPECT_TRUE(Near(s.Screen(50, 90), 0, 0, 255));
    EXPECT_TRUE(Near(s.Screen(150, 50), 0, 0, 0));  // right half: no camera draws there
    EXPECT_TRUE(Near(s.Screen(150, 90), 0, 0, 0));
}

TEST(Camera, MainIsTheFirstEnabledTaggedCamera) {
    testkit::Harness h;
    EXPECT_EQ(Camera::main(), nullptr);
    auto* plain = GameObject::Create("plain")->AddComponent<Camera>();
    EXPECT_EQ(Camera::main(), plain);
    auto* tagged1 = GameObject::Create("t1");
    tagged1->tag = "MainCamera";
    auto* c1 = tagged1->AddComponent<Camera>();
    auto* tagged2 = GameObject::Create("t2");
    tagged2->tag = "MainCamera";
    auto* c2 = tagged2->AddComponent<Camera>();
    EXPECT_EQ(Camera::main(), c1);
    c1->enabled = false;
    EXPECT_EQ(Camera::main(), c2);
    tagged2->SetActive(false);
    EXPECT_EQ(Camera::main(), plain);
    // Without a device the screen is 1280x720.
    EXPECT_FLOAT_EQ(plain->aspect(), 1280.f / 720.f);
}
