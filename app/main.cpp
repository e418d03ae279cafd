// ragdoll-arena: the game executable.
#include "app/GameSetup.h"
#include "engine/platform/App.h"
#include "game/fighters/control/AutoPlay.h"

// Turns the arguments into options and runs the game with them; without options it prints the
// parser's message and exits with its code.
int main(int argc, char** argv) {
    std::string message;
    int code = 0;
    auto options = engine::App::ParseArgs(argc, argv, message, code);
    if (!options) {
        fputs(message.c_str(), code == 0 ? stdout : stderr);
        return code;
    }
    // Set before Run, because the menu's scene listeners read it.
    game::AutoPlay::bEnabled = options->autoplay;
    return engine::App::Run(*options, game::SetupGame, game::FirstSceneName());
}
