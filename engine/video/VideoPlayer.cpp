// VideoPlayer on FFmpeg: opening, decoding on the engine's real-time clock, looping, RGBA conversion and upload.
#include "engine/video/VideoPlayer.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswscale/swscale.h>
}

#include <filesystem>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/render/RenderDevice.h"

namespace engine {
namespace {

// Plays a file's video stream by decoding frames against a clock and converting the newest due one
// to RGBA, in memory and, if there is a renderer, in a texture. Update moves the clock by unscaled
// time; Advance pulls frames through DecodeNext, holds one that is too early in decoded_, and
// hands the last due one to Show. Open acquires the FFmpeg and SDL objects and Close releases
// them, also after a failure. Events are queued in events_ and raised at the end of Update, after
// the state has settled.
std::string AvError(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return text;
}

SDL_Renderer* EngineRenderer() {
    World* w = World::Current();
    RenderDevice* device = w ? w->FindSystem<RenderDevice>() : nullptr;
    return device ? device->Renderer() : nullptr;
}

/// Guards against a clock step that would decode a whole file in one frame.
constexpr int kMaxFramesPerUpdate = 4096;
// Absorbs rounding, so a frame due exactly now isn't held back until the next update.
constexpr double kEpsilon = 1e-6;

}  // namespace

VideoPlayer::~VideoPlayer() { Close(); }

void VideoPlayer::OnDisable() { Stop(); }

void VideoPlayer::OnDestroy() { Close(); }

void VideoPlayer::Prepare() {
    Close();
    // Close leaves state_ alone, so it is reset here; Open sets Prepared if it succeeds.
    state_ = State::Idle;
    if (Open()) events_.push_back(Event::Prepared);
}

void VideoPlayer::Play() {
    if (!format_) {
        Prepare();
        // A failed Open has closed everything again, so a null format_ means there is nothing to
        // play.
        if (!format_) return;
    }
    if (state_ == State::Playing) return;
    // ended_ is set only when a video that doesn't loop runs out; the decoder is then drained and
    // must be rewound. A paused video just goes on.
    if (state_ != State::Paused && ended_) {
        if (!Rewind()) {
            Fail("cannot play \"" + url + "\" again: it does not seek back");
            return;
        }
        // Makes Advance take the first frame at once, restart the clock from it and queue
        // FirstFrame again.
        frameShown_ = false;
    }
    ended_ = false;
    state_ = State::Playing;
}

void VideoPlayer::Pause() {
    if (state_ == State::Playing) state_ = State::Paused;
}

void VideoPlayer::Stop() {
    Close();
    state_ = State::Idle;
}

bool VideoPlayer::Open() {
    namespace fs = std::filesystem;
    std::error_code ec;
    std::string path = url;
    // A relative path is tried under the resource root first; if no file is there, it is used as
    // given. The error_code form reports trouble as false instead of throwing.
    if (!path.empty() && fs::path(path).is_relative() && fs::is_regular_file(fs::path(Resources::Root()) / path, ec))
        path = (fs::path(Resources::Root()) / path).string();
    if (path.empty()) {
        Fail("no video file given");
        return false;
    }
    if (!fs::is_regular_file(path, ec)) {
        Fail("video file \"" + url + "\" not found");
        return false;
    }
    // FFmpeg's own console messages stay quiet: the warnings below say what failed.
    static const bool quiet = (av_log_set_level(AV_LOG_FATAL), true);
    (void)quiet;
    if (int r = avformat_open_input(&format_, path.c_str(), nullptr, nullptr); r < 0) {
        format_ = nullptr;
        Fail("cannot read video \"" + url + "\": " + AvError(r));
        return false;
    }
    if (int r = avformat_find_stream_info(format_, nullptr); r < 0) {
        Fail("cannot read video \"" + url + "\": " + AvError(r));
        return false;
    }
    const AVCodec* decoder = nullptr;
    stream_ = av_find_best_stream(format_, AVMEDIA_TYPE_VIDEO, -1, -1, &decoder, 0);
    if (stream_ < 0 || !decoder) {
        Fail("\"" + url + "\" has no video stream we can decode");
        return false;
    }
    // Only this stream is decoded: the sound track, if any, is skipped.
    AVStream* stream = format_->streams[stream_];
    codec_ = avcodec_alloc_context3(decoder);
    if (!codec_ || avcodec_parameters_to_context(codec_, stream->codecpar) < 0) {
        Fail("cannot set up the decoder for \"" + url + "\"");
        return false;
    }
    codec_->pkt_timebase = stream->time_base;
    if (int r = avcodec_open2(codec_, decoder, nullptr); r < 0) {
        Fail("cannot decode \"" + url + "\": " + AvError(r));
        return false;
    }
    width_ = codec_->width;
    height_ = codec_->height;
    if (width_ <= 0 || height_ <= 0) {
        Fail("\"" + url + "\" has no picture size");
        return false;
    }
    timeBase_ = av_q2d(stream->time_base);
    // Times are counted from the stream's own start, so a file whose stamps begin later still
    // starts at 0.
    startStamp_ = stream->start_time != AV_NOPTS_VALUE ? stream->start_time : 0;
    AVRational rate = stream->avg_frame_rate.num > 0 ? stream->avg_frame_rate : stream->r_frame_rate;
    // In seconds: a rate of 25/1 gives 0.04. It is 0 when the file states no usable rate.
    frameDuration_ = rate.num > 0 && rate.den > 0 ? 1.0 / av_q2d(rate) : 0;
    decoded_ = av_frame_alloc();
    shown_ = av_frame_alloc();
    packet_ = av_packet_alloc();
    if (!decoded_ || !shown_ || !packet_) {
        Fail("out of memory for \"" + url + "\"");
        return false;
    }
    // Zeroes are transparent black, which the new texture also holds until a frame arrives.
    pixels_.assign(size_t(width_) * size_t(height_) * 4, 0);
    renderer_ = EngineRenderer();
    if (renderer_) {
        // RGBA32 means the bytes R, G, B, A in memory order on any machine, matching the format
        // Show converts to.
        texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING, width_, height_);
        if (texture_)
            SDL_UpdateTexture(texture_, nullptr, pixels_.data(), width_ * 4);
        else
            spdlog::warn("video \"{}\": no texture ({}); frames are decoded but not drawn", url, SDL_GetError());
    }
    pending_ = flushing_ = drained_ = frameShown_ = ended_ = false;
    clock_ = shownTime_ = 0;
    state_ = State::Prepared;
    return true;
}

void VideoPlayer::Close() {
    // Each step accepts null and leaves null behind, so Close may run on a half-opened player or
    // twice in a row.
    if (scaler_) sws_freeContext(scaler_);
    scaler_ = nullptr;
    av_frame_free(&decoded_);
    av_frame_free(&shown_);
    av_packet_free(&packet_);
    avcodec_free_context(&codec_);
    if (format_) avformat_close_input(&format_);
    format_ = nullptr;
    // Textures die with their renderer; only free ours while that renderer still exists.
    if (texture_ && renderer_ && renderer_ == EngineRenderer()) SDL_DestroyTexture(texture_);
    texture_ = nullptr;
    renderer_ = nullptr;
    pixels_.clear();
    width_ = height_ = 0;
    stream_ = -1;
    pending_ = flushing_ = drained_ = frameShown_ = ended_ = false;
    clock_ = shownTime_ = 0;
}

void VideoPlayer::Fail(const std::string& why) {
    spdlog::warn("video: {}", why);
    // Everything is released before the event is queued, so the listener finds an idle player.
    Close();
    state_ = State::Idle;
    error_ = why;
    events_.push_back(Event::Error);
}

bool VideoPlayer::Rewind() {
    // Seeks to a key frame at or before the start; if that fails, the second call accepts any
    // position in the file.
    if (av_seek_frame(format_, stream_, startStamp_, AVSEEK_FLAG_BACKWARD) < 0 &&
        avformat_seek_file(format_, -1, INT64_MIN, 0, INT64_MAX, 0) < 0)
        return false;
    // After the null packet that ends a file, the decoder takes no more input until it is flushed.
    avcodec_flush_buffers(codec_);
    pending_ = flushing_ = drained_ = false;
    return true;
}

bool VideoPlayer::DecodeNext() {
    while (!drained_) {
        // The decoder is asked first and fed only when it wants more, since one packet may give no
        // frame or several.
        int r = avcodec_receive_frame(codec_, decoded_);
        if (r == 0) return true;
        // While flushing no more packets will come, so any result but a frame ends the stream;
        // otherwise the loop could go on for ever.
        if (r != AVERROR(EAGAIN) || flushing_) {
            if (r != AVERROR_EOF) Log::WarnOnce("video:decode:" + url, "video \"" + url + "\": " + AvError(r));
            drained_ = true;
            break;
        }
        r = av_read_frame(format_, packet_);
        if (r < 0) {
            // End of the file: let the decoder give out the frames it still holds.
            flushing_ = true;
            avcodec_send_packet(codec_, nullptr);
            continue;
        }
        if (packet_->stream_index == stream_ && avcodec_send_packet(codec_, packet_) < 0)
            Log::WarnOnce("video:packet:" + url, "video \"" + url + "\" has damaged frames; skipping them");
        av_packet_unref(packet_);
    }
    return false;
}

double VideoPlayer::TimeOf(const AVFrame* frame) const {
    int64_t stamp = frame->best_effort_timestamp;
    // A frame without a stamp follows the last one by a frame's length: 1.0 at 25 frames per
    // second gives 1.04.
    if (stamp == AV_NOPTS_VALUE) return frameShown_ ? shownTime_ + frameDuration_ : 0;
    // With a time base of 1/90000 and a start of 3600, stamp 93600 is 1 second.
    return double(stamp - startStamp_) * timeBase_;
}

void VideoPlayer::Advance(double seconds) {
    // The clock waits for the first frame, so time spent before it skips nothing.
    if (frameShown_) clock_ += seconds;
    bool fresh = false;
    // Late frames are decoded but not converted: with the clock at 0.10 and frames at 0.04, 0.08
    // and 0.12, only 0.08 is shown and 0.12 stays pending.
    for (int round = 0; round < kMaxFramesPerUpdate; ++round) {
        if (!pending_) {
            if (!DecodeNext()) {
                if (!frameShown_) {
                    Fail("\"" + url + "\" has no picture to show");
                    return;
                }
                // The last frame gets its full time too: one at 1.96 lasting 0.04 ends at 2.0.
                double end = shownTime_ + frameDuration_;
                if (clock_ + kEpsilon < end) break;  // the last frame is still on screen
                if (!isLooping) {
                    // The last picture stays up, and ended_ tells Play to rewind.
                    state_ = State::Prepared;
                    ended_ = true;
                    break;
                }
                if (!Rewind()) {
                    Fail("cannot loop \"" + url + "\": it does not seek back");
                    return;
                }
                // The overshoot carries into the next round: a clock of 2.03 with an end of 2.0
                // restarts at 0.03, so loops don't drift.
                clock_ = std::max(0.0, clock_ - end);
                continue;
            }
            pending_ = true;
        }
        double t = TimeOf(decoded_);
        if (frameShown_ && t > clock_ + kEpsilon) break;
        if (!frameShown_) {
            // Playback starts with the first frame, whatever its time stamp.
            clock_ = t;
            frameShown_ = true;
            events_.push_back(Event::FirstFrame);
        }
        // The old picture must be released first, because the move overwrites shown_ without
        // freeing it. The move itself copies no pixels and leaves decoded_ empty for the next
        // frame.
        av_frame_unref(shown_);
        av_frame_move_ref(shown_, decoded_);
        pending_ = false;
        shownTime_ = t;
        fresh = true;
    }
    if (fresh) Show();
}

void VideoPlayer::Show() {
    // The scaler is reused until a frame's size or format changes; the output keeps the size found
    // at opening, which pixels_ and the texture were made for.
    scaler_ = sws_getCachedContext(scaler_, shown_->width, shown_->height, AVPixelFormat(shown_->format), width_, height_,
                                   AV_PIX_FMT_RGBA, SWS_BILINEAR, nullptr, nullptr, nullptr);
    if (!scaler_) {
        Log::WarnOnce("video:convert:" + url, "video \"" + url + "\": cannot convert its frames to RGBA");
        return;
    }
    uint8_t* planes[4] = {pixels_.data(), nullptr, nullptr, nullptr};
    int strides[4] = {width_ * 4, 0, 0, 0};
    sws_scale(scaler_, shown_->data, shown_->linesize, 0, shown_->height, planes, strides);
    if (texture_) SDL_UpdateTexture(texture_, nullptr, pixels_.data(), width_ * 4);
}

bool VideoPlayer::ReadFramePixels(std::vector<uint8_t>& rgba) const {
    if (!frameShown_ || pixels_.empty()) return false;
    // The caller gets its own copy; on false, rgba is left as it was.
    rgba = pixels_;
    return true;
}

void VideoPlayer::Update() {
    if (state_ == State::Playing && format_) Advance(Time::unscaledDeltaTime);
    // Runs in every state, so the events of Prepare or a failure arrive even when nothing plays.
    RaiseEvents();
}

void VideoPlayer::RaiseEvents() {
    // The queue is emptied first, so events caused by a callback wait for the next call instead of
    // changing the list being walked.
    auto pending = std::move(events_);
    events_.clear();
    // A callback may destroy this player, so the reference is checked before each event touches a
    // member.
    Ref<VideoPlayer> self(this);
    for (Event e : pending) {
        if (!self) return;
        switch (e) {
            case Event::Prepared:
                if (prepareCompleted) prepareCompleted(this);
                break;
            case Event::FirstFrame:
                if (firstFrameReady) firstFrameReady(this);
                break;
            case Event::Error:
                if (errorReceived) errorReceived(this, error_);
                break;
        }
    }
}

}  // namespace engine
