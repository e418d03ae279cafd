// Shared kit of the cross-promotion tests: a headless game whose settings point the module at a loopback server
// started by the test, short real clips made with the ffmpeg tool, and helpers to run frames until something holds.
#pragma once
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <thread>

#include "engine/store/Settings.h"
#include "game/services/promo/CacheController.h"
#include "game/services/promo/CrossGameItem.h"
#include "support/Harness.h"
#include "tests/engine/net/LoopbackHttpServer.h"

namespace promotest {

using namespace game::PelmarSDK::CrossPromotion;
using testkit::LoopbackHttpServer;

inline bool HaveFfmpeg() { return std::system("command -v ffmpeg >/dev/null 2>&1") == 0; }

/// The bytes of a one-second clip of one colour, `w` x `h` pixels (empty when ffmpeg fails).
inline std::string MakeClip(const std::string& folder, const std::string& colour, int w, int h) {
    const std::string file = folder + "/" + colour + std::to_string(w) + ".mp4";
    const std::string cmd = "ffmpeg -loglevel error -y -f lavfi -i color=c=" + colour + ":s=" + std::to_string(w) + "x" +
                            std::to_string(h) + ":r=10:d=1 -c:v libx264 -pix_fmt yuv420p '" + file + "'";
    if (std::system(cmd.c_str()) != 0) return "";
    std::ifstream in(file, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

/// A loopback server with a settable answer per path; unknown paths answer 404.
class PromoServer {
public:
    PromoServer()
        : server_([this](const std::string& target) {
              std::lock_guard lock(mutex_);
              auto it = answers_.find(target);
              if (it == answers_.end()) return LoopbackHttpServer::Answer{LoopbackHttpServer::Reply(404, "")};
              return it->second;
          }) {}
    void Set(const std::string& target, int status, const std::string& body, double delaySeconds = 0) {
        std::lock_guard lock(mutex_);
        answers_[target] = {LoopbackHttpServer::Reply(status, body), delaySeconds};
    }
    std::string Base() const { return server_.Url("/"); }
    std::string Url(const std::string& target) const { return server_.Url(target); }
    int Count(const std::string& target) {
        int n = 0;
        for (auto& t : server_.Targets()) n += t == target;
        return n;
    }
    size_t Requests() { return server_.Targets().size(); }

private:
    std::mutex mutex_;
    std::map<std::string, LoopbackHttpServer::Answer> answers_;
    LoopbackHttpServer server_;
};

inline const std::string kAppId = "com.ragdollarena.game";
inline const std::string kListPath = "/promo-config/" + kAppId + ".cnf";

/// One list entry in the server's format.
inline nlohmann::json Game(const std::string& name, const std::string& package, const std::string& fixedUrl,
                           const std::string& floatUrl, const std::string& version = "1", int shows = 3, int capping = 60) {
    return {{"Name", name},       {"PackageName", package},   {"VideoFixedUrl", fixedUrl}, {"VideoFloatUrl", floatUrl},
            {"Version", version}, {"MaxNumberToShow", shows}, {"Capping", capping}};
}
inline std::string List(const nlohmann::json& games) { return nlohmann::json{{"Videos", games}}.dump(); }

/// A headless game whose profile settings name the promotion server (and installed packages).
class PromoWorld {
public:
    explicit PromoWorld(const std::string& base = "", nlohmann::json installed = nlohmann::json::array(),
                        const std::string& profile = "")
        : h_(Config(profile)) {
        std::ofstream(DataDir() + "/settings.json")
            << nlohmann::json{{"promo", {{"baseUrl", base}}}, {"device", {{"installedPackages", installed}}}}.dump();
        engine::Settings::Reload();
    }
    std::string DataDir() { return h_.world().Config().dataDir; }
    testkit::Harness& h() { return h_; }
    std::string CacheFolder() { return DataDir() + "/cache/QuorvelAds/"; }

    /// Runs frames (1/60 s each, with a short real pause so the workers answer) until `done` or `seconds` of wall time.
    bool RunUntil(const std::function<bool()>& done, double seconds = 10) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            h_.Step();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
    }

private:
    static engine::WorldConfig Config(const std::string& profile) {
        engine::WorldConfig c;
        c.dataDir = profile;
        return c;
    }
    testkit::Harness h_;
};

}  // namespace promotest
