// VideoPlayer: decodes a local video file (FFmpeg) into an SDL texture that sprites or UI images can draw,
// and keeps the last frame's pixels. The video's sound track is ignored.
#pragma once
#include <SDL2/SDL.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"

struct AVFormatContext;
struct AVCodecContext;
struct AVFrame;
struct AVPacket;
struct SwsContext;

namespace engine {

/// Playback advances on real time (Time::unscaledDeltaTime, so Time.timeScale does not slow it; headless
/// it follows the fixed frame clock), decoded in the player's Update. Events are raised from Update too,
/// so they reach handlers set right after Prepare or Play.
class VideoPlayer final : public Behaviour {
public:
    /// Path of a local file (a relative path is looked up under the assets folder first, then the working folder).
    std::string url;
    /// Start again from the beginning at the end of the video.
    bool isLooping = false;

    /// The file was opened and can play.
    std::function<void(VideoPlayer*)> prepareCompleted;
    /// The first frame after Play is in texture() and ReadFramePixels.
    std::function<void(VideoPlayer*)> firstFrameReady;
    /// The file is missing, unreadable or has no picture; the player is left unprepared.
    std::function<void(VideoPlayer*, const std::string&)> errorReceived;

    /// Opens `url`; prepareCompleted or errorReceived follows.
    void Prepare();
    /// Starts or resumes playback (preparing first when needed; from the start once played through).
    void Play();
    /// Holds the current frame.
    void Pause();
    /// Ends playback and releases the file and the texture.
    void Stop();

    bool isPrepared() const { return format_ != nullptr; }
    /// True while frames advance (false when paused, stopped or at the end of a non-looping video).
    bool isPlaying() const { return state_ == State::Playing; }
    bool isPaused() const { return state_ == State::Paused; }
    /// Seconds into the video of the frame shown.
    double time() const { return shownTime_; }
    /// Frame size in pixels (0 before Prepare).
    int width() const { return width_; }
    int height() const { return height_; }

    /// The current frame as an RGBA texture on the RenderDevice's renderer; null without a renderer or before
    /// Prepare. Valid until Stop, the next Prepare or the player's destruction: read it each frame.
    SDL_Texture* texture() const { return texture_; }
    /// Copies the last decoded frame as RGBA bytes, row by row from the top (width() * height() * 4);
    /// false before the first frame.
    bool ReadFramePixels(std::vector<uint8_t>& rgba) const;

    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;
    ~VideoPlayer() override;

private:
    enum class State { Idle, Prepared, Playing, Paused };
    enum class Event { Prepared, FirstFrame, Error };
    bool Open();
    void Close();
    void Fail(const std::string& why);
    bool Rewind();
    bool DecodeNext();
    double TimeOf(const AVFrame* frame) const;
    void Advance(double seconds);
    void Show();
    void RaiseEvents();

    AVFormatContext* format_ = nullptr;
    AVCodecContext* codec_ = nullptr;
    SwsContext* scaler_ = nullptr;
    AVFrame* decoded_ = nullptr;  // the next frame, once pending_
    AVFrame* shown_ = nullptr;    // the frame on screen
    AVPacket* packet_ = nullptr;
    int stream_ = -1;
    int64_t startStamp_ = 0;    // the stream's first timestamp (its time base)
    double timeBase_ = 0;       // seconds per timestamp unit
    double frameDuration_ = 0;  // seconds
    bool pending_ = false;
    bool flushing_ = false;  // the file is read; the decoder gives out what it holds
    bool drained_ = false;   // nothing more to decode
    bool frameShown_ = false;
    bool ended_ = false;
    double clock_ = 0;  // seconds into the video now
    double shownTime_ = 0;

    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    std::vector<uint8_t> pixels_;
    int width_ = 0, height_ = 0;
    State state_ = State::Idle;
    std::vector<Event> events_;
    std::string error_;
};

}  // namespace engine
