// One button of the fight's item bar: shows the item's count (or a video badge when it is used up), uses the
// item on press, then cools down in 0.5 s steps of game time; an empty item asks for a rewarded video.
#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/shell/uikit/ButtonMrk.h"

namespace game {

class ButtonItem : public ButtonMrk {
public:
    /// Uses the item of a button index (the second argument: paid for by a watched video); answers whether it was
    /// used (false: refused, nothing spent).
    using Call = std::function<bool(int, bool)>;

    engine::Ref<engine::Image> imgCD;
    engine::Ref<engine::GameObject> rectLock;
    engine::Ref<engine::Text> textCount;
    engine::Ref<engine::GameObject> rectCount, rectVideo;
    Call call;
    int idCall = 0;
    /// Game seconds since the last cool-down step.
    float timer = 0;
    /// Cool-down length, game seconds.
    float duration = 0;
    /// Cool-down left, game seconds.
    float time = 0;
    float step = 0.5f;
    bool bTiming = false;
    /// The count is 0.
    bool bLock = false;
    /// A video request is running.
    bool lockButton = false;
    /// The video placement.
    std::string textVideo;

    void Setup(Call callback, int index, int count, float cooldown);
    /// Shows `count`: the count badge when above 0, the video badge at 0.
    void Refresh(int count);
    void ReUpdate(int count) { Refresh(count); }
    void SetTextVd(const std::string& placement) { textVideo = placement; }

    /// An empty item offered for a rewarded video: when one is ready, pauses the game and asks for it under
    /// `textVideo` (the ads service adds the level being played); with none ready it only frees the button. The
    /// button waits for the answer however late it comes.
    void ShowVideoAds();
    void DownClick() override;
    void UpClick() override {}
    void Click() override {}
    /// The video's answer: watched, the item is used (its saved count stays 0); in every case the button is
    /// released and the game unpaused.
    void CallbackVideo(bool watched);
    /// The cool-down, once per frame.
    void Update() override;

private:
    void StartCooldown();
    uint64_t videoRequest_ = 0;
};

}  // namespace game
