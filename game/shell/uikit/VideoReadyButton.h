// The rewarded-video button every reward screen shares: it starts blocked, polls once a frame whether a
// rewarded video can be shown, and releases its button the first time one can. A video that was not watched
// to the end arms it again. The ads service itself lies above the shell: `RewardedVideo` is how the screens
// below it reach it (the composition root connects it to the ads facade).
#pragma once
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "game/shell/uikit/UIButton.h"

namespace game {

/// The ads service as seen from below it.
struct RewardedVideo {
    /// A rewarded video can be shown now (set by the composition root; unset: never).
    static inline std::function<bool()> CheckVideoReward;
    /// Shows a rewarded video for a placement; the callback hears true only when it was watched to the end (set by
    /// the composition root, which adds the level being played to the request).
    static inline std::function<void(std::function<void(bool)>, const std::string& placement)> ShowVideoReward;

    /// True when a video can be asked for now.
    static bool Ready();
    /// Asks for a video; without an ads service the callback hears false at once (and a line is logged).
    static void Show(std::function<void(bool)> callback, const std::string& placement);
};

class VideoReadyButton : public engine::Behaviour {
public:
    /// The button released once a video is ready (the one on the same object when unset).
    engine::Ref<UIButton> button;

    /// Blocks the button and starts polling; the first frame a video is ready the button is released and the
    /// polling ends.
    void Arm();
    /// Stops polling; the button stays as it is.
    void Disarm() { waiting_ = false; }
    /// Polling is under way.
    bool Waiting() const { return waiting_; }

    /// The poll, once a frame while armed (also while the game is paused).
    void Update() override;

private:
    UIButton* Button();
    bool waiting_ = false;
};

}  // namespace game
