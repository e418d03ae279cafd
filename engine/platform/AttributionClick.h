// The install-attribution stand-in's cross-promotion click: the click is recorded in the profile's events file and
// the promoted app's store page is opened.
#pragma once
#include <map>
#include <string>

namespace engine {

class AttributionClick {
public:
    /// Appends {"source":"attribution","event":"cross_promotion_click","appId","campaign","parameters","time"} as one
    /// line to "<data dir>/events.jsonl" and opens "market://details?id=" + appId without a shell. False (logged) for
    /// an empty app id.
    static bool RecordCrossPromotion(const std::string& appId, const std::string& campaign,
                                     const std::map<std::string, std::string>& parameters);
};

}  // namespace engine
