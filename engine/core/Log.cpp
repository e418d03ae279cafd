// Logging set-up and the once-only warnings.
#include "engine/core/Log.h"

#include <spdlog/sinks/basic_file_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>

#include <filesystem>
#include <mutex>
#include <unordered_set>

namespace engine::Log {
namespace {
std::mutex gOnceMutex;
std::unordered_set<std::string> gOnce;
}  // namespace

void Init(const std::string& dataDir, bool quiet) {
    std::vector<spdlog::sink_ptr> sinks;
    auto err = std::make_shared<spdlog::sinks::stderr_color_sink_mt>();
    err->set_level(quiet ? spdlog::level::warn : spdlog::level::info);
    sinks.push_back(err);
    if (!dataDir.empty()) {
        std::error_code ec;
        std::filesystem::create_directories(dataDir, ec);
        try {
            auto file = std::make_shared<spdlog::sinks::basic_file_sink_mt>(dataDir + "/log.txt", false);
            file->set_level(spdlog::level::debug);
            sinks.push_back(file);
        } catch (const spdlog::spdlog_ex& e) {
            fprintf(stderr, "log: cannot open %s/log.txt: %s\n", dataDir.c_str(), e.what());
        }
    }
    auto logger = std::make_shared<spdlog::logger>("ragdoll", sinks.begin(), sinks.end());
    logger->set_level(spdlog::level::debug);
    logger->set_pattern("[%H:%M:%S.%e] [%^%l%$] %v");
    logger->flush_on(spdlog::level::info);
    spdlog::set_default_logger(logger);
}

void WarnOnce(const std::string& key, const std::string& message) {
    {
        std::lock_guard lock(gOnceMutex);
        if (!gOnce.insert(key).second) return;
    }
    spdlog::warn("{}", message);
}

void ResetOnce() {
    std::lock_guard lock(gOnceMutex);
    gOnce.clear();
}

}  // namespace engine::Log
