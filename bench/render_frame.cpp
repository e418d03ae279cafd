// One rendered frame at 1280x720 on the software renderer: 11 stick fighters of 14 capsule limbs, 200 particles
// and 50 world texts. Reports milliseconds per frame, and the ratio to the same quads sent straight to SDL.
#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/WorldText.h"

using namespace engine;

namespace {
constexpr int kFighters = 11, kLimbs = 14, kParticles = 200, kTexts = 50;

void Limb(Transform* parent, Vec2 a, Vec2 b, Color color, const std::string& layer, int order) {
    auto* go = GameObject::Create("limb", parent);
    Vec2 d = b - a;
    go->transform()->SetLocalPosition((a + b) * 0.5f);
    go->transform()->SetLocalRotation(std::atan2(d.y, d.x) * kRad2Deg - 90);
    go->transform()->SetLocalScale({1, d.Length() + 0.24f});
    auto* sr = go->AddComponent<SpriteRenderer>();
    sr->SetSprite("Shapes/Capsule");
    sr->color = color;
    sr->sortingLayerName = layer;
    sr->sortingOrder = order;
}

void Fighter(int i) {
    auto* root = GameObject::Create("fighter" + std::to_string(i));
    root->transform()->SetPosition({-7.5f + 1.5f * i, -1.5f + 0.3f * (i % 3)});
    if (i % 2) root->transform()->SetLocalScale({-1, 1});
    Transform* t = root->transform();
    Color c{0.3f + 0.06f * i, 0.4f, 0.9f - 0.06f * i, 1};
    std::string layer = "p" + std::to_string(1 + i % 10);
    const Vec2 joints[kLimbs][2] = {
        {{0, 0.2f}, {0, 0.7f}},           {{0, 0.7f}, {0, 1.2f}},
        {{0, 1.35f}, {0, 1.75f}},         {{0, 1.2f}, {0, 1.35f}},
        {{0, 1.1f}, {0.5f, 0.8f}},        {{0.5f, 0.8f}, {0.9f, 1.0f}},
        {{0, 1.1f}, {-0.4f, 0.7f}},       {{-0.4f, 0.7f}, {-0.6f, 0.3f}},
        {{0, 0.2f}, {0.3f, -0.6f}},       {{0.3f, -0.6f}, {0.35f, -1.4f}},
        {{0, 0.2f}, {-0.3f, -0.6f}},      {{-0.3f, -0.6f}, {-0.4f, -1.4f}},
        {{0.35f, -1.4f}, {0.6f, -1.45f}}, {{-0.4f, -1.4f}, {-0.15f, -1.45f}},
    };
    for (int k = 0; k < kLimbs; ++k) Limb(t, joints[k][0], joints[k][1], c, layer, k);
}

struct Scene {
    World world;
    RenderDevice& device = world.GetSystem<RenderDevice>();
    Scene() {
        device.OpenOffscreen(1280, 720);
        auto* cam = GameObject::Create("Main Camera");
        cam->tag = "MainCamera";
        cam->AddComponent<Camera>()->orthographicSize = 5;
        for (int i = 0; i < kFighters; ++i) Fighter(i);
        auto* fx = GameObject::Create("sparks")->AddComponent<ParticleSystem>();
        fx->transform()->SetPosition({0, 1});
        fx->loop = false;
        fx->rateOverTime = 0;
        fx->bursts = {{0, kParticles}};
        fx->maxParticles = kParticles;
        fx->startLifetime = 1e6f;
        fx->startSpeedMin = 0.01f;
        fx->startSpeedMax = 0.2f;
        fx->coneAngle = 180;
        fx->startSize = 0.15f;
        fx->sortingLayerName = "p10";
        for (int i = 0; i < kTexts; ++i) {
            auto* t = GameObject::Create("label")->AddComponent<WorldText>();
            t->transform()->SetPosition({-8.f + 0.33f * i, 3.5f - 0.15f * (i % 7)});
            t->text = "P" + std::to_string(i) + " 12,500";
            t->size = 0.3f;
            t->anchor = TextAnchor::MiddleCenter;
            t->sortingLayerName = "p10";
        }
        world.Frame(1.0 / 60);  // uploads every texture and renders the text images once
    }
};

/// About the same pixel work sent straight to SDL: rotated capsule-sized quads, small particle squares and
/// label-sized blits. The floor any engine frame of this scene stands on.
double RawSdlFrameSeconds(RenderDevice& dev, int frames) {
    SDL_Renderer* r = dev.Renderer();
    auto make = [&](int w, int h) {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
        SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 255, 255, 255, 200));
        SDL_Texture* t = SDL_CreateTextureFromSurface(r, s);
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        SDL_FreeSurface(s);
        return t;
    };
    SDL_Texture* limb = make(24, 100);
    SDL_Texture* dot = make(32, 32);
    SDL_Texture* label = make(90, 25);
    static const int idx[6] = {0, 1, 2, 0, 2, 3};
    auto start = std::chrono::steady_clock::now();
    for (int f = 0; f < frames; ++f) {
        SDL_SetRenderDrawColor(r, 40, 50, 70, 255);
        SDL_RenderClear(r);
        for (int i = 0; i < kFighters * kLimbs; ++i) {
            float x = float(100 + (i * 37) % 1080), y = float(200 + (i * 53) % 400), a = float(i) * 0.7f;
            float c = std::cos(a), sn = std::sin(a), hw = 8.5f, hh = 25;
            const float cx[4] = {-hw, hw, hw, -hw}, cy[4] = {-hh, -hh, hh, hh}, u[4] = {0, 1, 1, 0}, w[4] = {1, 1, 0, 0};
            SDL_Vertex v[4];
            for (int k = 0; k < 4; ++k)
                v[k] = {{x + cx[k] * c - cy[k] * sn, y + cx[k] * sn + cy[k] * c}, {200, 120, 90, 255}, {u[k], w[k]}};
            SDL_RenderGeometry(r, limb, v, 4, idx, 6);
        }
        for (int i = 0; i < kParticles; ++i) {
            SDL_Rect d{560 + (i * 17) % 160, 200 + (i * 29) % 120, 11, 11};
            SDL_SetTextureColorMod(dot, 255, Uint8(255 - i), 100);
            SDL_RenderCopy(r, dot, nullptr, &d);
        }
        for (int i = 0; i < kTexts; ++i) {
            SDL_Rect d{20 + (i * 23) % 1100, 40 + (i % 7) * 11, 90, 25};
            SDL_RenderCopy(r, label, nullptr, &d);
        }
        uint8_t px[4];
        dev.ReadPixel(0, 0, px);  // flush the queue, as a screenshot or present would
    }
    double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / frames;
    for (SDL_Texture* t : {limb, dot, label}) SDL_DestroyTexture(t);
    return secs;
}

void BM_RenderFrame(benchmark::State& state) {
    Scene scene;
    double raw = RawSdlFrameSeconds(scene.device, 200);
    uint8_t px[4];
    auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        scene.world.Frame(1.0 / 60);
        scene.device.ReadPixel(0, 0, px);  // the software renderer draws when its queue is flushed
    }
    double perFrame =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / double(state.iterations());
    state.counters["ms_per_frame"] = perFrame * 1e3;
    state.counters["vs_raw_sdl"] = perFrame / raw;
}
BENCHMARK(BM_RenderFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0);
}  // namespace

BENCHMARK_MAIN();
