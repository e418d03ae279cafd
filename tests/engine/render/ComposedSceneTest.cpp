// A whole scene (fighters from capsules, floor, line, text, particles, an overlay) rendered offscreen and saved
// as a PNG for people to look at; the saved file holds what was drawn.
#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/render/Draw2D.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderOverlay.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTestScene.h"
#include "engine/render/WorldText.h"
#include "support/BuildPaths.h"

using namespace engine;

namespace {
/// Limb: a capsule from `a` to `b` (world units, relative to the parent), on sorting layer `layer`.
void Limb(Transform* parent, Vec2 a, Vec2 b, Color color, const std::string& layer, int order) {
    auto* go = GameObject::Create("limb", parent);
    Vec2 d = b - a;
    go->transform()->SetLocalPosition((a + b) * 0.5f);
    // The capsule image stands upright while atan2 measures from the x axis, so 90 degrees come
    // off: the body, with d = (0, 1), gets 90 - 90 = 0.
    go->transform()->SetLocalRotation(std::atan2(d.y, d.x) * kRad2Deg - 90);
    auto* sr = go->AddComponent<SpriteRenderer>();
    sr->SetSprite("Shapes/Capsule");
    // The extra 0.24 makes the capsule longer than the distance from `a` to `b`, so limbs sharing
    // a joint overlap there. The body is 1 long and gets a y scale of 1.24.
    go->transform()->SetLocalScale({1.2f, (d.Length() + 0.24f) / 1.0f});
    sr->color = color;
    sr->sortingLayerName = layer;
    sr->sortingOrder = order;
}

// Builds nine limbs under one root, all on one sorting layer, with orders from 0 for the back arm
// and rear leg up to 3 for the head. The body must stay the first limb made, since the test
// reaches it as child 0.
GameObject* Fighter(Vec2 at, Color color, const std::string& layer, bool mirrored) {
    auto* root = GameObject::Create("fighter");
    root->transform()->SetPosition(at);
    // Limbs are placed in local coordinates, so flipping the root mirrors them all.
    if (mirrored) root->transform()->SetLocalScale({-1, 1});
    Transform* t = root->transform();
    Limb(t, {0, 0.2f}, {0, 1.2f}, color, layer, 2);     // body
    Limb(t, {0, 1.35f}, {0, 1.75f}, color, layer, 3);   // head
    Limb(t, {0, 1.1f}, {0.6f, 0.7f}, color, layer, 1);  // front arm
    Limb(t, {0.6f, 0.7f}, {1.1f, 0.9f}, color, layer, 1);
    Limb(t, {0, 1.1f}, {-0.5f, 0.6f}, color, layer, 0);   // back arm
    Limb(t, {0, 0.2f}, {0.35f, -0.6f}, color, layer, 1);  // legs
    Limb(t, {0.35f, -0.6f}, {0.4f, -1.4f}, color, layer, 1);
    Limb(t, {0, 0.2f}, {-0.3f, -0.6f}, color, layer, 0);
    Limb(t, {-0.3f, -0.6f}, {-0.45f, -1.4f}, color, layer, 0);
    return root;
}

struct Banner : RenderOverlay {
    Banner() { AddOverlay(); }
    void DrawOverlay() override {
        Vec2 screen = Draw2D::ScreenSize();
        // Screen y grows upwards, so this strip is the top 22 pixels: y 158 to 180 on the
        // 180-pixel screen, with the text centred at 169.
        Draw2D::Quad(nullptr, {Vec2{0, screen.y - 22}, Vec2{screen.x, screen.y - 22}, screen, Vec2{0, screen.y}},
                     Color{0, 0, 0, 0.6f});
        Draw2D::Text("ROUND 1", 18, {screen.x / 2, screen.y - 11}, {0.5f, 0.5f}, Color::Yellow());
    }
};
}  // namespace

TEST(ComposedScene, RendersAndSavesWhatWasDrawn) {
    rendertest::Scene s(320, 180);
    // Half the size Scene picks for this height (9), so a unit covers 20 pixels and the view is 16
    // by 9 units.
    s.camera->orthographicSize = 4.5f;
    s.camera->backgroundColor = Color{0.16f, 0.2f, 0.3f, 1};
    auto* floor = s.Square("floor", {0, -3}, Color{0.3f, 0.3f, 0.35f, 1}, 0, "Default");
    floor->transform()->SetLocalScale({20, 1.6f});
    Fighter({-2.5f, -1}, Color{0.9f, 0.3f, 0.25f, 1}, "p1", false);
    auto* enemy = Fighter({2.5f, -1}, Color{0.3f, 0.55f, 0.95f, 1}, "p2", true);
    // Child 0 is the body; only that limb is greyed, and the red fighter keeps the plain colour
    // checked at the end.
    enemy->transform()->GetChild(0)->gameObject()->GetComponent<SpriteRenderer>()->greyscale = 0.6f;

    auto* rope = GameObject::Create("rope")->AddComponent<LineRenderer>();
    rope->positions = {{-6, 2}, {-3, 2.6f}, {0, 2.2f}, {3, 2.6f}, {6, 2}};
    rope->startWidth = 0.15f;
    rope->endWidth = 0.05f;
    rope->startColor = Color::Yellow();
    rope->endColor = Color{1, 0.5f, 0, 1};

    auto* title = GameObject::Create("title")->AddComponent<WorldText>();
    title->text = "Ragdoll Arena";
    title->size = 0.6f;
    title->anchor = TextAnchor::MiddleCenter;
    title->transform()->SetPosition({0, 1.4f});
    title->sortingLayerName = "p5";

    auto* sparks = GameObject::Create("sparks")->AddComponent<ParticleSystem>();
    sparks->transform()->SetPosition({0, -0.5f});
    sparks->coneAngle = 60;
    sparks->startSpeedMin = 1;
    sparks->startSpeedMax = 3;
    sparks->startSize = 0.25f;
    sparks->startLifetime = 1;
    sparks->gravityModifier = 0.3f;
    sparks->rateOverTime = 60;
    sparks->startColor = Color{1, 0.9f, 0.3f, 1};
    sparks->endColor = Color{1, 0.3f, 0, 0};
    sparks->sortingLayerName = "p3";
    Banner banner;

    s.harness.Step(20);
    auto* rs = s.harness.world().FindSystem<RenderSystem>();
    ASSERT_NE(rs, nullptr);
    // The sparks count once however many particles are alive, and the banner, being an overlay, is
    // not counted.
    EXPECT_EQ(rs->LastDrawCount(), 1 + 18 + 3);  // floor, 18 limbs, rope, title, sparks

    const std::string file = testkit::TestOutputDir() + "/render/composed_scene.png";
    // Without this, a picture left by an earlier run could satisfy the load below.
    std::filesystem::remove(file);
    std::filesystem::create_directories(testkit::TestOutputDir() + "/render");  // a screenshot makes no folders above its own
    ASSERT_TRUE(s.device().SavePNG(file));
    SDL_Surface* png = IMG_Load(file.c_str());
    ASSERT_NE(png, nullptr);
    // A loaded PNG may have another pixel layout; RGBA32 fixes the bytes as red, green, blue,
    // alpha, the order compared below.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(png, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(png);
    ASSERT_NE(rgba, nullptr);
    EXPECT_EQ(rgba->w, 320);
    EXPECT_EQ(rgba->h, 180);
    int differing = 0, checked = 0;
    for (int y = 0; y < 180; y += 7)
        for (int x = 0; x < 320; x += 7) {
            uint8_t live[4];
            // ReadPixel counts rows from the top, as the image does, so y serves both without the
            // flip in Scene::Screen.
            s.device().ReadPixel(x, y, live);
            auto* p = static_cast<uint8_t*>(rgba->pixels) + y * rgba->pitch + x * 4;
            if (std::abs(p[0] - live[0]) > 1 || std::abs(p[1] - live[1]) > 1 || std::abs(p[2] - live[2]) > 1) ++differing;
            ++checked;
        }
    SDL_FreeSurface(rgba);
    EXPECT_EQ(differing, 0) << "of " << checked;
    // Spot checks: the red fighter's body, the floor, the banner's darkening at the top.
    EXPECT_TRUE(rendertest::Near(s.At({-2.5f, -0.3f}), 230, 77, 64, 12));
    EXPECT_TRUE(rendertest::Near(s.At({-5, -3}), 77, 77, 89, 6));
    // The background's blue is 0.3 * 255, about 77; black at 0.6 alpha leaves 0.4 of it, about 31,
    // so the limit of 40 fails if the strip is missing.
    auto top = s.Screen(5, 175);
    EXPECT_LT(top.b, 40);
}
