// Test harness: a headless engine with a fake clock and a throw-away profile folder.
#pragma once
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"

namespace testkit {

/// A scene registered for one test only. The scene registry is the process's: a builder left behind (one that
/// captures the test's locals above all) would run in the tests after it when the binary runs whole.
class ScopedScene {
public:
    ScopedScene(const std::string& name, int buildIndex, engine::SceneManager::Builder builder) : name_(name) {
        engine::SceneManager::Register(name, buildIndex, std::move(builder));
    }
    ~ScopedScene() { engine::SceneManager::Register(name_, -1, nullptr); }  // no builder: unregistered
    ScopedScene(const ScopedScene&) = delete;
    ScopedScene& operator=(const ScopedScene&) = delete;

private:
    std::string name_;
};

/// A temporary folder removed when the object goes away.
class TempDir {
public:
    TempDir() {
        std::string tmpl = (std::filesystem::temp_directory_path() / "ra-test-XXXXXX").string();
        char* p = mkdtemp(tmpl.data());
        path = p ? p : tmpl;
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    std::string path;
};

class Harness {
public:
    static constexpr double kFrame = 1.0 / 60.0;

    explicit Harness(engine::WorldConfig cfg = {}) {
        engine::Log::ResetOnce();
        if (cfg.dataDir.empty()) cfg.dataDir = dir_.path;
        world_ = std::make_unique<engine::World>(cfg);
    }
    ~Harness() { world_.reset(); }

    engine::World& world() { return *world_; }
    const std::string& dataDir() const { return dir_.path; }

    /// Runs `n` frames of 1/60 s of real time each.
    void Step(int n = 1) {
        for (int i = 0; i < n; ++i) world_->Frame(kFrame);
    }
    /// Runs frames of 1/60 s until `seconds` of real time have passed (rounded to whole frames).
    void AdvanceSeconds(double seconds) { Step(int(seconds * 60.0 + 0.5)); }
    /// Ends the engine now (OnDisable/OnDestroy of everything), for tests of shutdown.
    void Shutdown() { world_.reset(); }

private:
    TempDir dir_;
    std::unique_ptr<engine::World> world_;
};

}  // namespace testkit
