// Shared fixture of the session tests: a headless game with its own profile folder, and the session
// client, account model and server switches made fresh for each case.
#pragma once
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "game/services/session/AccountManager.h"
#include "game/services/session/LogManager.h"
#include "game/services/session/NetManager.h"
#include "support/GameHarness.h"

namespace sessiontest {

inline void FreshSession() {
    QVNet::NetManager::Destroy();
    QVNet::AccountManager::Reset();
    QVNet::LogConfig::Reset();
}

/// The queue file's entries (null when there is no file).
inline nlohmann::json QueueFile() {
    std::ifstream in(QVNet::NetManager::QueueFilePath());
    if (!in) return nullptr;
    std::stringstream text;
    text << in.rdbuf();
    return nlohmann::json::parse(text.str(), nullptr, false);
}

inline std::vector<std::string> QueuedEvents() {
    std::vector<std::string> out;
    auto doc = QueueFile();
    if (doc.is_array())
        for (const auto& e : doc) out.push_back(e.value("event", ""));
    return out;
}

class SessionTest : public ::testing::Test {
protected:
    explicit SessionTest(engine::WorldConfig cfg = {}) : h(std::move(cfg)) { FreshSession(); }
    ~SessionTest() override { FreshSession(); }
    testkit::GameHarness h;
};

}  // namespace sessiontest
