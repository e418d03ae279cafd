// Local stand-in for the social network's analytics: named app events with a value to sum and optional
// parameters, kept in "<data dir>/events.jsonl" once the service has been started. Events that arrive before
// the start are dropped; their number is written in one log line (at the start, or at the end of a run that
// never started the service).
#pragma once
#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/Component.h"

namespace engine {

class Analytics : public Behaviour {
public:
    /// The one stand-in, on an object kept across scene changes; created on first use (null without a World).
    static Analytics* Instance();

    /// Starts the service: from now on events are kept.
    void Init();
    bool IsInitialized() const { return initialized_; }
    /// Keeps the event once started; before that it is dropped and counted. True when it was written.
    bool LogAppEvent(const std::string& name, double valueToSum, const nlohmann::json& parameters = nlohmann::json::object());
    /// Events dropped so far because the service had not started.
    int Dropped() const { return dropped_; }

    void Awake() override;
    void OnDestroy() override;

private:
    bool initialized_ = false;
    int dropped_ = 0;
    static inline Ref<Analytics> instance_;
};

}  // namespace engine
