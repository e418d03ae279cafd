// The video reward ladder's saved progress, as far as the day rollover starts it over.
#pragma once

namespace game {

struct VideoRewardData {
    /// Saved count of the ladder's watched videos.
    static constexpr const char* kCountVideo = "VideoRewardData_CountVideo";
    /// The ladder starts over: the count is written as 0 and saved.
    static void ResetVideo();
};

}  // namespace game
