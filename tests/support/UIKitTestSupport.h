// Helpers for the sound and UI kit tests: an offscreen game scene with a canvas, log capture, the audio
// probe and PNG snapshots left in the test-output folder.
#pragma once
#include <gtest/gtest.h>
#include <spdlog/sinks/ostream_sink.h>
#include <spdlog/spdlog.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/render/RenderDevice.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UIBuilder.h"
#include "support/GameHarness.h"
#include "support/LogCapture.h"
#include "support/BuildPaths.h"

namespace uikit {

using LogCapture = testkit::LogCapture;

/// A headless game engine with an offscreen screen (960 x 540 unless told) and one root canvas.
class Screen {
public:
    explicit Screen(int width = 960, int height = 540) {
        auto& dev = h.world().GetSystem<engine::RenderDevice>();
        dev.OpenOffscreen(width, height);
        dev.clearColor = {0.16f, 0.22f, 0.32f, 1};
        canvas = engine::UIBuilder::CreateCanvas("Canvas");
    }
    engine::Transform* root() { return canvas->transform(); }
    /// Writes the current frame to <test output>/shell/<name>.png.
    void Snapshot(const std::string& name) {
        std::filesystem::path dir = std::filesystem::path(testkit::TestOutputDir()) / "shell";
        std::filesystem::create_directories(dir);
        std::string file = (dir / (name + ".png")).string();
        EXPECT_TRUE(h.world().GetSystem<engine::RenderDevice>().SavePNG(file)) << file;
    }
    testkit::GameHarness h;
    engine::Canvas* canvas = nullptr;
};

/// The audio probe of the live engine.
inline engine::AudioSystem& Audio() { return engine::World::Current()->GetSystem<engine::AudioSystem>(); }

/// The clips started (Play events) since the probe was last cleared, in order.
inline std::vector<std::string> Started() {
    std::vector<std::string> out;
    for (auto& e : Audio().Probe())
        if (e.kind == engine::AudioEvent::Kind::Play) out.push_back(e.clip);
    return out;
}

/// The last Play event of `clip`, or null.
inline const engine::AudioEvent* LastPlay(const std::string& clip) {
    const engine::AudioEvent* found = nullptr;
    for (auto& e : Audio().Probe())
        if (e.kind == engine::AudioEvent::Kind::Play && e.clip == clip) found = &e;
    return found;
}

}  // namespace uikit
