// One frame of the Main fight at 1280x720 on the software renderer, as the game draws it: backdrop, floor and
// walls, both fighters, the HUD, the joystick, texts and hit particles (the fight is played by the bot until
// sparks fly). The same picture is then drawn with plain SDL calls, the cheapest call for each piece: fills for
// solid rectangles, straight copies for unscaled images, triangles only for what is turned. The two are timed
// interleaved in the same run; reported: milliseconds per frame of each and their ratio (goal: at most 1.3),
// medians of the repetitions, and how many pixels of the two pictures differ. The engine draws tinted and resized
// images from baked copies from the second frame on (the plain SDL picture is drawn from the originals); the engine
// without them is timed in the same rounds, and how many pixels the baked copies change in its picture is reported.
#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <vector>

#include "app/GameSetup.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/render/Draw2D.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderSystem.h"
#include "game/fighters/control/AutoPlay.h"

using namespace engine;

namespace {
constexpr int kWidth = 1280, kHeight = 720;
constexpr int kFramesPerSample = 20;
constexpr double kGoal = 1.3;
const auto kDir = std::filesystem::temp_directory_path() / "ra-bench-render-frame";

double Now() { return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count(); }

double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    size_t n = v.size();
    return n % 2 ? v[n / 2] : 0.5 * (v[n / 2 - 1] + v[n / 2]);
}

struct Fight {
    std::unique_ptr<World> world;
    RenderDevice* device = nullptr;
    int particles = 0;

    Fight() {
        std::filesystem::remove_all(kDir);
        WorldConfig cfg;
        cfg.headless = true;
        cfg.assetsDir = RA_SOURCE_ASSETS;
        cfg.dataDir = kDir.string();
        world = std::make_unique<World>(cfg);
        device = &world->GetSystem<RenderDevice>();
        device->OpenOffscreen(kWidth, kHeight);
        device->drawEveryFrame = false;
        game::AutoPlay::bEnabled = true;
        game::SetupGame(*world);
        SceneManager::LoadScene("Main");
        // Play until the first sparks are in the air (at most 20 s).
        for (int f = 0; f < 1200 && particles == 0; ++f) {
            world->Frame(1.0 / 60);
            particles = 0;
            for (auto* p : world->FindObjectsOfType<ParticleSystem>()) particles += p->particleCount();
        }
        Draw();  // uploads every texture and renders the text images once
    }
    ~Fight() {
        world.reset();
        std::filesystem::remove_all(kDir);
    }
    /// The render pass of the frame the fight stands at; reading a pixel makes the software renderer draw.
    void Draw() {
        device->DrawNextFrame();
        device->Render();
        world->GetSystem<RenderSystem>().Render();
        uint8_t px[4];
        device->ReadPixel(0, 0, px);
    }
};

bool AxisAligned(const CapturedDraw& d) {
    if (d.vertices.size() != 4 || d.indices.size() != 6) return false;
    const auto& v = d.vertices;  // BL, BR, TR, TL (y down)
    return v[0].position.y == v[1].position.y && v[2].position.y == v[3].position.y && v[0].position.x == v[3].position.x &&
           v[1].position.x == v[2].position.x;
}

/// Draws the captured picture with the cheapest SDL call for each piece.
void DrawRaw(SDL_Renderer* r, const std::vector<CapturedDraw>& picture, SDL_Color clear) {
    SDL_RenderSetClipRect(r, nullptr);
    SDL_SetRenderDrawColor(r, clear.r, clear.g, clear.b, clear.a);
    SDL_RenderClear(r);
    bool clipped = false;
    SDL_Rect clip{};
    for (const CapturedDraw& d : picture) {
        if (d.clipped != clipped || (d.clipped && !SDL_RectEquals(&d.clip, &clip))) {
            clipped = d.clipped;
            clip = d.clip;
            SDL_RenderSetClipRect(r, clipped ? &clip : nullptr);
        }
        if (AxisAligned(d)) {
            const auto& v = d.vertices;
            SDL_FRect rect{v[0].position.x, v[2].position.y, v[1].position.x - v[0].position.x,
                           v[0].position.y - v[2].position.y};
            if (rect.w < 0) rect.x += rect.w, rect.w = -rect.w;
            if (rect.h < 0) rect.y += rect.h, rect.h = -rect.h;
            SDL_Color c = v[0].color;
            if (!d.texture) {
                SDL_SetRenderDrawBlendMode(r, c.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
                SDL_SetRenderDrawColor(r, c.r, c.g, c.b, c.a);
                SDL_RenderFillRectF(r, &rect);
                continue;
            }
            // Whole image, upright: a copy; anything else (flipped, part of an image) stays triangles.
            const SDL_FPoint whole[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
            bool upright = v[1].position.x > v[0].position.x && v[0].position.y > v[2].position.y;
            for (int k = 0; k < 4 && upright; ++k)
                upright = v[size_t(k)].tex_coord.x == whole[k].x && v[size_t(k)].tex_coord.y == whole[k].y;
            if (!upright) {
                SDL_RenderGeometry(r, d.texture, v.data(), 4, d.indices.data(), 6);
                continue;
            }
            SDL_SetTextureColorMod(d.texture, c.r, c.g, c.b);
            SDL_SetTextureAlphaMod(d.texture, c.a);
            int tw = 0, th = 0;
            SDL_QueryTexture(d.texture, nullptr, nullptr, &tw, &th);
            if (std::fabs(rect.w - float(tw)) <= 1 && std::fabs(rect.h - float(th)) <= 1) {
                SDL_Rect dst{int(std::lround(rect.x)), int(std::lround(rect.y)), tw, th};
                SDL_RenderCopy(r, d.texture, nullptr, &dst);
            } else {
                SDL_RenderCopyF(r, d.texture, nullptr, &rect);
            }
            SDL_SetTextureColorMod(d.texture, 255, 255, 255);
            SDL_SetTextureAlphaMod(d.texture, 255);
            continue;
        }
        SDL_RenderGeometry(r, d.texture, d.vertices.data(), int(d.vertices.size()), d.indices.data(), int(d.indices.size()));
    }
    SDL_RenderSetClipRect(r, nullptr);
    uint8_t px[4];
    SDL_Rect one{0, 0, 1, 1};
    SDL_RenderReadPixels(r, &one, SDL_PIXELFORMAT_RGBA32, px, 4);
}

std::vector<uint8_t> ReadAll(SDL_Renderer* r) {
    std::vector<uint8_t> px(size_t(kWidth) * kHeight * 4);
    SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_RGBA32, px.data(), kWidth * 4);
    return px;
}

struct Result {
    std::vector<double> engineMs, rawMs, ratio, directMs;
    double differing = 0, differingDirect = 0;
    size_t draws = 0;
    int particles = 0;
} gResult;

void BM_MainFightFrame(benchmark::State& state) {
    spdlog::set_level(spdlog::level::warn);
    Fight fight;
    SDL_Renderer* r = fight.device->Renderer();
    std::vector<CapturedDraw> picture;
    // The picture with every image drawn directly, then as the engine draws it from the second frame on.
    BakedImages& baked = fight.world->GetSystem<RenderSystem>().Baked();
    baked.enabled = false;
    fight.Draw();
    auto directPixels = ReadAll(r);
    baked.enabled = true;
    fight.Draw();
    Draw2D::Capture(&picture);
    fight.Draw();
    Draw2D::Capture(nullptr);
    auto enginePixels = ReadAll(r);
    Color cc = fight.device->clearColor;
    auto u = [](float v) { return Uint8(std::clamp(v, 0.f, 1.f) * 255.f + 0.5f); };
    SDL_Color clear{u(cc.r), u(cc.g), u(cc.b), u(cc.a)};
    DrawRaw(r, picture, clear);
    auto rawPixels = ReadAll(r);
    auto differing = [](const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
        size_t n = 0;
        for (size_t i = 0; i < a.size(); i += 4)
            for (size_t k = 0; k < 3; ++k)
                if (std::abs(int(a[i + k]) - int(b[i + k])) > 8) {
                    ++n;
                    break;
                }
        return double(n) / double(kWidth * kHeight);
    };
    double engineTotal = 0, rawTotal = 0, directTotal = 0;
    for (auto _ : state) {
        double t0 = Now();
        for (int i = 0; i < kFramesPerSample; ++i) DrawRaw(r, picture, clear);
        double t1 = Now();
        for (int i = 0; i < kFramesPerSample; ++i) fight.Draw();
        double t2 = Now();
        baked.enabled = false;
        for (int i = 0; i < kFramesPerSample; ++i) fight.Draw();
        baked.enabled = true;
        double t3 = Now();
        rawTotal += t1 - t0;
        engineTotal += t2 - t1;
        directTotal += t3 - t2;
    }
    double frames = double(state.iterations()) * kFramesPerSample;
    double engineMs = engineTotal / frames * 1e3, rawMs = rawTotal / frames * 1e3, directMs = directTotal / frames * 1e3;
    state.counters["engine_ms"] = engineMs;
    state.counters["unbaked_ms"] = directMs;
    gResult.directMs.push_back(directMs);
    state.counters["raw_sdl_ms"] = rawMs;
    state.counters["vs_raw_sdl"] = engineMs / rawMs;
    state.counters["draws"] = double(picture.size());
    gResult.engineMs.push_back(engineMs);
    gResult.rawMs.push_back(rawMs);
    gResult.ratio.push_back(engineMs / rawMs);
    gResult.differing = differing(enginePixels, rawPixels);
    gResult.differingDirect = differing(enginePixels, directPixels);
    gResult.draws = picture.size();
    gResult.particles = fight.particles;
}
BENCHMARK(BM_MainFightFrame)->Unit(benchmark::kMillisecond)->Iterations(10)->Repetitions(5)->ReportAggregatesOnly(true);
}  // namespace

int main(int argc, char** argv) {
    Log::Init("", true);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (!gResult.ratio.empty()) {
        double ratio = Median(gResult.ratio);
        std::printf(
            "Main fight frame %dx%d in software (%zu draws, %d particles): engine %.2f ms, plain SDL %.2f ms, "
            "ratio %.2f (limit %.1f: %s); %.2f %% of pixels differ. Without baked images: engine %.2f ms, %.2f %% of "
            "pixels differ from it\n",
            kWidth, kHeight, gResult.draws, gResult.particles, Median(gResult.engineMs), Median(gResult.rawMs), ratio, kGoal,
            ratio <= kGoal ? "ok" : "OVER", gResult.differing * 100,
            Median(gResult.directMs), gResult.differingDirect * 100);
    }
    return 0;
}
