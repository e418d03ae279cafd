// The SDL2 render target: a window with the hardware renderer, or an offscreen surface with the
// software renderer when headless. Owns the pixels that screenshots read.
#pragma once
#include <SDL2/SDL.h>

#include <memory>
#include <string>

#include "engine/core/Math.h"
#include "engine/core/World.h"

namespace engine {

class RenderDevice final : public System {
public:
    RenderDevice() = default;
    ~RenderDevice() override;

    /// Opens a window (title, size in pixels); false when no display can be had, or when the only video
    /// driver is one that shows nothing (SDL's "offscreen" or "dummy"): such a run is headless.
    bool OpenWindow(const std::string& title, int width, int height);
    /// Creates an offscreen software target of the given size in pixels.
    bool OpenOffscreen(int width, int height);
    bool IsOpen() const { return renderer_ != nullptr; }
    bool IsHeadless() const { return window_ == nullptr; }

    SDL_Renderer* Renderer() const { return renderer_; }
    /// Expires when the SDL renderer goes: textures made on it check this before freeing themselves.
    std::weak_ptr<void> RendererLife() const { return life_; }
    /// True for the software renderer (offscreen), which favours cheaper texture sampling.
    bool IsSoftware() const { return software_; }
    /// Pixel format of what is drawn into (the offscreen surface or the window's).
    Uint32 TargetFormat() const;
    SDL_Window* Window() const { return window_; }
    /// Size of the drawable area in pixels.
    int Width() const { return width_; }
    int Height() const { return height_; }
    /// Called when the window changes size.
    void OnResized(int width, int height);

    /// Colour the frame is cleared to before anything is drawn.
    Color clearColor{0.1f, 0.1f, 0.12f, 1};

    /// Draw every frame (a window; tests that read pixels). Off, only the frames asked for with DrawNextFrame
    /// are drawn: a headless run draws its screenshot and nothing else. Drawing never changes the game.
    bool drawEveryFrame = true;
    /// Asks for the next frame's render pass to draw even while drawEveryFrame is off.
    void DrawNextFrame() { drawNext_ = true; }
    /// True while the current frame's render pass draws (decided when the device clears the frame).
    bool Drawing() const { return drawing_; }
    /// Frames whose render pass drew, since the device was opened.
    int DrawnFrames() const { return drawnFrames_; }

    int Order() const override { return -100; }
    /// Clears the target when this frame is drawn; drawing systems render after it (see Drawing).
    void Render() override;
    /// Shows the frame in the window (no-op offscreen).
    void Present();
    /// Writes the current frame as a PNG; false (and a log line) on failure.
    bool SavePNG(const std::string& path);
    /// Reads one pixel (x right, y down) of the current frame as RGBA 0..255.
    bool ReadPixel(int x, int y, uint8_t rgba[4]);

private:
    /// Lets go of the renderer, the offscreen surface and the window.
    void Close();
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Surface* surface_ = nullptr;
    std::shared_ptr<int> life_;
    bool software_ = false;
    bool drawNext_ = false;
    bool drawing_ = false;
    int drawnFrames_ = 0;
    int width_ = 0, height_ = 0;
};

}  // namespace engine
