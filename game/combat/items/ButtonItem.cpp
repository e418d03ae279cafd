// The item button's press, video request and cool-down.
#include "game/combat/items/ButtonItem.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "game/combat/items/ItemServices.h"
#include "game/shell/core/BadLogic.h"
#include "game/shell/core/TaskUtil.h"
#include "game/fighters/hits/Defeat.h"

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
    if (lockButton || bTiming || FightEnded()) return;  // nothing is used once the fight has ended
    if (bLock) {
        ShowVideoAds();
        return;
    }
    if (call && call(idCall, false)) StartCooldown();
}

void ButtonItem::ShowVideoAds() {
    if (lockButton) return;  // a request is under way
    lockButton = true;
    if (!ItemServices::VideoReady()) {
        lockButton = false;
        return;
    }
    BadLogic::PAUSE();
    uint64_t request = ++videoRequest_;
    engine::Ref<ButtonItem> self(this);
    // Real time: the game is paused while the video runs.
    TaskUtil::Schedule(
        this,
        [self, request] {
            if (auto* b = self.get()) b->VideoTimedOut(request);
        },
        videoTimeout);
    bool underWay = ItemServices::ShowVideoReward(
        [self, request](bool watched) {
            auto* b = self.get();
            if (!b) return;
            if (request != b->videoRequest_ || !b->lockButton) {
                spdlog::warn("ButtonItem: a video answer came after its request was given up; ignored");
                return;
            }
            b->CallbackVideo(watched);
        },
        textVideo, ItemServices::Level());
    // A refused request that has not answered will not: the fight goes on at once.
    if (!underWay && request == videoRequest_ && lockButton) CallbackVideo(false);
}

void ButtonItem::CallbackVideo(bool watched) {
    ++videoRequest_;  // answered: a timeout or a second answer for this request does nothing
    if (watched && call && call(idCall, true)) StartCooldown();
    lockButton = false;
    BadLogic::UNPAUSE();
}

void ButtonItem::VideoTimedOut(uint64_t request) {
    if (request != videoRequest_ || !lockButton) return;
    spdlog::warn("ButtonItem: the video \"{}\" did not answer within {} s; the fight goes on", textVideo, videoTimeout);
    ++videoRequest_;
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
