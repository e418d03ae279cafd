/*
 * Creates blank protocol messages, supplies the local time stamp that client messages start with,
 * and copies JSON for the log with secrets masked. A caller holding an event name and a JSON
 * object gets the matching client message from Make and then fills it through DecodeFrom. AllKinds
 * gives one blank instance per server kind, whose GetEvent tells which event it answers to. Both
 * lists are kept by hand.
 */
#include "protocol/Messages.h"

#include <chrono>
#include <ctime>


namespace QVNet {

int64_t LocalNowMillis() {
    using namespace std::chrono;
    const auto now = system_clock::now();
    const std::time_t t = system_clock::to_time_t(now);
    // localtime_r fills this local struct, so no static buffer is shared between threads as with
    // localtime.
    std::tm local{};
    localtime_r(&t, &local);
    const int64_t utcMs = duration_cast<milliseconds>(now.time_since_epoch()).count();
    // tm_gmtoff is the offset east of UTC in seconds, daylight saving included: at UTC+7 it is
    // 25200, so 25200000 ms are added.
    return utcMs + int64_t(local.tm_gmtoff) * 1000;
}

std::unique_ptr<CSMessage> CSMessage::Make(const std::string& event) {
    // Built on the first call and reused. A new client kind needs a row here, or Make returns null
    // for its event.
    static const std::map<std::string, std::function<std::unique_ptr<CSMessage>()>> kinds = {
        {CoreEvents::CS_INIT_SESSION, [] { return std::make_unique<CSInitSession>(); }},
        {CoreEvents::CS_UPDATE_ACCOUNT, [] { return std::make_unique<CSUpdateAccount>(); }},
        {CoreEvents::CS_LEVEL_LOG, [] { return std::make_unique<CSLevelLog>(); }},
        {CoreEvents::CS_RESOURCE_LOG, [] { return std::make_unique<CSResourceLog>(); }},
        {CoreEvents::CS_AD_LOG, [] { return std::make_unique<CSAdLog>(); }},
        {CoreEvents::CS_UPDATE_AD_LOG, [] { return std::make_unique<CSUpdateAdLog>(); }},
        {CoreEvents::CS_LOAD_GAME_LOG, [] { return std::make_unique<CSLoadGameLog>(); }},
        {CoreEvents::CS_FORCE_CLOSE, [] { return std::make_unique<CSForceClose>(); }},
        {CoreEvents::CS_FORCE_UPDATE_VERSION, [] { return std::make_unique<CSForceUpdateVersion>(); }},
    };
    auto it = kinds.find(event);
    return it == kinds.end() ? nullptr : it->second();
}

std::vector<std::unique_ptr<SCMessage>> SCMessage::AllKinds() {
    std::vector<std::unique_ptr<SCMessage>> all;
    all.push_back(std::make_unique<SCInitSession>());
    all.push_back(std::make_unique<SCUpdateAccountRsp>());
    all.push_back(std::make_unique<SCClientConfig>());
    all.push_back(std::make_unique<SCAdLog>());
    all.push_back(std::make_unique<SCUpdateAdLog>());
    all.push_back(std::make_unique<SCLoadGameLog>());
    all.push_back(std::make_unique<SCForceClose>());
    all.push_back(std::make_unique<SCForceUpdateVersion>());
    return all;
}

nlohmann::json MaskSecrets(const nlohmann::json& message) {
    if (message.is_array()) {
        nlohmann::json out = nlohmann::json::array();
        for (const auto& e : message) out.push_back(MaskSecrets(e));
        return out;
    }
    if (!message.is_object()) return message;
    nlohmann::json out = nlohmann::json::object();
    for (auto it = message.begin(); it != message.end(); ++it) {
        // Keys are compared exactly and at each depth. The value is replaced whatever its type, so
        // a numeric code of 0 also becomes "***", while null stays null and shows in the log that
        // nothing was set.
        if ((it.key() == "token" || it.key() == "code") && !it.value().is_null())
            out[it.key()] = "***";
        else
            out[it.key()] = MaskSecrets(it.value());
    }
    return out;
}

}  // namespace QVNet
