// The whole game run headless with the bot, as `ragdoll-arena --headless --autoplay` runs it, for the tests that
// play it through and read its log and profile afterwards.
#pragma once
#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>

#include "app/GameSetup.h"
#include "engine/platform/App.h"
#include "game/fighters/control/AutoPlay.h"

namespace testkit {

/// Plays `frames` frames on `seed` with the profile (and its log.txt) in `dataDir`; the program's exit code.
inline int PlayWholeGame(const std::string& dataDir, int frames, uint64_t seed = 1) {
    engine::AppOptions o;
    o.headless = true;
    o.autoplay = true;
    o.frames = frames;
    o.seed = seed;
    o.dataDir = dataDir;
    game::AutoPlay::bEnabled = true;
    const int code = engine::App::Run(o, game::SetupGame, game::FirstSceneName());
    game::AutoPlay::bEnabled = false;
    return code;
}

/// The whole text of a file ("" when it cannot be read).
inline std::string ReadWholeFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

/// How many times `what` appears in a run's log.
inline int Count(const std::string& log, const std::string& what) {
    int n = 0;
    for (size_t at = log.find(what); at != std::string::npos; at = log.find(what, at + what.size())) ++n;
    return n;
}

/// The end of a log, for failure messages.
inline std::string Tail(const std::string& log, size_t chars = 6000) {
    return log.substr(log.size() > chars ? log.size() - chars : 0);
}

}  // namespace testkit
