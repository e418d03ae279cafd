// The item button's press, video request and cool-down.
#include "game/combat/items/ButtonItem.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "game/shell/core/BadLogic.h"
#include "game/shell/uikit/VideoReadyButton.h"

namespace game {

void ButtonItem::Setup(Call callback, int index, int count, float cooldown) {
    step = 0.5f;
    duration = cooldown;
    call = std::move(callback);
    idCall = index;
    lockButton = false;
    Refresh(count);
}

void ButtonItem::Refresh(int count) {
    if (auto* t = textCount.get()) t->text = std::to_string(count);
    bLock = count <= 0;
    if (auto* c = rectCount.get()) c->SetActive(!bLock);
    if (auto* v = rectVideo.get()) v->SetActive(bLock);
}

void ButtonItem::DownClick() {
    if (lockButton || bTiming) return;
    if (bLock) {
        ShowVideoAds();
        return;
    }
    if (call && call(idCall, false)) StartCooldown();
}

void ButtonItem::ShowVideoAds() {
    if (lockButton) return;  // a request is under way
    lockButton = true;
    if (!RewardedVideo::Ready()) {
        lockButton = false;
        return;
    }
    BadLogic::PAUSE();
    uint64_t request = ++videoRequest_;
    engine::Ref<ButtonItem> self(this);
    // The answer may come late (a long video): it is heard whenever it comes; the ads service itself gives up on
    // a video that never opens, and a request it does not take answers "not watched" at once.
    RewardedVideo::Show(
        [self, request](bool watched) {
            auto* b = self.get();
            if (!b) return;
            if (request != b->videoRequest_ || !b->lockButton) {
                spdlog::warn("ButtonItem: a second answer for one video request; ignored");
                return;
            }
            b->CallbackVideo(watched);
        },
        textVideo);
}

void ButtonItem::CallbackVideo(bool watched) {
    ++videoRequest_;  // answered: a second answer for this request does nothing
    if (watched && call && call(idCall, true)) StartCooldown();
    lockButton = false;
    BadLogic::UNPAUSE();
}

void ButtonItem::StartCooldown() {
    bTiming = true;
    if (auto* l = rectLock.get()) l->SetActive(true);
    if (auto* cd = imgCD.get()) cd->fillAmount = 1;
    timer = 0;
    time = duration;
}

void ButtonItem::Update() {
    ButtonMrk::Update();
    if (!bTiming) return;
    timer += engine::Time::deltaTime;
    if (timer < step) return;
    timer = 0;
    time -= step;
    float fill = duration > 0 ? std::clamp(time / duration, 0.f, 1.f) : 0.f;
    if (auto* cd = imgCD.get()) cd->fillAmount = fill;
    if (fill <= 0) {
        bTiming = false;
        if (auto* l = rectLock.get()) l->SetActive(false);
    }
}

}  // namespace game
