// VideoPlayer on small videos made with the ffmpeg tool: events, frame colours, timing on the engine's
// real-time clock, the end of the video, looping, pause and stop, and files that cannot be played.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <optional>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/RenderDevice.h"
#include "engine/video/VideoPlayer.h"
#include "support/Harness.h"

using namespace engine;

namespace {

bool HaveFfmpeg() { return std::system("command -v ffmpeg >/dev/null 2>&1") == 0; }

/// Runs ffmpeg with `args` writing `file`; false when it fails (the encoder may be missing).
bool MakeVideo(const std::string& file, const std::string& args) {
    std::string cmd = "ffmpeg -loglevel error -y " + args + " '" + file + "'";
    return std::system(cmd.c_str()) == 0;
}

const std::string kRed = "-f lavfi -i color=c=red:s=64x48:r=10:d=1 -c:v libx264 -pix_fmt yuv420p";
/// Half a second of red then half a second of blue at 10 frames a second, with a sound track to ignore.
const std::string kRedThenBlue =
    "-f lavfi -i color=c=red:s=64x48:r=10:d=0.5 -f lavfi -i color=c=blue:s=64x48:r=10:d=0.5 "
    "-f lavfi -i sine=frequency=440:duration=1 -filter_complex [0:v][1:v]concat=n=2:v=1[v] -map [v] -map 2:a "
    "-c:v libx264 -pix_fmt yuv420p -c:a aac -shortest";

struct Rgb {
    int r, g, b;
};
std::ostream& operator<<(std::ostream& o, const std::optional<Rgb>& c) {
    return c ? o << c->r << "," << c->g << "," << c->b : o << "no frame";
}

/// Colour of the frame's centre pixel.
std::optional<Rgb> Centre(const VideoPlayer* p) {
    std::vector<uint8_t> px;
    if (!p->ReadFramePixels(px) || px.size() != size_t(p->width() * p->height() * 4)) return std::nullopt;
    size_t i = (size_t(p->height() / 2) * size_t(p->width()) + size_t(p->width() / 2)) * 4;
    return Rgb{px[i], px[i + 1], px[i + 2]};
}

/// Within codec tolerance (YUV 4:2:0 and limited range move a pure colour by a few steps).
bool Near(std::optional<Rgb> c, Rgb want, int tolerance = 24) {
    return c && std::abs(c->r - want.r) <= tolerance && std::abs(c->g - want.g) <= tolerance &&
           std::abs(c->b - want.b) <= tolerance;
}
const Rgb kRedRgb{255, 0, 0}, kBlueRgb{0, 0, 255};

class VideoPlayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!HaveFfmpeg()) GTEST_SKIP() << "ffmpeg is not on PATH; cannot make test videos";
    }
    /// A player that counts its events.
    VideoPlayer* Player(const std::string& url) {
        auto* p = GameObject::Create("screen")->AddComponent<VideoPlayer>();
        p->url = url;
        p->prepareCompleted = [this](VideoPlayer*) { ++prepared; };
        p->firstFrameReady = [this](VideoPlayer*) { ++firstFrames; };
        p->errorReceived = [this](VideoPlayer*, const std::string& why) {
            ++errors;
            lastError = why;
        };
        return p;
    }
    std::string Path(const std::string& name) { return dir.path + "/" + name; }
    std::string Made(const std::string& name, const std::string& args) {
        EXPECT_TRUE(MakeVideo(Path(name), args)) << "ffmpeg could not make " << name;
        return Path(name);
    }

    testkit::TempDir dir;
    std::unique_ptr<testkit::Harness> h = std::make_unique<testkit::Harness>();
    int prepared = 0, firstFrames = 0, errors = 0;
    std::string lastError;
};

}  // namespace

TEST_F(VideoPlayerTest, PreparesAndShowsTheSourceColourWhateverTheCodec) {
    struct Case {
        const char* file;
        std::string args;
        int width, height;
        Rgb colour;
    } cases[] = {
        {"red.mp4", kRed, 64, 48, kRedRgb},
        {"green.webm", "-f lavfi -i color=c=0x00C000:s=64x48:r=10:d=1 -c:v libvpx", 64, 48, {0, 192, 0}},
        {"slate.mkv", "-f lavfi -i color=c=0x2040E0:s=80x40:r=25:d=1 -c:v ffv1 -pix_fmt bgr0", 80, 40, {0x20, 0x40, 0xE0}},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.file);
        prepared = firstFrames = errors = 0;
        auto* p = Player(Made(c.file, c.args));
        p->Prepare();
        EXPECT_TRUE(p->isPrepared());
        EXPECT_FALSE(p->isPlaying());
        EXPECT_EQ(prepared, 0);  // raised from Update
        h->Step();
        EXPECT_EQ(prepared, 1);
        EXPECT_EQ(p->width(), c.width);
        EXPECT_EQ(p->height(), c.height);
        std::vector<uint8_t> px;
        EXPECT_FALSE(p->ReadFramePixels(px));  // nothing decoded before Play

        p->Play();
        EXPECT_TRUE(p->isPlaying());
        h->Step();
        EXPECT_EQ(firstFrames, 1);
        EXPECT_EQ(errors, 0);
        EXPECT_TRUE(Near(Centre(p), c.colour)) << Centre(p);
        h->world().DestroyImmediate(p->gameObject());
    }
}

TEST_F(VideoPlayerTest, TheFrameTextureDrawsOnTheEngineRenderer) {
    std::string file = Made("red.mp4", kRed);
    WorldConfig cfg;
    cfg.assetsDir = dir.path;  // a relative url is found under the assets folder
    h.reset();
    h = std::make_unique<testkit::Harness>(cfg);
    auto& device = h->world().GetSystem<RenderDevice>();
    ASSERT_TRUE(device.OpenOffscreen(64, 48));
    auto* p = Player("red.mp4");
    p->Play();
    h->Step();
    ASSERT_EQ(firstFrames, 1);
    ASSERT_NE(p->texture(), nullptr);

    device.Render();  // clear, then draw the video over the whole target as a sprite would
    ASSERT_EQ(SDL_RenderCopy(device.Renderer(), p->texture(), nullptr, nullptr), 0);
    uint8_t px[4];
    ASSERT_TRUE(device.ReadPixel(32, 24, px));
    EXPECT_TRUE(Near(Rgb{px[0], px[1], px[2]}, kRedRgb));
}

TEST_F(VideoPlayerTest, FramesFollowRealTimeToTheEnd) {
    auto* p = Player(Made("flag.mp4", kRedThenBlue));
    Time::timeScale = 0;  // game time stopped: videos still play
    p->Play();
    h->Step();
    EXPECT_TRUE(Near(Centre(p), kRedRgb));
    h->AdvanceSeconds(0.4);
    EXPECT_TRUE(Near(Centre(p), kRedRgb)) << Centre(p);
    EXPECT_NEAR(p->time(), 0.4, 1e-6);
    h->AdvanceSeconds(0.2);
    EXPECT_TRUE(Near(Centre(p), kBlueRgb)) << Centre(p);
    EXPECT_NEAR(p->time(), 0.6, 1e-6);
    h->AdvanceSeconds(0.35);
    EXPECT_TRUE(p->isPlaying());  // the last frame (0.9 s) lasts until 1 s
    h->AdvanceSeconds(0.1);
    EXPECT_FALSE(p->isPlaying());
    EXPECT_TRUE(p->isPrepared());
    EXPECT_TRUE(Near(Centre(p), kBlueRgb));  // the last frame stays
    EXPECT_EQ(firstFrames, 1);

    p->Play();  // played through: starts again from the beginning
    h->Step();
    EXPECT_EQ(firstFrames, 2);
    EXPECT_TRUE(Near(Centre(p), kRedRgb));
    EXPECT_EQ(errors, 0);
}

TEST_F(VideoPlayerTest, LoopingStartsAgainWithoutANewFirstFrame) {
    auto* p = Player(Made("flag.mp4", kRedThenBlue));
    p->isLooping = true;
    p->Play();
    h->AdvanceSeconds(0.75);
    EXPECT_TRUE(Near(Centre(p), kBlueRgb));
    h->AdvanceSeconds(0.5);  // 1.25 s: a quarter of a second into the second pass
    EXPECT_TRUE(p->isPlaying());
    EXPECT_TRUE(Near(Centre(p), kRedRgb)) << Centre(p);
    EXPECT_NEAR(p->time(), 0.2, 0.051);
    h->AdvanceSeconds(2.5);
    EXPECT_TRUE(p->isPlaying());
    EXPECT_EQ(firstFrames, 1);
}

TEST_F(VideoPlayerTest, PauseHoldsTheFrameAndStopReleasesTheFile) {
    auto* p = Player(Made("flag.mp4", kRedThenBlue));
    p->Play();
    h->Step();  // the clock starts with the first frame shown
    h->AdvanceSeconds(0.2);
    p->Pause();
    EXPECT_TRUE(p->isPaused());
    EXPECT_FALSE(p->isPlaying());
    h->AdvanceSeconds(1);
    EXPECT_TRUE(Near(Centre(p), kRedRgb));
    EXPECT_NEAR(p->time(), 0.2, 1e-6);
    p->Play();
    EXPECT_TRUE(p->isPlaying());
    h->AdvanceSeconds(0.4);
    EXPECT_TRUE(Near(Centre(p), kBlueRgb));
    EXPECT_EQ(firstFrames, 1);

    p->Stop();
    EXPECT_FALSE(p->isPrepared());
    EXPECT_FALSE(p->isPlaying());
    EXPECT_EQ(p->texture(), nullptr);
    std::vector<uint8_t> px;
    EXPECT_FALSE(p->ReadFramePixels(px));
    p->Play();  // prepares again
    h->Step();
    EXPECT_EQ(prepared, 2);  // once for each Play that had to prepare
    EXPECT_EQ(firstFrames, 2);
    EXPECT_TRUE(Near(Centre(p), kRedRgb));
    p->gameObject()->SetActive(false);  // a disabled player stops
    EXPECT_FALSE(p->isPrepared());
}

TEST_F(VideoPlayerTest, FilesThatCannotPlayReportAnErrorAndNothingElse) {
    std::ofstream(Path("notes.mp4")) << "this is not a video";
    std::ofstream(Path("empty.mp4"));
    std::vector<std::string> urls = {Path("missing.mp4"), Path("notes.mp4"), Path("empty.mp4"), ""};
    if (MakeVideo(Path("hum.ogg"), "-f lavfi -i sine=frequency=440:duration=0.5 -c:a libvorbis")) urls.push_back(Path("hum.ogg"));
    for (auto& url : urls) {
        SCOPED_TRACE(url);
        prepared = firstFrames = errors = 0;
        auto* p = Player(url);
        p->Prepare();
        h->Step();
        EXPECT_EQ(errors, 1);
        EXPECT_FALSE(lastError.empty());
        p->Play();
        h->Step(3);
        EXPECT_EQ(errors, 2);
        EXPECT_EQ(prepared + firstFrames, 0);
        EXPECT_FALSE(p->isPrepared());
        EXPECT_FALSE(p->isPlaying());
        EXPECT_EQ(p->texture(), nullptr);
        std::vector<uint8_t> px;
        EXPECT_FALSE(p->ReadFramePixels(px));
        p->Pause();
        p->Stop();
    }
}
