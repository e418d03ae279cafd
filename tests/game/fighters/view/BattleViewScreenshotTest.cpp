// The fight camera and the battle effects drawn headless, with two sprites standing in for fighters; the frame
// is saved as a PNG for people to look at, and spot checks say the effects are where they were asked.
#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/SortingLayers.h"
#include "engine/render/SpriteRenderer.h"
#include "game/fighters/view/CameraControl.h"
#include "game/fighters/view/EffectManager.h"
#include "game/fighters/view/EffectTemplates.h"
#include "support/GameHarness.h"
#include "support/BuildPaths.h"

using namespace game;
using engine::Color;
using engine::Vec2;

namespace {

engine::SpriteRenderer* Sprite(const std::string& name, const std::string& path, Vec2 pos, Vec2 scale, Color color,
                               const std::string& layer) {
    // The renderer is returned rather than the object, and callers reach the transform through it
    // to make the sprite a camera target.
    auto* go = engine::GameObject::Create(name);
    go->transform()->SetPosition(pos);
    go->transform()->SetLocalScale(scale);
    auto* sr = go->AddComponent<engine::SpriteRenderer>();
    sr->SetSprite(path);
    sr->color = color;
    sr->sortingLayerName = layer;
    return sr;
}

/// Pixels of a screen rectangle (x right, y down) whose colour passes `test`.
template <class F>
int Count(engine::RenderDevice& d, int x0, int y0, int x1, int y1, F test) {
    int n = 0;
    // The box is clipped to the frame, with x1 and y1 exclusive: on a 640 wide frame, x from -20
    // to 100 reads columns 0 to 99. A box near an edge just covers fewer pixels.
    for (int y = std::max(y0, 0); y < std::min(y1, d.Height()); ++y)
        for (int x = std::max(x0, 0); x < std::min(x1, d.Width()); ++x) {
            uint8_t p[4];
            if (d.ReadPixel(x, y, p) && test(p[0], p[1], p[2])) ++n;
        }
    return n;
}

}  // namespace

TEST(BattleView, CameraAndEffectsOnScreen) {
    testkit::GameHarness h;
    // Sorting layers are reached statically, not through the harness, so they are reset here and
    // again at the end to keep tests from affecting each other.
    engine::SortingLayers::Reset();
    auto& device = h.world().GetSystem<engine::RenderDevice>();
    ASSERT_TRUE(device.OpenOffscreen(640, 360));
    RegisterEffectTemplates();

    // With a half-height of 6, these limits let the camera's centre move between y = -5 + 6 = 1
    // and 10 - 6 = 4. The fighters stand at 0, so it is held at 1.
    auto* top = engine::GameObject::Create("LimitTop")->transform();
    auto* bot = engine::GameObject::Create("LimitBot")->transform();
    top->SetPosition({0, 10});
    bot->SetPosition({0, -5});
    engine::Camera* cam = nullptr;
    CameraControl* cc = nullptr;
    {
        // The batch holds back the camera's waking until the block ends, when its size and limits
        // are already in place.
        engine::World::Batch batch;
        auto* go = engine::GameObject::Create("Main Camera");
        go->tag = "MainCamera";
        cam = go->AddComponent<engine::Camera>();
        cam->backgroundColor = Color{0.16f, 0.2f, 0.3f, 1};
        cc = go->AddComponent<CameraControl>();
        cc->sizeOr = 6;
        cc->xWidthLimit = 20;
        cc->tLimitTop = top;
        cc->tLimitBot = bot;
        // Without easing the camera reaches its aim in one step, which the exact position checks
        // below rely on.
        cc->bSmoothness = false;
    }
    Sprite("Floor", "Shapes/Square", {0, -3}, {60, 2}, Color{0.3f, 0.3f, 0.35f, 1}, "Default");
    auto* player = Sprite("Player", "Shapes/Capsule", {-6, 0}, {4, 3}, Color{0.3f, 0.55f, 0.95f, 1}, "p1");
    auto* enemy = Sprite("Enemy", "Shapes/Capsule", {2, 0}, {4, 3}, Color{0.95f, 0.6f, 0.2f, 1}, "p2");
    // Order matters: the camera aims from the first target toward the second, so x is -6 + 3 = -3.
    // Added the other way round it would be 2 - 3 = -1.
    cc->AddTarget(player->transform());
    cc->AddTarget(enemy->transform());

    auto* m = engine::Instantiate(EffectPaths::kEffectManager)->GetComponent<EffectManager>();
    h.Step();
    // The camera aims 3 units from the player toward the enemy, then the hit lands on the enemy.
    EXPECT_NEAR(cc->transform()->Position().x, -3, 1e-3);
    EXPECT_NEAR(cc->transform()->Position().y, 1, 1e-3);  // the lowest the arena allows
    m->PlayBloodA({1.6f, 0.8f}, Color{0.8f, 0, 0, 1});
    m->PlaySmoke({-5.5f, -1.0f});
    m->TextDame({2, 1}, 12, false, true);
    m->TextDame({-6, 1}, 5, true, false);
    m->TextLogKill({-1, 2}, "Head Fist");
    cc->ZoomIn(true);
    h.Step(10);

    const std::string file = testkit::TestOutputDir() + "/game/battle_view.png";
    // An image left by an earlier run must not stand in for this one.
    std::filesystem::remove(file);
    std::filesystem::create_directories(testkit::TestOutputDir() + "/game");
    ASSERT_TRUE(device.SavePNG(file));
    SDL_Surface* png = IMG_Load(file.c_str());
    ASSERT_NE(png, nullptr);
    EXPECT_EQ(png->w, 640);
    EXPECT_EQ(png->h, 360);
    SDL_FreeSurface(png);

    // World points become pixel positions with the camera as it is now, zoom included. Screen y
    // runs up and pixel rows run down, hence the flip: y = 0 is row 359 of 360.
    auto screen = [&](Vec2 world) {
        Vec2 s = cam->WorldToScreenPoint(world);
        return std::pair<int, int>{int(s.x), device.Height() - 1 - int(s.y)};
    };
    auto [bx, by] = screen({1.6f, 0.8f});
    // The thresholds leave out the enemy's orange behind the blood, whose green is about 0.6 * 255
    // = 153, well over 60.
    int blood =
        Count(device, bx - 60, by - 60, bx + 60, by + 60, [](int r, int g, int b) { return r > 120 && g < 60 && b < 60; });
    EXPECT_GT(blood, 30) << "blood around the hit";
    // Looked for one unit above where the text was asked for, in a box 240 by 80 pixels.
    auto [cx, cy] = screen({2, 2});
    int critical =
        Count(device, cx - 120, cy - 40, cx + 120, cy + 40, [](int r, int g, int b) { return g > 180 && r < 90 && b < 90; });
    EXPECT_GT(critical, 40) << "the green critical text over the enemy";
    auto [px, py] = screen({-6, 2});
    int hurt = Count(device, px - 60, py - 40, px + 60, py + 40, [](int r, int g, int b) { return r > 180 && g < 90 && b < 90; });
    EXPECT_GT(hurt, 20) << "the red damage text over the player";
    auto [sx, sy] = screen({-5.5f, -1.0f});
    // Near-equal channels mean grey, and the brightness floor of 120 leaves out the floor sprite,
    // whose red is at most about 0.3 * 255 = 76.
    int smoke = Count(device, sx - 40, sy - 40, sx + 40, sy + 40,
                      [](int r, int g, int b) { return r > 120 && std::abs(r - g) < 20 && std::abs(g - b) < 25; });
    EXPECT_GT(smoke, 30) << "grey smoke at the clash";
    EXPECT_LT(cam->orthographicSize, 6.f);  // the hit zoom has begun
    engine::SortingLayers::Reset();
}
