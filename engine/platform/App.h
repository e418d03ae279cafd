// The executable's shell: command-line flags, the window or headless clock, and the main loop.
#pragma once
#include <SDL2/SDL.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace engine {

class World;

struct AppOptions {
    bool headless = false;
    int frames = -1;  // -1: until the window closes (headless: 600)
    uint64_t seed = 1;
    std::string dataDir;
    std::string assetsDir;
    std::string screenshot;
    std::string scene;
    bool debugKeys = false;
    bool autoplay = false;  // a bot drives the player's joystick
    int width = 1280;
    int height = 720;
};

/// Default profile folder: $XDG_DATA_HOME/ragdoll-arena, else ~/.local/share/ragdoll-arena.
std::string DefaultDataDir();

class App {
public:
    /// Parses the command line; on --help or an error fills `message` and returns nullopt
    /// (exitCode 0 for help, 2 for an error).
    static std::optional<AppOptions> ParseArgs(int argc, char** argv, std::string& message, int& exitCode);
    static std::string Usage();

    /// Runs the game: `setup` registers scenes and services once the engine exists;
    /// the first scene is options.scene, else `firstScene`.
    static int Run(const AppOptions& options, const std::function<void(World&)>& setup, const std::string& firstScene);

    /// SDL events seen by the window loop are handed to these (input, UI).
    static int AddEventHandler(std::function<void(const SDL_Event&)> handler);
    static void RemoveEventHandler(int id);
    static void DispatchEvent(const SDL_Event& e);
    /// Asks the main loop to end after this frame.
    static void Quit();
    static bool QuitRequested();
};

}  // namespace engine
