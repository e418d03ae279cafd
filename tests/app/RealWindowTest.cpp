// The game in a real window on a virtual X display, driven by synthetic mouse clicks and keys as a person drives
// it: from the menu to the hero screen and back, to the shop and back, and into a level, steered with the arrow
// keys. Each click goes where the button is drawn: the same screen is laid out off-screen at the window's size,
// which also shows that nothing on it is cut, leaves the window or covers another button (at 1280x720 and
// 1920x1080). The game's log shows that each press reached its button.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <thread>

#include "app/GameSetup.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/input/InputSystem.h"
#include "engine/render/RenderDevice.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/core/World.h"
#include "engine/ui/RectTransform.h"
#include "game/shell/saved/GameData.h"
#include "game/shell/uikit/UIButton.h"
#include "support/BuildPaths.h"
#include "support/GameHarness.h"
#include "support/LayoutCheck.h"
#include "support/WholeGame.h"

extern char** environ;

namespace {
using Clock = std::chrono::steady_clock;

std::string FindProgram(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::stringstream dirs(path ? path : "/usr/bin:/bin");
    for (std::string dir; std::getline(dirs, dir, ':');) {
        const auto candidate = std::filesystem::path(dir) / name;
        if (access(candidate.c_str(), X_OK) == 0) return candidate.string();
    }
    return "";
}

/// A child process, stopped (SIGTERM, then SIGKILL) when the object goes.
struct Child {
    pid_t pid = -1;
    Child() = default;
    Child(const std::vector<std::string>& args, const std::vector<std::string>& env) {
        std::vector<std::string> vars = env;
        for (char** e = environ; *e; ++e) vars.emplace_back(*e);
        std::vector<char*> argv, envp;
        for (auto& a : const_cast<std::vector<std::string>&>(args)) argv.push_back(a.data());
        argv.push_back(nullptr);
        for (auto& v : vars) envp.push_back(v.data());
        envp.push_back(nullptr);
        if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), envp.data()) != 0) pid = -1;
    }
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;
    /// Exit status after SIGTERM (the game saves and exits); -1 when it had to be killed.
    int Stop() {
        if (pid <= 0) return -1;
        kill(pid, SIGTERM);
        int status = 0;
        for (auto until = Clock::now() + std::chrono::seconds(20); Clock::now() < until;) {
            if (waitpid(pid, &status, WNOHANG) == pid) {
                pid = -1;
                return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
        pid = -1;
        return -1;
    }
    ~Child() { Stop(); }
};

/// Waits up to `seconds` for `done`.
bool WaitFor(const std::function<bool()>& done, double seconds) {
    for (auto until = Clock::now() + std::chrono::duration<double>(seconds); Clock::now() < until;) {
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return done();
}

/// Runs a command with the virtual display; its standard output.
std::string RunOn(const std::string& display, const std::string& command) {
    std::string out;
    if (FILE* p = popen(("DISPLAY=" + display + " " + command + " 2>/dev/null").c_str(), "r")) {
        char buf[256];
        while (size_t n = fread(buf, 1, sizeof buf, p)) out.append(buf, n);
        pclose(p);
    }
    return out;
}

/// The same screens laid out off-screen at one window size, to find where each button is drawn.
class Layout {
public:
    Layout(int width, int height) : size_{float(width), float(height)} {
        h_.world().GetSystem<engine::RenderDevice>().OpenOffscreen(width, height);
        game::SetupGame(h_.world());
        SkipTutorials();
    }
    /// A profile past its one-time tutorials and with the first day's login reward taken, as the game's own run
    /// below: nothing opens over the menu by itself.
    static void SkipTutorials() {
        for (const char* key : {"bStartTutorial", "bCompleteFight", "bCompleteStar"}) engine::PlayerPrefs::SetInt(key, 1);
        game::GameData::SetDayRewarded("day1", true);
        engine::PlayerPrefs::Save();
    }
    void Load(const std::string& scene) {
        engine::SceneManager::LoadScene(scene);
        h_.AdvanceSeconds(1.5);
    }
    /// The window point (origin top-left) of the active button `name`; false when none is shown.
    bool Find(const std::string& name, int& x, int& y) {
        for (auto* b : engine::FindObjectsOfType<game::UIButton>()) {
            if (b->gameObject()->name != name) continue;
            const engine::Vec2 c = engine::RectTransform::Of(b)->ScreenCenter();
            x = int(c.x + 0.5f);
            y = int(size_.y - c.y + 0.5f);
            return true;
        }
        return false;
    }
    /// Presses the button here too, so the next screen can be laid out.
    void Press(int x, int y) {
        auto& input = h_.world().GetSystem<engine::InputSystem>();
        const engine::Vec2 at{float(x), size_.y - float(y)};
        input.QueuePointer(engine::PointerEvent::Type::Down, at);
        h_.Step();
        input.QueuePointer(engine::PointerEvent::Type::Up, at);
        h_.AdvanceSeconds(1);
    }
    std::vector<std::string> Problems() { return testkit::LayoutProblems(size_); }

private:
    engine::Vec2 size_;
    testkit::GameHarness h_;
};

std::string Joined(const std::vector<std::string>& lines) {
    std::string out;
    for (auto& l : lines) out += l + "\n";
    return out;
}
}  // namespace

TEST(RealWindow, ScreensReadWellAtCommonWindowSizes) {
    for (auto [w, h] : {std::pair{1280, 720}, std::pair{1920, 1080}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        Layout layout(w, h);
        layout.Load("Menu");
        EXPECT_EQ(Joined(layout.Problems()), "") << "the menu";
        int x = 0, y = 0;
        ASSERT_TRUE(layout.Find("BtnHeroes", x, y));
        layout.Press(x, y);
        EXPECT_EQ(Joined(layout.Problems()), "") << "the hero screen";
        layout.Load("InApp");
        EXPECT_EQ(Joined(layout.Problems()), "") << "the shop";
    }
}

TEST(RealWindow, ClicksAndKeysReachWhatAPersonSees) {
    const std::string xvfb = FindProgram("Xvfb"), xdotool = FindProgram("xdotool");
    if (xvfb.empty() || xdotool.empty()) GTEST_SKIP() << "needs Xvfb and xdotool (scripts/setup installs them)";
    if (testkit::GameBinary().empty()) GTEST_SKIP() << "a build without the game program";
    testkit::TempDir dir;

    // A display of its own: Xvfb picks a free number and writes it to the pipe.
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    Child server({xvfb, "-displayfd", std::to_string(fds[1]), "-screen", "0", "1920x1080x24", "-nolisten", "tcp"}, {});
    close(fds[1]);
    ASSERT_GT(server.pid, 0);
    std::string number;
    for (char c; read(fds[0], &c, 1) == 1 && c != '\n';) number += c;
    close(fds[0]);
    ASSERT_FALSE(number.empty()) << "Xvfb gave no display";
    const std::string display = ":" + number;

    // A profile past its one-time tutorials: this run is about what a click reaches.
    {
        engine::WorldConfig cfg;
        cfg.dataDir = dir.path;
        engine::World seed(cfg);
        Layout::SkipTutorials();
    }
    // In a sanitizer build the leak check would count what the system's display and D-Bus libraries keep at exit.
    const std::string suppressions = dir.path + "/lsan.supp";
    std::ofstream(suppressions) << "leak:libdbus\nleak:libX11\nleak:libGLX\nleak:libGL\n";
    Child game({testkit::GameBinary(), "--scene", "Menu", "--data-dir", dir.path, "--frames", "2000000000"},
               {"DISPLAY=" + display, "SDL_AUDIODRIVER=dummy", "LSAN_OPTIONS=suppressions=" + suppressions});
    ASSERT_GT(game.pid, 0);
    auto log = [&] { return testkit::ReadWholeFile(dir.path + "/log.txt"); };
    auto logged = [&](const std::string& line, size_t from = 0) { return log().find(line, from) != std::string::npos; };
    ASSERT_TRUE(WaitFor([&] { return logged("scene Menu (build position"); }, 60)) << log();
    ASSERT_TRUE(logged("renderer: ")) << log();
    const std::string window = RunOn(display, xdotool + " search --sync --onlyvisible --name 'Ragdoll Arena' | head -1");
    ASSERT_FALSE(window.empty()) << "no game window on " << display;
    const std::string id = window.substr(0, window.find('\n'));
    std::this_thread::sleep_for(std::chrono::milliseconds(500));  // the menu's first frames

    Layout layout(1280, 720);
    layout.Load("Menu");
    auto click = [&](const std::string& button, const std::string& shows) {
        int x = 0, y = 0;
        ASSERT_TRUE(layout.Find(button, x, y)) << button << " is not on the screen";
        const size_t before = log().size();
        RunOn(display, xdotool + " mousemove --window " + id + " " + std::to_string(x) + " " + std::to_string(y) +
                         " sleep 0.1 mousedown 1 sleep 0.1 mouseup 1");
        layout.Press(x, y);
        EXPECT_TRUE(WaitFor([&] { return logged(shows, before); }, 60))
            << "pressing " << button << " at " << x << "," << y << " shows no \"" << shows << "\"\n"
            << testkit::Tail(log());
    };
    click("BtnHeroes", "screen Heroes opened");
    click("BtnClose", "screen Heroes closed");
    click("BtnShop", "scene InApp (build position");
    click("BtnExit", "scene \"InApp\" unloaded");
    click("BtnCampaign", "scene Main (build position");

    // In the fight the arrow keys steer the joystick.
    ASSERT_TRUE(WaitFor([&] { return logged("fight starts") || logged("player hero"); }, 30)) << testkit::Tail(log());
    RunOn(display, xdotool + " windowfocus --sync " + id + " keydown Right sleep 1.5 keyup Right");
    EXPECT_TRUE(WaitFor([&] { return logged("joystick: steered by the keyboard"); }, 60)) << testkit::Tail(log());

    // A bigger window: the game lays itself out again and goes on.
    RunOn(display, xdotool + " windowsize --sync " + id + " 1920 1080");
    EXPECT_TRUE(WaitFor([&] { return logged("1920x1080"); }, 60)) << testkit::Tail(log());
    EXPECT_EQ(game.Stop(), 0) << testkit::Tail(log());
    EXPECT_TRUE(logged("progress saved")) << testkit::Tail(log());
}
