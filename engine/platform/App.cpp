// Main loop: 60 frames a second in a window, a fixed 1/60 s per frame headless.
#include "engine/platform/App.h"

#include <signal.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <map>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderSystem.h"
#include "engine/store/StoreDatabase.h"

namespace engine {
namespace {
// Turns a command line into options and runs the game with them until a frame limit, a quit
// request or a termination signal. ParseArgs validates first; Run then creates the world, opens a
// window or an offscreen target, lets the setup callback register scenes, and loads the first one.
// Each pass of the loop polls SDL events when there is a window, advances the world, takes the
// screenshot if it is due, and presents. The quit flag, the signal number and the event handlers
// are shared at file level, so Run clears the first two at its start.
std::map<int, std::function<void(const SDL_Event&)>>& Handlers() {
    static std::map<int, std::function<void(const SDL_Event&)>> h;
    return h;
}
int gNextHandler = 1;
bool gQuit = false;
constexpr double kFrameSeconds = 1.0 / 60.0;
/// The termination signal received (SIGTERM, SIGINT), 0 while none came.
volatile sig_atomic_t gSignal = 0;
// Only stores the number, because very little is allowed inside a signal handler. The loop reads
// it after each frame and does the real shutdown there.
extern "C" void OnTerminationSignal(int signal) { gSignal = signal; }

/// SIGTERM and SIGINT end the main loop after the frame they arrive in, as the window's close does; the
/// handlers that were there before come back when the run ends.
class TerminationSignals {
public:
    TerminationSignals() {
        // The number outlives a run, so a signal from an earlier one would otherwise stop the next
        // run after its first frame.
        gSignal = 0;
        struct sigaction action {};
        action.sa_handler = OnTerminationSignal;
        sigemptyset(&action.sa_mask);
        sigaction(SIGTERM, &action, &oldTerm_);
        sigaction(SIGINT, &action, &oldInt_);
    }
    ~TerminationSignals() {
        sigaction(SIGTERM, &oldTerm_, nullptr);
        sigaction(SIGINT, &oldInt_, nullptr);
    }
    TerminationSignals(const TerminationSignals&) = delete;
    TerminationSignals& operator=(const TerminationSignals&) = delete;

private:
    struct sigaction oldTerm_ {}, oldInt_ {};
};
}  // namespace

std::string DefaultDataDir() {
    // A variable that is set but empty counts as unset; otherwise the profile would land in
    // "/ragdoll-arena" at the file system root.
    if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x) return std::string(x) + "/ragdoll-arena";
    if (const char* h = std::getenv("HOME"); h && *h) return std::string(h) + "/.local/share/ragdoll-arena";
    return "./ragdoll-arena-data";
}

std::string App::Usage() {
    return "usage: ragdoll-arena [options]\n"
           "  --headless          run without a window or audio device, as fast as possible, drawing only\n"
           "                      the screenshot (also when no display or only SDL's offscreen/dummy driver)\n"
           "  --frames N          stop after N frames (60 frames = 1 s of real time)\n"
           "  --seed S            seed of the random generator (default 1)\n"
           "  --data-dir D        profile folder (default $XDG_DATA_HOME/ragdoll-arena)\n"
           "  --assets DIR        resource folder (default: assets/ next to the program)\n"
           "  --screenshot F.png  write the last frame to F.png (--frames 0: the first frame)\n"
           "  --scene NAME        start in scene NAME instead of the loading scene\n"
           "  --debug-keys        enable the debug keys\n"
           "  --autoplay          a bot drives the player's joystick toward the nearest enemy\n"
           "  --help              show this text\n";
}

namespace {
/// Why the folders and files named on the command line cannot serve; empty when they can.
std::string CheckPaths(const AppOptions& o) {
    namespace fs = std::filesystem;
    // With an error code the file system queries answer false on failure instead of throwing, so
    // an unreadable path ends in a message.
    std::error_code ec;
    if (!o.assetsDir.empty()) {
        if (!fs::is_directory(o.assetsDir, ec)) return "--assets " + o.assetsDir + ": no such folder";
        // One of the two is enough: a folder is refused only when both settings.json and sprites/
        // are missing.
        if (!fs::exists(fs::path(o.assetsDir) / "settings.json", ec) && !fs::is_directory(fs::path(o.assetsDir) / "sprites", ec))
            return "--assets " + o.assetsDir + ": the folder holds no game assets (no settings.json, no sprites/)";
    }
    if (!o.screenshot.empty()) {
        fs::path shot(o.screenshot);
        std::string ext = shot.extension().string();
        // The cast to unsigned char is needed because tolower is undefined for negative values,
        // which plain char can hold for non-ASCII bytes. The lowered copy lets "shot.PNG" pass.
        std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return char(std::tolower(c)); });
        if (ext != ".png") return "--screenshot " + o.screenshot + ": screenshots are PNG files; name it *.png";
        if (fs::is_directory(shot, ec)) return "--screenshot " + o.screenshot + ": is a folder";
        // The folder the picture goes into may be made, but not the folders above it.
        fs::path folder = shot.parent_path();
        // For "out/day/x.png" a missing "out/day" passes as long as "out" exists, and fails when
        // "out" is missing too. A bare "x.png" has an empty folder part and skips the check.
        if (!folder.empty() && !fs::is_directory(folder, ec) && !folder.parent_path().empty() &&
            !fs::is_directory(folder.parent_path(), ec))
            return "--screenshot " + o.screenshot + ": folder " + folder.parent_path().string() + " does not exist";
    }
    return {};
}
}  // namespace

std::optional<AppOptions> App::ParseArgs(int argc, char** argv, std::string& message, int& exitCode) {
    AppOptions o;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Captures i by reference and advances it, so the loop doesn't read the value as another
        // option. It takes the next argument whatever it looks like: "--scene --headless" names a
        // scene "--headless".
        auto value = [&](const char* flag) -> std::optional<std::string> {
            if (i + 1 >= argc) {
                message = std::string(flag) + " needs a value\n" + Usage();
                return std::nullopt;
            }
            return std::string(argv[++i]);
        };
        if (a == "--help" || a == "-h") {
            message = Usage();
            exitCode = 0;
            return std::nullopt;
        } else if (a == "--headless") {
            o.headless = true;
        } else if (a == "--debug-keys") {
            o.debugKeys = true;
        } else if (a == "--autoplay") {
            o.autoplay = true;
        } else if (a == "--frames" || a == "--seed") {
            auto v = value(a.c_str());
            // The comma expression sets the exit code and then returns nullopt; the message was
            // already filled in by the lambda.
            if (!v) return exitCode = 2, std::nullopt;
            auto n = Parse::Int(*v);
            if (!n || *n < 0) {
                message = a + " takes a whole number, not \"" + *v + "\"\n";
                exitCode = 2;
                return std::nullopt;
            }
            // Only the frame count is stored as an int, so the limit is checked before that
            // narrowing cast. A seed goes into 64 bits and needs no such check.
            if (a == "--frames" && *n > std::numeric_limits<int>::max()) {
                message = "--frames " + *v + " is out of range (at most " + std::to_string(std::numeric_limits<int>::max()) +
                          ")\n";
                exitCode = 2;
                return std::nullopt;
            }
            if (a == "--frames")
                o.frames = int(*n);
            else
                o.seed = uint64_t(*n);
        } else if (a == "--data-dir" || a == "--assets" || a == "--screenshot" || a == "--scene") {
            auto v = value(a.c_str());
            if (!v) return exitCode = 2, std::nullopt;
            if (a == "--data-dir") o.dataDir = *v;
            if (a == "--assets") o.assetsDir = *v;
            if (a == "--screenshot") o.screenshot = *v;
            if (a == "--scene") o.scene = *v;
        } else {
            message = "unknown option " + a + "\n" + Usage();
            exitCode = 2;
            return std::nullopt;
        }
    }
    if (o.dataDir.empty()) o.dataDir = DefaultDataDir();
    // Runs after the loop, so only the last value of a repeated flag is checked, and --help
    // answers even when a path before it is bad.
    if (auto why = CheckPaths(o); !why.empty()) {
        message = why + "\n";
        exitCode = 2;
        return std::nullopt;
    }
    return o;
}

int App::AddEventHandler(std::function<void(const SDL_Event&)> handler) {
    // Ids start at 1 and are never reused, so removing an old id can't hit a newer handler. The
    // map is ordered by id, which makes handlers run in the order they were added.
    int id = gNextHandler++;
    Handlers()[id] = std::move(handler);
    return id;
}
void App::RemoveEventHandler(int id) { Handlers().erase(id); }
void App::DispatchEvent(const SDL_Event& e) {
    // Iterating over a copy lets a handler add or remove handlers while it runs. The change
    // applies from the next event on: a handler removed midway still receives the current one.
    auto copy = Handlers();
    for (auto& [id, h] : copy) h(e);
}
void App::Quit() { gQuit = true; }
bool App::QuitRequested() { return gQuit; }

int App::Run(const AppOptions& options, const std::function<void(World&)>& setup, const std::string& firstScene) {
    Log::Init(options.dataDir);
    std::error_code ec;
    std::filesystem::create_directories(options.dataDir, ec);
    if (ec) spdlog::warn("cannot create the profile folder {}: {}", options.dataDir, ec.message());
    gQuit = false;

    WorldConfig cfg;
    cfg.headless = options.headless;
    cfg.assetsDir = options.assetsDir;
    cfg.dataDir = options.dataDir;
    cfg.seed = options.seed;
    cfg.debugKeys = options.debugKeys;

    // Keeps SDL from installing its own SIGINT and SIGTERM handlers, which would turn those
    // signals into SDL_QUIT events. It has to be set before SDL starts.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // Declared before the world, so it is destroyed after it: the previous signal handlers return
    // only once the world has been torn down.
    TerminationSignals signals;
    World world(cfg);
    auto& device = world.GetSystem<RenderDevice>();
    bool windowed = false;
    if (!options.headless) {
        windowed = device.OpenWindow("Ragdoll Arena", options.width, options.height);
        if (!windowed) spdlog::info("falling back to a headless run");
    }
    if (!windowed) {
        device.OpenOffscreen(options.width, options.height);
        // The world copied its settings before the window was tried, so a failed window has to be
        // recorded in them afterwards.
        const_cast<WorldConfig&>(world.Config()).headless = true;
        // Headless frames are drawn only when read: the screenshot's frame.
        device.drawEveryFrame = false;
    }
    spdlog::info("ragdoll-arena: {} {}x{}, seed {}, profile {}", windowed ? "window" : "headless", device.Width(),
                 device.Height(), options.seed, options.dataDir);
    // The sound device opens before the first scene loads, so that its clips are ready before they play.
    world.GetSystem<AudioSystem>();

    if (setup) setup(world);
    std::string scene = options.scene.empty() ? firstScene : options.scene;
    // Checked only after setup, since that is where scenes get registered.
    if (!SceneManager::IsRegistered(scene)) {
        spdlog::error("no scene named \"{}\"; known scenes: {}", scene, fmt::join(SceneManager::RegisteredNames(), ", "));
        return 2;
    }
    SceneManager::LoadScene(scene);

    int frames = options.frames;
    // A negative count means no limit, which suits a window that can be closed. Without one, the
    // run gets 600 frames, ten seconds of game time at 1/60 s each.
    if (frames < 0 && !windowed) {
        frames = 600;
        spdlog::info("headless run of {} frames (use --frames to choose)", frames);
    }
    if (frames == 0 && !options.screenshot.empty()) {
        frames = 1;
        spdlog::info("--frames 0 with --screenshot: running the first frame to capture it");
    }
    const bool wantShot = !options.screenshot.empty();

    Uint64 freq = SDL_GetPerformanceFrequency();
    Uint64 last = SDL_GetPerformanceCounter();
    for (int f = 0; frames < 0 || f < frames; ++f) {
        // Headless frames keep this fixed step however long they really take; a window replaces it
        // with the time measured since the previous frame.
        double dt = kFrameSeconds;
        if (windowed) {
            SDL_Event e;
            while (SDL_PollEvent(&e)) {
                if (e.type == SDL_QUIT) gQuit = true;
                if (e.type == SDL_WINDOWEVENT) {
                    if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) device.OnResized(e.window.data1, e.window.data2);
                    if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) world.SetApplicationFocus(true);
                    if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) world.SetApplicationFocus(false);
                }
                DispatchEvent(e);
            }
            Uint64 now = SDL_GetPerformanceCounter();
            dt = double(now - last) / double(freq);
            last = now;
        }
        // Must come before the world's frame, because headless drawing is otherwise off. With 60
        // frames the request is made at f = 59.
        if (wantShot && frames >= 0 && f + 1 == frames) device.DrawNextFrame();
        world.Frame(dt);
        // Read after the frame, so a signal that arrives during it still lets that frame finish
        // and the screenshot be taken.
        if (gSignal) gQuit = true;
        bool lastFrame = gQuit || (frames >= 0 && f + 1 == frames);
        if (lastFrame && wantShot) {
            // A run that ended early (quit) did not draw its last frame: draw what it ended on.
            if (!device.Drawing()) {
                device.DrawNextFrame();
                device.Render();
                world.GetSystem<RenderSystem>().Render();
            }
            if (!device.SavePNG(options.screenshot)) {
                spdlog::error("ragdoll-arena: the screenshot {} could not be written", options.screenshot);
                return 1;
            }
        }
        device.Present();
        if (windowed) {
            // Measures from the time stamp taken after event polling. If the frame used 10 ms,
            // about 6.67 ms remain and the delay is cut to 6 ms; a remainder of 2 ms or less is
            // not slept, since a delay may overrun. Headless runs skip the wait.
            Uint64 spent = SDL_GetPerformanceCounter() - last;
            double left = kFrameSeconds - double(spent) / double(freq);
            if (left > 0.002) SDL_Delay(Uint32(left * 1000.0));
        }
        if (gQuit) break;
    }
    // Everything saved this run reaches the disk before the run says it has stopped.
    if (auto* db = world.FindSystem<StoreDatabase>()) db->Flush(true);
    if (gSignal)
        spdlog::info("ragdoll-arena: {} received: progress saved, stopped after {} frames",
                     gSignal == SIGINT ? "SIGINT" : "SIGTERM", Time::frameCount);
    else
        spdlog::info("ragdoll-arena: progress saved, stopped after {} frames", Time::frameCount);
    return 0;
}

}  // namespace engine
