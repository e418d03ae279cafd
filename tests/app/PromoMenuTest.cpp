// The whole game, headless, opening the menu on a fresh profile: with a promotion server set (a loopback server
// started here) the menu downloads the list and the clip and shows the full-screen promo playing it; with none set
// it asks the game server of "server.address", and when that one is down it gives up at once and nothing shows.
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

MenuRun RunMenu(const nlohmann::json& settings) {
    testkit::TempDir dir;
    std::ofstream(dir.path + "/settings.json") << settings.dump();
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

TEST(PromoMenu, TheMenuShowsAPromoOnlyWhenItsServerAnswers) {
    if (!promotest::HaveFfmpeg()) GTEST_SKIP() << "ffmpeg is not on PATH; cannot make the clip";
    testkit::TempDir clips;
    const std::string red = promotest::MakeClip(clips.path, "red", 320, 180);
    ASSERT_FALSE(red.empty());
    promotest::PromoServer server;
    server.Set(promotest::kListPath, 200,
               promotest::List(nlohmann::json::array(
                   {promotest::Game("Stick Hero", "com.quorvel.stickhero", server.Url("/fixed.mp4"), "")})));
    server.Set("/fixed.mp4", 200, red);

    MenuRun shown = RunMenu({{"promo", {{"baseUrl", server.Base()}}}});
    EXPECT_NE(shown.log.find("Downloaded All Video Success"), std::string::npos) << shown.log.substr(0, 4000);
    EXPECT_GT(shown.r, 200);
    EXPECT_LT(shown.g, 60);
    EXPECT_LT(shown.b, 60);

    // No promotion address of its own and the game server down: one attempt at the game server's address, one
    // line saying it failed, nothing shown, and the other server never asked.
    unsigned short closedPort = 0;
    {
        testkit::LoopbackHttpServer gone([](const std::string&) { return testkit::LoopbackHttpServer::Answer{}; });
        closedPort = gone.Port();
    }
    const std::string down = "127.0.0.1:" + std::to_string(closedPort);
    const size_t requests = server.Requests();
    MenuRun none = RunMenu({{"server", {{"address", "ws://" + down}}}});
    EXPECT_EQ(server.Requests(), requests);
    auto count = [](const std::string& log, const std::string& what) {
        int n = 0;
        for (size_t at = log.find(what); at != std::string::npos; at = log.find(what, at + 1)) ++n;
        return n;
    };
    EXPECT_EQ(count(none.log, "Start Download File Config:http://" + down + "/promo-config/"), 1) << none.log.substr(0, 4000);
    EXPECT_EQ(count(none.log, "Download Cross Promotion File Config Failed"), 1);
    EXPECT_EQ(count(none.log, "Video Start Downloading"), 0);
    EXPECT_FALSE(none.r > 200 && none.g < 60 && none.b < 60);
}
