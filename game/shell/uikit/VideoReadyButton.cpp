// The shared rewarded-video button and the screens' way to the ads service.
#include "game/shell/uikit/VideoReadyButton.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace game {

// Both hooks are tested before the first is called, because calling an empty std::function throws
// std::bad_function_call.
bool RewardedVideo::Ready() { return CheckVideoReward && ShowVideoReward && CheckVideoReward(); }

void RewardedVideo::Show(std::function<void(bool)> callback, const std::string& placement) {
    if (!ShowVideoReward) {
        // Answering false here lets the caller treat a build without ads like a video that was not
        // finished; an empty callback is skipped.
        spdlog::warn("no rewarded videos in this build: \"{}\" is not shown", placement);
        if (callback) callback(false);
        return;
    }
    ShowVideoReward(std::move(callback), placement);
}

UIButton* VideoReadyButton::Button() {
    // Looked up on first use and kept in the public field, so a button assigned beforehand wins
    // over the one on this object.
    if (!button) button = GetComponent<UIButton>();
    return button.get();
}

void VideoReadyButton::Arm() {
    if (auto* b = Button()) b->Block(true);
    waiting_ = true;
}

void VideoReadyButton::Update() {
    if (!waiting_) return;
    if (!RewardedVideo::CheckVideoReward || !RewardedVideo::ShowVideoReward) {
        engine::Log::WarnOnce("videobutton:ads", "no rewarded videos in this build: video buttons stay blocked");
        return;
    }
    if (!RewardedVideo::CheckVideoReward()) return;
    // The flag falls even when no button is found, so the poll ends either way.
    waiting_ = false;
    if (auto* b = Button()) b->Block(false);
}

}  // namespace game
