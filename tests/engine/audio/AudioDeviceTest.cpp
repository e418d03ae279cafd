// Opening the output device in a window run: without a device the run goes on silently with one clear log
// line, and the audio library's own error lines stay out of the output.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/World.h"
#include "support/Harness.h"
#include "support/LogCapture.h"

namespace {

TEST(AudioDevice, OpensOrSaysInOneLineWhyNotWithoutTheLibrarysOwnLines) {
    testkit::TempDir dir;
    std::string errFile = dir.path + "/stderr.txt";
    testkit::LogCapture log;
    fflush(stderr);
    int saved = dup(STDERR_FILENO);
    FILE* sink = std::fopen(errFile.c_str(), "w");
    ASSERT_TRUE(sink);
    dup2(fileno(sink), STDERR_FILENO);
    bool open = false;
    {
        engine::WorldConfig cfg;
        cfg.headless = false;  // a window run asks for the device
        cfg.dataDir = dir.path;
        engine::World world(cfg);
        auto& audio = world.GetSystem<engine::AudioSystem>();
        open = audio.DeviceOpen();
        // With a device, clips are made as they load; without one, only when read.
        EXPECT_EQ(engine::AudioClip::RenderAtLoad(), open);
    }
    EXPECT_FALSE(engine::AudioClip::RenderAtLoad());  // back to deferred once the device is gone
    fflush(stderr);
    dup2(saved, STDERR_FILENO);
    close(saved);
    std::fclose(sink);
    std::ifstream in(errFile);
    std::stringstream err;
    err << in.rdbuf();
    EXPECT_EQ(err.str().find("ALSA lib"), std::string::npos) << err.str();
    std::string text = log.Text();
    if (open) {
        EXPECT_NE(text.find("audio device open"), std::string::npos) << text;
    } else {
        EXPECT_NE(text.find("no audio device"), std::string::npos) << text;
        EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << text;
    }
}

}  // namespace
