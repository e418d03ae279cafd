// The gift popup (shows a reward and grants it on OK; the trial kind grants nothing) and the free-exchange popup
// (take the reward, or watch a video and take it twice). Each popup keeps its own caller's callback and
// destroys itself once closed.
#pragma once
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "game/shell/core/GameTypes.h"
#include "game/shell/uikit/AnimatorPopUpScript.h"
#include "game/shell/uikit/UIButton.h"
#include "game/shell/uikit/VideoReadyButton.h"

namespace game {

class UIGift : public engine::Behaviour {
public:
    static constexpr const char* pathPrefix = "Gift/";

    engine::Ref<AnimatorPopUpScript> animPop;
    /// Where the reward widget is made.
    engine::Ref<engine::Transform> pos;
    engine::Ref<UIButton> btnOK;
    /// This popup's caller's callback; runs once, with true, when OK is pressed.
    std::function<void(bool)> cbDone;
    std::string _ob;
    TypeReward currentType = TypeReward::None;
    /// The trial kind: closing grants nothing.
    bool bTry = false;

    /// Fills and opens the popup; OK stays blocked until the opening has ended.
    void LoadReward(const std::string& ob, TypeReward t, std::function<void(bool)> a);
    /// OK: the grant (unless a trial), the callback, then the closing.
    void ClickOK();
    void OnDisable() override;

private:
    bool shown_ = false;
    bool closed_ = false;
};

class UIFreeExchange : public engine::Behaviour {
public:
    static constexpr const char* pathPrefix = "UIFreeExchange/";
    /// Placement of the doubling video: this + the type name ("freeexhange_Gold").
    static constexpr const char* kPlacement = "freeexhange_";

    /// Watch the video and take twice.
    engine::Ref<UIButton> btnYes;
    /// Take the single reward.
    engine::Ref<UIButton> btnNo;
    engine::Ref<AnimatorPopUpScript> animPop;
    engine::Ref<engine::Transform> pos;
    std::string _ob;
    TypeReward _t = TypeReward::None;
    /// This popup's caller's callback; runs once, with true, when the reward is taken.
    std::function<void(bool)> cbDone;
    /// Releases the video button again after a video that was not watched.
    engine::Ref<VideoReadyButton> videoReady;

    /// Fills and opens the popup with the single and the doubled reward.
    void Show(const RollConfig& roll);
    void ClickNo();
    void ClickYes();
    /// The doubling video's result.
    void CallbackVideo(bool watched);
    /// The reward taken: the caller's callback (true), then the grant, doubled when `b`.
    void FreeExchangeDone(bool b);
    void OnDisable() override;

    /// Twice an amount text in decimal; the text itself when it is no amount (the grant then refuses it).
    static std::string Doubled(const std::string& text);

private:
    bool shown_ = false;
    bool taken_ = false;
};

}  // namespace game
