// The executable's headless loop: the screenshot is of the frame asked for (even with no frame to run), and
// a display-less video driver counts as headless.
#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/platform/App.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderDevice.h"
#include "support/Harness.h"

namespace {

using namespace engine;

// A camera that clears to pure red: a drawn frame is red, an undrawn one is not.
void RedScene() {
    auto* go = GameObject::Create("Main Camera");
    go->tag = "MainCamera";
    go->AddComponent<Camera>()->backgroundColor = Color{1, 0, 0, 1};
}

bool CentreIsRed(const std::string& png) {
    SDL_Surface* s = IMG_Load(png.c_str());
    if (!s) return false;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(s);
    if (!rgba) return false;
    const auto* p = static_cast<const Uint8*>(rgba->pixels) + size_t(rgba->h / 2) * size_t(rgba->pitch) + size_t(rgba->w / 2) * 4;
    bool red = p[0] > 240 && p[1] < 15 && p[2] < 15;
    SDL_FreeSurface(rgba);
    return red;
}

TEST(AppRun, HeadlessScreenshotIsOfTheLastFrameAndFramesZeroGivesTheFirst) {
    testkit::TempDir dir;
    if (!SceneManager::IsRegistered("RedScene")) SceneManager::Register("RedScene", 90, [] { RedScene(); });
    for (int frames : {3, 0}) {
        AppOptions o;
        o.headless = true;
        o.frames = frames;
        o.width = 64;
        o.height = 36;
        o.dataDir = dir.path;
        o.scene = "RedScene";
        o.screenshot = dir.path + "/shot" + std::to_string(frames) + ".png";
        int code = App::Run(
            o, [](World&) {}, "RedScene");
        EXPECT_EQ(code, 0) << frames;
        ASSERT_TRUE(std::filesystem::exists(o.screenshot)) << frames;
        EXPECT_TRUE(CentreIsRed(o.screenshot)) << frames;
    }
}

TEST(AppRun, VideoDriversThatShowNothingCountAsNoDisplay) {
    for (const char* driver : {"dummy", "offscreen"}) {
        setenv("SDL_VIDEODRIVER", driver, 1);
        World world;
        EXPECT_FALSE(world.GetSystem<RenderDevice>().OpenWindow("test", 64, 36)) << driver;
        EXPECT_EQ(world.GetSystem<RenderDevice>().Window(), nullptr) << driver;
        unsetenv("SDL_VIDEODRIVER");
    }
}

}  // namespace
