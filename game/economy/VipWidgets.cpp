// The VIP widgets.
#include "game/economy/VipWidgets.h"

#include <algorithm>

#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "game/economy/CoinManager.h"
#include "game/economy/VipContainer.h"
#include "game/economy/VipMemberData.h"
#include "game/shell/audio/AudioUIManager.h"
#include "game/shell/core/TaskUtil.h"
#include "game/shell/saved/GameData.h"
#include "game/shell/scenes/Manager.h"

namespace game {

namespace {
// A missing image is skipped, so callers can pass unset references. The native size is taken after
// the sprite is set, so that it belongs to the new badge.
void ShowTier(engine::Image* img, int tier) {
    if (!img) return;
    img->SetSprite(VipMemberData::SpritePath(tier));
    img->SetNativeSize();
}

// Connects the OK button of either popup to its Hide. The callback holds a checked reference, so a
// press after the popup is gone does nothing.
template <class T>
void BindOK(T* owner, UIButton* button) {
    if (!button) return;
    engine::Ref<T> self(owner);
    button->Register([self] {
        if (auto* p = self.get()) p->Hide();
    });
}
}  // namespace

void UIUserVip::UpdatePreview() {
    int tier = VipMemberData::Tier();
    ShowTier(imgPreview.get(), tier);
    if (auto* t = textTier.get()) t->text = "VIP " + std::to_string(tier);
}

void VipAvatar::Start() { ShowTier(img.get(), VipMemberData::Tier()); }

void UserVipManager::Start() {
    // The first refresh does not depend on the keeper, so the badge and the daily gift work even
    // when there is none to register with.
    UpdateNow();
    engine::Ref<UserVipManager> self(this);
    if (auto* k = VipContainer::Instance())
        k->RegisterMenu([self] {
            if (auto* p = self.get()) p->UpdateNow();
        });
    else
        spdlog::warn("VIP badge without a tier keeper: tier changes do not reach it");
}

void UserVipManager::UpdateNow() {
    VipRewarded = VipMemberData::VipRewarded();
    // Tiers without a daily gift (0 and 1) skip the wait: nothing would come of it, and the menu stays usable.
    const bool giftToCome = VipMemberData::GemBounusDay[size_t(VipMemberData::Tier())] > 0;
    // The check for a running routine keeps a tier change within the quarter second from
    // scheduling a second gift.
    if (!VipRewarded && giftToCome && !pending_.IsRunning()) {
        Manager::ShowWaiting();
        // Records that this object owes a hide of the overlay. CreateReward takes over that duty;
        // if it never runs, OnDestroy does it.
        waiting_ = true;
        engine::Ref<UserVipManager> self(this);
        pending_ = TaskUtil::Schedule(
            this,
            [self] {
                if (auto* p = self.get()) p->CreateReward();
            },
            kGiftDelay);
    }
    // The badge is refreshed whether or not a gift was scheduled.
    if (auto* badge = uIUserVip.get()) badge->UpdatePreview();
}

void UserVipManager::CreateReward() {
    // Cleared first because from here on each path either hides the overlay itself or leaves that
    // to the popup, and OnDestroy must not hide it a second time.
    waiting_ = false;
    // The tier and the day's flag are read again, since either may have changed during the delay:
    // a rise from tier 2 to tier 3 in that time makes the gift 20 gems, not 10.
    const int tier = VipMemberData::Tier();
    const int gems = VipMemberData::GemBounusDay[size_t(tier)];
    if (gems <= 0 || VipMemberData::VipRewarded()) {
        Manager::HideWaiting();
        return;
    }
    // Paid where the day is marked, so that leaving the menu before the popup has opened loses nothing.
    VipMemberData::SetVipRewarded(true);
    VipRewarded = true;
    if (auto* wallet = CoinManager::Instance()) wallet->PurchaseGem(gems, false);
    auto* go = engine::Instantiate(kRewardTemplate, rectHUD.get());
    auto* popup = go ? go->GetComponent<UIVipReward>() : nullptr;
    // Without a popup nothing else would remove the overlay, so it is hidden here and the menu can
    // be used again. The payment above stands.
    if (!popup) {
        Manager::HideWaiting();
        return;
    }
    popup->SetUp(gems);
}

void UserVipManager::OnDestroy() {
    if (waiting_) Manager::HideWaiting();
}

void UserVipManager::ShowMemberShip() { VipContainer::ShowScene(); }

void UIVipReward::SetUp(int value) {
    _value = value;
    // Marks the popup as used, so that OnDisable destroys it only after it has been set up, not
    // when a fresh copy is switched off first.
    shown_ = true;
    if (auto* t = textVip.get()) t->text = "VIP " + std::to_string(VipMemberData::Tier());
    if (auto* t = textValue.get()) t->text = "+" + std::to_string(value);
    BindOK(this, btnOK.get());
    // The overlay stays until the animator calls back, so the menu is covered while the popup
    // opens. With no animator it goes at once.
    if (auto* anim = animPop.get())
        anim->show([] { Manager::HideWaiting(); });
    else
        Manager::HideWaiting();
    if (auto* ui = AudioUIManager::Instance()) ui->Play("UI_Popup_Open");
}

void UIVipReward::Hide() {
    // With an animator, the object is destroyed by OnDisable once it is switched off. Without one
    // nothing would switch it off, so it is destroyed here.
    if (auto* anim = animPop.get())
        anim->hide();
    else
        engine::Destroy(gameObject());
}

void UIVipReward::OnDisable() {
    if (shown_) engine::Destroy(gameObject());
}

void UIVipUnlock::Show() {
    // Set before anything is shown, so that the later switch-off is recognised by OnDisable as a
    // real close.
    shown_ = true;
    int tier = VipMemberData::Tier();
    ShowTier(imgVip.get(), tier);
    if (auto* t = textVip.get()) t->text = "You are now VIP " + std::to_string(tier) + "!";
    BindOK(this, btnOK.get());
    if (auto* anim = animPop.get())
        anim->show();
    else
        gameObject()->SetActive(true);
    if (auto* ui = AudioUIManager::Instance()) ui->Play("UI_Popup_Open");
}

void UIVipUnlock::Hide() {
    if (auto* anim = animPop.get())
        anim->hide();
    else
        engine::Destroy(gameObject());
}

void UIVipUnlock::OnDisable() {
    if (shown_) engine::Destroy(gameObject());
}

void MemberInApp::Awake() { Check(); }

// The keeper's refresh and the button both reach this widget through a checked reference, so they
// do nothing once it is destroyed.
void MemberInApp::Start() {
    engine::Ref<MemberInApp> self(this);
    if (auto* k = VipContainer::Instance())
        k->RegisterIAP([self] {
            if (auto* p = self.get()) p->UpdateNow();
        });
    if (auto* b = btnMember.get())
        b->Register([self] {
            if (auto* p = self.get()) p->ShowMember();
        });
}

void MemberInApp::Check() {
    vipRank = VipMemberData::Tier();
    const bool top = vipRank >= VipMemberData::kTopTier;
    ShowTier(imgStart.get(), vipRank);
    // At the top tier there is no next badge, so both ends show the same one: tier 2 shows badges
    // 2 and 3, tier 5 shows 5 twice.
    ShowTier(imgEnd.get(), top ? vipRank : vipRank + 1);
    if (auto* info = rectInfo.get()) info->SetActive(!top);
    auto* k = VipContainer::Instance();
    // The badges and the info panel come from the saved tier and are already set. Only the figures
    // below need the keeper's last check.
    if (!k) {
        engine::Log::WarnOnce("vip:progress", "VIP progress without a tier keeper: it shows no progress");
        return;
    }
    if (auto* fill = imgFill.get()) fill->fillAmount = std::clamp(k->ratio, 0.f, 1.f);
    if (auto* t = textProcess.get()) t->text = k->GetProcess();
    if (auto* t = textBuy.get()) t->text = k->Need();
    if (auto* t = textVip.get()) t->text = k->VipNext();
}

void MemberInApp::ShowMember() { VipContainer::ShowScene(); }

void VipMember::Start() {
    // An id outside 1..5 keeps the text already in the label, while the price below uses the
    // clamped id: id 3 shows BUY 7000.
    if (id >= 1 && id <= VipMemberData::kTopTier)
        if (auto* t = textSub.get()) t->text = VipMemberData::CardText(id);
    int range = VipMemberData::VipRange[size_t(VipMemberData::Clamp(id))];
    if (auto* t = textBuy.get()) t->text = "BUY " + std::to_string(range);
}

void DailyVip::Start() {
    int tier = VipMemberData::Tier();
    // The top tier has no entry after it, so the hint is hidden before tier + 1 could index past
    // the tables. At tier 1 the hint shows badge 2 and factor 2.
    if (tier >= VipMemberData::kTopTier) {
        if (auto* r = rectVip.get()) r->SetActive(false);
        return;
    }
    ShowTier(imgVip.get(), tier + 1);
    if (auto* t = textSub.get())
        t->text =
            "to increase reward's value " + engine::Format::General(VipMemberData::rateDailyLogin[size_t(tier + 1)]) + " times";
}

}  // namespace game
