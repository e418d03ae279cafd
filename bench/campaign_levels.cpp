// Plays campaign levels 1..20 headless with the autoplay bot, several seeds each, and prints per level the
// win rate and the mean fight length (the fight clock at the end, seconds of game time); beside it the same
// levels with an idle hero (no input at all), which should win none after the second. A fight that has not ended
// after three minutes counts as no win; "ended" says how many did end, and the mean is taken over those ("-": none).
// Usage: bench_campaign_levels [seeds=3] [last level=20] [assets folder=the source assets] [first level=1]
// (levels are counted over the whole campaign: 1..15 are the first map, 16..30 the second, and so on)
#include <spdlog/spdlog.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

#include "app/GameSetup.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "game/combat/SlowmotionManager.h"
#include "game/fight/flow/INFOGAME.h"
#include "game/fight/levels/LevelData.h"
#include "game/fighters/control/AutoPlay.h"
#include "game/shell/saved/TutorialData.h"

namespace {

struct Outcome {
    bool ended = false;
    bool win = false;
    double clock = 0;
};

/// One fight of `level` with `seed`, up to three minutes of frames, played by the bot or by an idle hero.
Outcome Play(int level, int seed, bool bot, const std::string& assets) {
    game::AutoPlay::bEnabled = bot;
    // The process id keeps two benches running side by side out of each other's profile.
    const auto dir = std::filesystem::temp_directory_path() /
                     ("ra-campaign-levels-" + std::to_string(::getpid()) + "-" + std::to_string(seed));
    std::filesystem::remove_all(dir);
    engine::WorldConfig cfg;
    cfg.headless = true;
    cfg.seed = uint64_t(seed);
    cfg.assetsDir = assets;
    cfg.dataDir = dir.string();
    Outcome out;
    {
        auto world = std::make_unique<engine::World>(cfg);
        game::SetupGame(*world);
        game::TutorialData::SetbStartTutorial(false);
        game::LevelData::SetLevelPlay(level);
        game::LevelData::CurrentLevel = std::make_shared<game::LEVEL>(game::LEVEL{"map1", 1, game::MODE::Normal, level});
        engine::SceneManager::LoadScene("Main");
        for (int f = 0; f < 60 * 180; ++f) {
            world->Frame(1.0 / 60.0);
            auto* info = game::INFOGAME::Instance();
            if (info && info->bEnd) {
                out = {true, info->bWin, game::SlowmotionManager::timer};
                break;
            }
        }
    }
    std::filesystem::remove_all(dir);
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    int seeds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
    int last = argc > 2 ? std::max(1, std::atoi(argv[2])) : 20;
    const std::string assets = argc > 3 ? argv[3] : RA_SOURCE_ASSETS;
    const int first = argc > 4 ? std::clamp(std::atoi(argv[4]), 1, last) : 1;
    if (!std::filesystem::is_directory(assets)) {
        std::fprintf(stderr, "bench_campaign_levels: no assets folder %s\n", assets.c_str());
        return 1;
    }
    spdlog::set_level(spdlog::level::off);
    std::printf("level  bot wins/fights  ended  mean fight s   idle wins/fights  ended  mean fight s\n");
    for (int level = first; level <= last; ++level) {
        std::printf("%5d", level);
        for (bool bot : {true, false}) {
            int wins = 0, ended = 0;
            double clock = 0;
            for (int s = 1; s <= seeds; ++s) {
                Outcome o = Play(level, s, bot, assets);
                ended += o.ended;
                wins += o.win;
                clock += o.clock;
            }
            if (ended)
                std::printf("  %8d/%-6d  %5d  %12.1f", wins, seeds, ended, clock / ended);
            else
                std::printf("  %8d/%-6d  %5d  %12s", wins, seeds, ended, "-");
        }
        std::printf("\n");
        std::fflush(stdout);
    }
    return 0;
}
