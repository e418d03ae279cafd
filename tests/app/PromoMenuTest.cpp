// The whole game, headless, opening the menu on a fresh profile: with a promotion server set (a loopback server
// started here) the menu downloads the list and the clip and shows the full-screen promo playing it; with none set
// nothing is fetched and nothing shows.
#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "app/GameSetup.h"
#include "engine/platform/App.h"
#include "support/Harness.h"
#include "tests/game/services/promo/PromoTestKit.h"

namespace {

struct MenuRun {
    std::string log;
    int r = -1, g = -1, b = -1;  // the screenshot's centre
};

MenuRun RunMenu(const std::string& baseUrl) {
    testkit::TempDir dir;
    std::ofstream(dir.path + "/settings.json") << nlohmann::json{{"promo", {{"baseUrl", baseUrl}}}}.dump();
    engine::AppOptions o;
    o.headless = true;
    o.frames = 2400;
    o.dataDir = dir.path;
    o.scene = "Menu";
    o.screenshot = dir.path + "/menu.png";
    EXPECT_EQ(engine::App::Run(o, game::SetupGame, game::FirstSceneName()), 0);
    MenuRun run;
    std::ifstream in(dir.path + "/log.txt");
    std::stringstream text;
    text << in.rdbuf();
    run.log = text.str();
    if (SDL_Surface* shot = IMG_Load(o.screenshot.c_str())) {
        SDL_Surface* rgba = SDL_ConvertSurfaceFormat(shot, SDL_PIXELFORMAT_RGBA32, 0);
        if (rgba) {
            const auto* px = static_cast<const uint8_t*>(rgba->pixels) + (rgba->h / 2) * rgba->pitch + (rgba->w / 2) * 4;
            run.r = px[0];
            run.g = px[1];
            run.b = px[2];
            SDL_FreeSurface(rgba);
        }
        SDL_FreeSurface(shot);
    }
    return run;
}

}  // namespace

TEST(PromoMenu, TheMenuShowsAPromoOnlyWhenAServerIsSet) {
    if (!promotest::HaveFfmpeg()) GTEST_SKIP() << "ffmpeg is not on PATH; cannot make the clip";
    testkit::TempDir clips;
    const std::string red = promotest::MakeClip(clips.path, "red", 320, 180);
    ASSERT_FALSE(red.empty());
    promotest::PromoServer server;
    server.Set(promotest::kListPath, 200,
               promotest::List(nlohmann::json::array(
                   {promotest::Game("Stick Hero", "com.quorvel.stickhero", server.Url("/fixed.mp4"), "")})));
    server.Set("/fixed.mp4", 200, red);

    MenuRun shown = RunMenu(server.Base());
    EXPECT_NE(shown.log.find("Downloaded All Video Success"), std::string::npos) << shown.log.substr(0, 4000);
    EXPECT_GT(shown.r, 200);
    EXPECT_LT(shown.g, 60);
    EXPECT_LT(shown.b, 60);

    const size_t requests = server.Requests();
    MenuRun none = RunMenu("");
    EXPECT_EQ(server.Requests(), requests);
    EXPECT_EQ(none.log.find("Start Download File Config"), std::string::npos);
    EXPECT_FALSE(none.r > 200 && none.g < 60 && none.b < 60);
}
