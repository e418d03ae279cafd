// The gift and free-exchange popups.
#include "game/economy/RewardPopups.h"

#include <limits>

#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/economy/GiftManager.h"
#include "game/economy/RewardWidgets.h"
#include "game/shell/audio/AudioUIManager.h"

namespace game {

namespace {
/// Runs a popup's caller callback once.
void RunOnce(std::function<void(bool)>& cb) {
    // The callback is moved to a local and the member cleared before the call, so a callback that
    // comes back into the popup, or destroys it, cannot run twice or lose the function being
    // executed.
    auto run = std::move(cb);
    cb = nullptr;
    if (run) run(true);
}

/// The widget kind of a reward type in the popups ("Gold", "Hero" ...); empty for types without one.
std::string WidgetName(TypeReward t) {
    switch (t) {
        case TypeReward::Gold:
        case TypeReward::Gem:
        case TypeReward::Exp:
        case TypeReward::Health:
        case TypeReward::Shield:
        case TypeReward::Attack:
        case TypeReward::Hero:
            return Name(t);
        default:
            return {};
    }
}
}  // namespace

void UIGift::LoadReward(const std::string& ob, TypeReward t, std::function<void(bool)> a) {
    cbDone = std::move(a);
    _ob = ob;
    currentType = t;
    // From here on OnDisable destroys the popup; a disable before it was filled leaves the object
    // alone.
    shown_ = true;
    engine::Ref<UIGift> self(this);
    if (auto* b = btnOK.get()) {
        b->Register([self] {
            if (auto* p = self.get()) p->ClickOK();
        });
        b->Block(true);
    }
    // Runs when the opening ends, by which time the popup may be gone, hence the Ref. Without an
    // animator it is called directly, or OK would stay blocked.
    auto opened = [self] {
        if (auto* p = self.get())
            if (auto* b = p->btnOK.get()) b->Block(false);
    };
    if (auto* anim = animPop.get())
        anim->show(opened);
    else
        opened();
    if (auto* ui = AudioUIManager::Instance()) ui->Play("UI_Popup_Open");
    const std::string kind = WidgetName(t);
    // A type without a widget opens with no picture; OK is already wired above and still works.
    if (kind.empty()) return;
    if (t == TypeReward::Hero) {
        auto id = GiftManager::Amount(ob, t);
        // For a hero, `ob` is the hero number. If it does not parse, the widget is still created
        // but keeps its initial look.
        if (auto* w = GiftManager::GiftHero(std::string(pathPrefix) + kind, pos.get()); w && id) w->Setup(*id);
    } else if (auto* w = GiftManager::GiftGold(std::string(pathPrefix) + kind, pos.get())) {
        w->SetGold(ob);
    }
}

void UIGift::ClickOK() {
    // Presses during the closing animation end here, so the reward is granted once.
    if (closed_) return;
    closed_ = true;
    if (auto* b = btnOK.get()) b->Block(true);
    // The grant comes before the callback, so the caller continues with the reward already given.
    // UIFreeExchange uses the opposite order.
    if (!bTry) GiftManager::Grant(_ob, currentType, GiftManager::Instance());
    RunOnce(cbDone);
    if (auto* anim = animPop.get())
        anim->hide();
    else
        engine::Destroy(gameObject());
}

void UIGift::OnDisable() {
    if (shown_) engine::Destroy(gameObject());
}

std::string UIFreeExchange::Doubled(const std::string& text) {
    auto v = engine::Parse::Int(text);
    // Text that is no number, or is negative, comes back unchanged; "150" becomes "300".
    if (!v || *v < 0) return text;
    return std::to_string(std::min<int64_t>(*v * 2, std::numeric_limits<int>::max()));
}

void UIFreeExchange::Show(const RollConfig& roll) {
    _ob = roll._data;
    _t = roll.typeReward;
    shown_ = true;
    engine::Ref<UIFreeExchange> self(this);
    if (auto* b = btnYes.get()) {
        b->Register([self] {
            if (auto* p = self.get()) p->ClickYes();
        });
        // Unlike the gift's OK, neither button waits here for the opening to end.
        b->Block(false);
    }
    if (auto* b = btnNo.get()) {
        b->Register([self] {
            if (auto* p = self.get()) p->ClickNo();
        });
        b->Block(false);
    }
    if (auto* anim = animPop.get()) anim->show();
    if (auto* ui = AudioUIManager::Instance()) ui->Play("UI_Popup_Open");
    const std::string kind = WidgetName(_t);
    // Heroes have no single and doubled widgets, so nothing is drawn for them.
    if (kind.empty() || _t == TypeReward::Hero) return;
    // "c" is the single reward and "n" the doubled one: for 50 gold, "cGold" shows 50 and "nGold"
    // 100. Both share `pos`; their templates set them apart.
    if (auto* w = GiftManager::GiftGold(std::string(pathPrefix) + "c" + kind, pos.get())) w->SetGold(_ob);
    if (auto* w = GiftManager::GiftGold(std::string(pathPrefix) + "n" + kind, pos.get())) w->SetGold(Doubled(_ob));
}

void UIFreeExchange::ClickNo() {
    if (taken_) return;
    FreeExchangeDone(false);
    if (auto* anim = animPop.get()) anim->hide();
}

void UIFreeExchange::ClickYes() {
    if (taken_) return;
    // Both buttons are blocked while the video's result is pending, so the single reward cannot be
    // taken meanwhile.
    if (auto* b = btnYes.get()) b->Block(true);
    if (auto* b = btnNo.get()) b->Block(true);
    if (auto* v = videoReady.get()) v->Disarm();
    // The result may arrive after the popup is destroyed; the Ref then reads as none and the
    // result is dropped.
    engine::Ref<UIFreeExchange> self(this);
    RewardedVideo::Show(
        [self](bool watched) {
            if (auto* p = self.get()) p->CallbackVideo(watched);
        },
        std::string(kPlacement) + Name(_t));
}

void UIFreeExchange::CallbackVideo(bool watched) {
    if (taken_) return;
    if (watched) {
        FreeExchangeDone(true);
        if (auto* anim = animPop.get()) anim->hide();
    } else if (auto* v = videoReady.get()) {
        v->Arm();
    }
    // Lets the player take the single reward after an unwatched video. After a watched one,
    // `taken_` still makes ClickNo return at once.
    if (auto* b = btnNo.get()) b->Block(false);
}

void UIFreeExchange::FreeExchangeDone(bool b) {
    if (taken_) return;
    // Set before the callback and the grant, so any call back into the popup from either finds the
    // reward taken.
    taken_ = true;
    if (auto* y = btnYes.get()) y->Block(true);
    if (auto* n = btnNo.get()) n->Block(true);
    RunOnce(cbDone);
    GiftManager::Grant(b ? Doubled(_ob) : _ob, _t, GiftManager::Instance());
}

void UIFreeExchange::OnDisable() {
    if (shown_) engine::Destroy(gameObject());
}

}  // namespace game
