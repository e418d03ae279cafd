// Local stand-in for the install-attribution service: started with a developer key and an app id, it keeps
// the rich events it is given in "<data dir>/events.jsonl" (service "attribution"). Events sent before the
// start are dropped and counted in one log line. The developer key is kept, never logged.
#pragma once
#include <map>
#include <string>

#include "engine/core/Component.h"

namespace engine {

class Attribution : public Behaviour {
public:
    /// The one stand-in, on an object kept across scene changes; created on first use (null without a World).
    static Attribution* Instance();

    void SetDeveloperKey(const std::string& key) { developerKey_ = key; }
    void SetAppId(const std::string& appId) { appId_ = appId; }
    /// Starts the service; `callbackObject` names the object that would receive its answers. An empty key is
    /// logged and leaves the service stopped.
    void Init(const std::string& developerKey, const std::string& callbackObject);
    bool IsInitialized() const { return initialized_; }
    const std::string& AppId() const { return appId_; }
    /// Keeps a rich event with its text parameters once started; before that it is dropped and counted.
    bool SendRichEvent(const std::string& name, const std::map<std::string, std::string>& parameters);
    int Dropped() const { return dropped_; }

    void Awake() override;
    void OnDestroy() override;

private:
    std::string developerKey_, appId_;
    bool initialized_ = false;
    int dropped_ = 0;
    static inline Ref<Attribution> instance_;
};

}  // namespace engine
