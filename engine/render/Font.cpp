// Font file lookup (override, fontconfig's fc-match, fixed fallbacks) and the open fonts by point size.
#include "engine/render/Font.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>

#include "engine/core/Log.h"

// Serves open fonts by point size from one font file, using process-wide state. PointSizeFor turns
// a pixel line height into a point size by measuring real fonts; Get opens a size on first request
// and keeps it; Path looks the file up once, on first need. SetPath drops the fonts, the lookup
// and the measured ratio, so the next request starts afresh. Pointers from Get are valid only
// until CloseAll, and a changed Version tells callers that it ran.
extern char** environ;

namespace engine {
namespace {
std::string gOverride;
std::string gResolved;
// Set even when the lookup fails, so an empty gResolved then means "none found" and the search is
// not repeated.
bool gLookedUp = false;
uint32_t gVersion = 1;
float gLineRatio = 0;  // line height in pixels per point of the current font
// A null entry records a size that failed to open; it is not tried again until CloseAll.
std::map<int, TTF_Font*>& Open() {
    // Never destroyed: fonts stay open until the process ends, reachable for leak checkers.
    static auto* fonts = new std::map<int, TTF_Font*>;
    return *fonts;
}

bool Readable(const std::string& path) {
    std::error_code ec;
    return !path.empty() && std::filesystem::is_regular_file(path, ec) && access(path.c_str(), R_OK) == 0;
}

/// Asks fontconfig for the file of DejaVu Sans by running fc-match directly (no shell).
std::string FontconfigLookup() {
    int fds[2];
    if (pipe(fds) != 0) return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", 0, 0);
    char arg0[] = "fc-match", arg1[] = "-f", arg2[] = "%{file}", arg3[] = "DejaVu Sans";
    char* argv[] = {arg0, arg1, arg2, arg3, nullptr};
    pid_t pid = 0;
    int rc = posix_spawnp(&pid, "fc-match", &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent must drop its write end before reading, or read would never report end of file
    // and the loop would hang.
    close(fds[1]);
    std::string out;
    if (rc == 0) {
        char buf[512];
        ssize_t n;
        while ((n = read(fds[0], buf, sizeof buf)) > 0) out.append(buf, size_t(n));
        int status = 0;
        // Reaps the child so no zombie stays; a failed exit discards whatever was printed.
        waitpid(pid, &status, 0);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) out.clear();
    }
    close(fds[0]);
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r' || out.back() == ' ')) out.pop_back();
    return out;
}

std::string Resolve() {
    if (!gOverride.empty()) {
        if (Readable(gOverride)) return gOverride;
        Log::WarnOnce("font:" + gOverride, "font file \"" + gOverride + "\" cannot be read; looking for DejaVu Sans");
    }
    // fc-match names the closest installed font, so this may be another family than the one asked
    // for.
    if (std::string fc = FontconfigLookup(); Readable(fc)) return fc;
    for (const char* p : {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", "/usr/share/fonts/dejavu/DejaVuSans.ttf",
                          "/usr/share/fonts/TTF/DejaVuSans.ttf"})
        if (Readable(p)) return p;
    Log::WarnOnce("font:none", "no TTF font found (install fonts-dejavu-core); text will not be drawn");
    return {};
}
}  // namespace

void Font::SetPath(const std::string& path) {
    CloseAll();
    gOverride = path;
    gLookedUp = false;
    gLineRatio = 0;
    // CloseAll has already raised the version once, so compare versions for inequality, not for a
    // step of one.
    ++gVersion;
}

const std::string& Font::Path() {
    if (!gLookedUp) {
        gLookedUp = true;
        gResolved = Resolve();
        if (!gResolved.empty()) spdlog::debug("text font: {}", gResolved);
    }
    return gResolved;
}

TTF_Font* Font::Get(int pointSize) {
    pointSize = std::clamp(pointSize, 1, 1000);
    auto& fonts = Open();
    if (auto it = fonts.find(pointSize); it != fonts.end()) return it->second;
    const std::string& path = Path();
    if (path.empty()) return nullptr;
    if (!TTF_WasInit() && TTF_Init() != 0) {
        Log::WarnOnce("font:init", std::string("SDL_ttf cannot start: ") + TTF_GetError());
        return nullptr;
    }
    TTF_Font* f = TTF_OpenFont(path.c_str(), pointSize);
    if (!f) Log::WarnOnce("font:open:" + path, "cannot open font " + path + ": " + TTF_GetError());
    fonts[pointSize] = f;
    return f;
}

int Font::PointSizeFor(float linePixels) {
    if (gLineRatio <= 0) {
        TTF_Font* ref = Get(64);
        gLineRatio = ref ? float(TTF_FontLineSkip(ref)) / 64.f : 1.f;
        if (gLineRatio <= 0) gLineRatio = 1;
    }
    // If 64 points measure 80 pixels, the ratio is 1.25: 30 pixels guess 24 points, and 23 to 25
    // are tried.
    int guess = std::clamp(int(std::lround(linePixels / gLineRatio)), 4, 300);
    // Line heights are whole pixels that do not grow evenly with the point size: take the nearest neighbour.
    int best = guess;
    float bestError = 1e9f;
    for (int pt = std::max(4, guess - 1); pt <= std::min(300, guess + 1); ++pt) {
        TTF_Font* f = Get(pt);
        float error = f ? std::fabs(float(TTF_FontLineSkip(f)) - linePixels) : 1e9f;
        // Strictly less: a tie keeps the smaller size, and when no font opens the guess stands.
        if (error < bestError) best = pt, bestError = error;
    }
    return best;
}

void Font::CloseAll() {
    for (auto& [size, f] : Open())
        if (f) TTF_CloseFont(f);
    Open().clear();
    ++gVersion;
}

uint32_t Font::Version() { return gVersion; }

}  // namespace engine
