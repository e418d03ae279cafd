// SDL2 window / offscreen renderer set-up, frame clear and PNG screenshots.
#include "engine/render/RenderDevice.h"

#include <SDL2/SDL_image.h>

#include <filesystem>

#include "engine/core/Log.h"

namespace engine {

// Sets up an SDL2 renderer on a window or on an offscreen surface, clears it when a frame is to be
// drawn and reads its pixels back. A new target replaces the old one through Close, so one is held
// at a time. Render decides whether the frame draws; afterwards Present shows the pixels, or
// SavePNG and ReadPixel copy them out. life_ exists only between a successful open and Close, and
// its weak pointers tell holders whether the renderer is still there.
RenderDevice::~RenderDevice() { Close(); }

void RenderDevice::Close() {
    // Reset first, so that weak pointers from RendererLife have expired before SDL destroys the
    // renderer and its textures.
    life_.reset();  // textures made by this renderer are gone with it
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
    if (window_) SDL_DestroyWindow(window_);
    // Null pointers make a repeated Close, such as the destructor's, find nothing to free.
    renderer_ = nullptr;
    surface_ = nullptr;
    window_ = nullptr;
}

bool RenderDevice::OpenWindow(const std::string& title, int width, int height) {
    const char* chosen = SDL_getenv("SDL_VIDEODRIVER");
    // An empty SDL_VIDEODRIVER counts as unset; a non-empty one skips this test and lets SDL try
    // the named driver.
    if ((!chosen || !*chosen) && !SDL_getenv("DISPLAY") && !SDL_getenv("WAYLAND_DISPLAY")) {
        spdlog::info("no display (neither DISPLAY nor WAYLAND_DISPLAY is set); running without a window");
        return false;
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        spdlog::warn("no display ({}); running without a window", SDL_GetError());
        return false;
    }
    if (const char* driver = SDL_GetCurrentVideoDriver();
        driver && (SDL_strcasecmp(driver, "offscreen") == 0 || SDL_strcasecmp(driver, "dummy") == 0)) {
        spdlog::info("video driver \"{}\" shows no window; running headless", driver);
        // Balances the SDL_InitSubSystem call above, since SDL counts the starts of each
        // subsystem.
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    }
    // Closing waits until a usable video driver runs, so the early returns above leave an open
    // target as it was.
    Close();
    window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                               SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window_) {
        spdlog::warn("cannot open a window: {}", SDL_GetError());
        return false;
    }
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer_) {
        spdlog::warn("cannot create a renderer: {}", SDL_GetError());
        SDL_DestroyWindow(window_);
        window_ = nullptr;
        return false;
    }
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    // A high-DPI window can have more pixels than the size asked for: 800x600 at scale 2 gives
    // 1600x1200. width_ and height_ hold pixels, which SavePNG and ReadPixel rely on.
    SDL_GetRendererOutputSize(renderer_, &width_, &height_);
    SDL_RendererInfo info{};
    software_ = SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
    spdlog::info("renderer: {} ({}, video driver {}), {}x{} pixels", info.name ? info.name : "unknown",
                 software_ ? "software" : "accelerated", SDL_GetCurrentVideoDriver(), width_, height_);
    // The number is never used; only the lifetime of this pointer carries meaning.
    life_ = std::make_shared<int>(0);
    return true;
}

bool RenderDevice::OpenOffscreen(int width, int height) {
    Close();  // a second open replaces the first
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!surface_) {
        spdlog::error("cannot create an offscreen surface: {}", SDL_GetError());
        return false;
    }
    renderer_ = SDL_CreateSoftwareRenderer(surface_);
    if (!renderer_) {
        spdlog::error("cannot create the software renderer: {}", SDL_GetError());
        return false;
    }
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    width_ = width;
    height_ = height;
    software_ = true;
    life_ = std::make_shared<int>(0);
    return true;
}

Uint32 RenderDevice::TargetFormat() const {
    if (surface_) return surface_->format->format;
    Uint32 f = window_ ? SDL_GetWindowPixelFormat(window_) : Uint32(SDL_PIXELFORMAT_UNKNOWN);
    return f != Uint32(SDL_PIXELFORMAT_UNKNOWN) ? f : Uint32(SDL_PIXELFORMAT_ARGB8888);
}

void RenderDevice::OnResized(int width, int height) {
    const int was[2] = {width_, height_};
    // With a window the arguments are ignored and the renderer is asked for its size in pixels.
    if (renderer_ && window_)
        SDL_GetRendererOutputSize(renderer_, &width_, &height_);
    else {
        width_ = width;
        height_ = height;
    }
    if (window_ && (width_ != was[0] || height_ != was[1])) spdlog::info("window resized to {}x{} pixels", width_, height_);
}

void RenderDevice::Render() {
    // Decided once here and kept for the whole pass, so later systems agree with the clear. The
    // request is dropped below even if nothing was drawn, so it serves one pass.
    drawing_ = renderer_ && (drawEveryFrame || drawNext_);
    drawNext_ = false;
    if (!drawing_) return;
    ++drawnFrames_;
    // Clamps, scales and rounds to the nearest byte: 0.5 gives 127.5 + 0.5 = 128, and 1 gives
    // 255.5, cut to 255.
    auto c = [](float v) { return Uint8(std::clamp(v, 0.f, 1.f) * 255.f + 0.5f); };
    // SDL clears whichever target is current, so the default one is selected first in case a
    // texture was left bound.
    SDL_SetRenderTarget(renderer_, nullptr);
    SDL_SetRenderDrawColor(renderer_, c(clearColor.r), c(clearColor.g), c(clearColor.b), c(clearColor.a));
    SDL_RenderClear(renderer_);
}

void RenderDevice::Present() {
    if (renderer_ && window_) SDL_RenderPresent(renderer_);
}

bool RenderDevice::SavePNG(const std::string& path) {
    if (!renderer_) {
        spdlog::error("screenshot {}: nothing to capture", path);
        return false;
    }
    SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, width_, height_, 32, SDL_PIXELFORMAT_RGBA32);
    if (!shot) return false;
    bool ok = SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, shot->pixels, shot->pitch) == 0;
    // Copied at once, because later SDL calls can replace the message.
    std::string why = ok ? "" : SDL_GetError();
    if (ok) {
        // Only the folder the picture goes into is made, never the ones above it.
        std::error_code ec;
        auto parent = std::filesystem::path(path).parent_path();
        // A bare file name has an empty parent and needs no folder. For a/b/shot.png with a
        // missing, create_directory fails, ec is set and no picture is written.
        if (!parent.empty() && !std::filesystem::is_directory(parent, ec)) std::filesystem::create_directory(parent, ec);
        if (ec) {
            ok = false;
            why = "cannot make the folder " + parent.string() + ": " + ec.message();
        } else if (IMG_SavePNG(shot, path.c_str()) != 0) {
            ok = false;
            why = SDL_GetError();
        }
    }
    if (!ok)
        spdlog::error("screenshot {} failed: {}", path, why);
    else
        spdlog::info("screenshot written to {}", path);
    SDL_FreeSurface(shot);
    return ok;
}

bool RenderDevice::ReadPixel(int x, int y, uint8_t rgba[4]) {
    if (!renderer_ || x < 0 || y < 0 || x >= width_ || y >= height_) return false;
    SDL_Rect r{x, y, 1, 1};
    Uint32 px = 0;
    // The pitch of 4 is one pixel's bytes. RGBA32 names the byte order in memory, so the bytes
    // come out as R, G, B, A on any machine.
    if (SDL_RenderReadPixels(renderer_, &r, SDL_PIXELFORMAT_RGBA32, &px, 4) != 0) return false;
    auto* b = reinterpret_cast<uint8_t*>(&px);
    for (int i = 0; i < 4; ++i) rgba[i] = b[i];
    return true;
}

}  // namespace engine
