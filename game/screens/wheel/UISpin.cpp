// The lucky wheel, its slots, its manager and its template.
#include "game/screens/wheel/UISpin.h"

#include <algorithm>

#include <spdlog/spdlog.h>

#include "engine/core/Format.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScriptedUI.h"
#include "engine/ui/UIBuilder.h"
#include "game/economy/CoinManager.h"
#include "game/economy/GiftManager.h"
#include "game/economy/RewardIcons.h"
#include "game/economy/RewardPopups.h"
#include "game/economy/RewardWidgets.h"
#include "game/economy/RollData.h"
#include "game/fighters/control/AutoPlay.h"
#include "game/screens/wheel/SpinRules.h"
#include "game/shell/core/BadLogic.h"
#include "game/shell/core/TaskUtil.h"
#include "game/shell/saved/CharacterData.h"
#include "game/shell/saved/GameData.h"
#include "game/shell/scenes/Manager.h"
#include "game/shell/uikit/PopupBuilder.h"
#include "game/shell/uikit/WidgetKit.h"

namespace game {

// ---------------------------------------------------------------------------------------------------- wheel

float SpinControl::getAngle(int k) {
    // The clamp keeps the angle within the wheel's six sectors for any `k`.
    k = std::clamp(k, 0, 5);
    auto range = SpinRules::AngleRange(k);
    return engine::Random::Range(range[0], range[1]);
}

// The target is the negated sum of the slot's angle and the whole turns. For slot 1 with a random
// angle of -90 it is -(-90 + 1800) = -1710, which equals +90 on the circle and so brings the
// sector around -90 to angle 0. Targets lie between -1442 and -1798, so the wheel turns the same
// way each time.
void SpinControl::TurnWheel(int k) {
    _currentLerpRotationTime = 0;
    _finalAngle = -(getAngle(k) + SpinRules::kExtraTurn);
    _isStarted = true;
}

// Blends from the start to the final angle by the eased share of the time. Advance caps the time
// at kTurnSeconds, so the share does not pass 1 and the last frame lands exactly on the final
// angle.
float SpinControl::Angle() const {
    const float x = _currentLerpRotationTime / SpinRules::kTurnSeconds;
    return _startAngle + (_finalAngle - _startAngle) * SpinRules::Ease(x);
}

void SpinControl::Advance(float realSeconds) {
    if (!_isStarted) return;
    // A negative step counts as zero, so the turn can't run backwards.
    _currentLerpRotationTime += std::max(0.f, realSeconds);
    bool done = false;
    if (_currentLerpRotationTime > SpinRules::kTurnSeconds) {
        _currentLerpRotationTime = SpinRules::kTurnSeconds;
        // The flag drops before `spinDone` is called, so a turn started from the callback is not
        // cancelled here.
        _isStarted = false;
        done = true;
    }
    // Without a separate circle the component turns its own object.
    auto* circle = Circle ? Circle.get() : transform();
    circle->SetLocalRotation(Angle());
    if (done) {
        // The next turn starts from the same place, within one turn of zero.
        _startAngle = SpinRules::Wrap(_finalAngle);
        // Called last, when the final rotation and the next start angle are already set.
        if (spinDone) spinDone();
    }
}

// Unscaled time keeps the wheel turning at its normal pace whatever the game's time scale is.
void SpinControl::Update() { Advance(engine::Time::unscaledDeltaTime); }

// ---------------------------------------------------------------------------------------------------- slots

void SpinGift::Awake() {
    // The win animation is created switched off; PlayAnim turns it on for the slot that won.
    if (!x2Anim) {
        x2Anim = gameObject()->AddComponent<X2Anim>();
        x2Anim->SetValueS(0.1f);
        x2Anim->enabled = false;
    }
}

void SpinGift::LateUpdate() {
    // Runs after the frame's Update calls have turned the wheel, so the reward stays upright while
    // its slot goes round.
    if (auto* p = pos.get()) p->SetRotation(0);
}

void SpinGift::PlayAnim(bool b) {
    if (auto* a = x2Anim.get()) a->enabled = b;
    // The scale returns to 1 both on start and on stop, so a size reached by an earlier animation
    // does not remain.
    transform()->SetLocalScale({1, 1});
}

void SpinGift::CreateReward(const std::string& text, TypeReward type) {
    auto* where = pos ? pos.get() : transform();
    // Swaps the slot's widget. The old one goes first and its reference is cleared, so if the new
    // one can't be made the slot is empty and the caller gets null.
    auto replace = [&](const std::string& path) -> engine::GameObject* {
        if (auto* old = currentGif.get()) engine::Destroy(old);
        currentGif.reset();
        auto* go = engine::Instantiate(path, where);
        if (go) currentGif = go;
        return go;
    };
    switch (type) {
        case TypeReward::Gold: {
            auto amount = engine::Parse::Int(text);
            // Coins get a new widget each time because the template depends on the amount. Text
            // that is no number counts as 0 for that choice and picks "Spin/Gold", but the widget
            // still receives the text itself.
            auto* go = replace(SpinRules::GoldTemplate(amount ? int(*amount) : 0));
            if (auto* w = go ? go->GetComponent<RollGold>() : nullptr) w->SetGold(text);
            if (go) go->SetActive(true);
            break;
        }
        case TypeReward::Hero:
        case TypeReward::Health:
        case TypeReward::Shield:
        case TypeReward::Attack: {
            // A widget of the same type as last time is kept and only refilled. If none is there,
            // for instance because the last one could not be made, a new one is created.
            engine::GameObject* go = lateReward == type ? currentGif.get() : nullptr;
            if (!go) go = replace(std::string("Spin/") + Name(type));
            FillRewardWidget(go, type, text);
            break;
        }
        default:
            // Returning here also leaves `lateReward` alone, so it keeps describing the widget in
            // the slot.
            return;  // the slot keeps what it shows
    }
    lateReward = type;
}

// The angle follows the child order: child k stands at zStart + k * zRange. The slots must
// therefore be created in index order and all exist before this is called.
void CircleGift::Sync() {
    auto* t = transform();
    for (int k = 0; k < t->ChildCount(); ++k) t->GetChild(k)->SetLocalRotation(zStart + float(k) * zRange);
}

// ---------------------------------------------------------------------------------------------------- manager

std::vector<RollConfig> SpinGiftManager::List(int k) {
    // The lists are numbered from 1: slot 0 reads "Spin/N1" and slot 5 "Spin/N6".
    const std::string path = "Spin/N" + std::to_string(k + 1);
    auto data = engine::Resources::Load<RollData>(path);
    if (!data || data->rollsConfig.empty()) {
        spdlog::warn("lucky wheel: the list \"{}\" is missing or empty: slot {} shows no reward", path, k);
        return {};
    }
    return data->rollsConfig;  // a copy: the cached list stays as loaded
}

// The parsed bag is written back at once, so an empty or damaged saved text is replaced by the
// full bag that stands in for it.
void SpinGiftManager::SyncData() {
    listData = SpinRules::ParseBag(GameData::ChestData());
    spdlog::debug("lucky wheel: {} tickets in the bag", listData.size());
    GameData::SetChestData(SpinRules::BagText(listData));
}

std::string SpinGiftManager::NewData() {
    // Refilled as soon as the last ticket is gone, so the saved text always names at least one
    // ticket.
    if (listData.empty()) listData = SpinRules::FullBag();
    return SpinRules::BagText(listData);
}

// Draws the slot of the next spin without putting the ticket back. With the bag "5_40_97" and p =
// 2, ticket 40 is drawn, currentID becomes 1 and "5_97" is saved. Over the 100 draws of a full bag
// slot 0 comes up exactly 30 times and slot 4 exactly 5 times, in random order. The ticket is
// spent here, before the wheel turns, even if the player leaves without a spin.
void SpinGiftManager::GetGif() {
    if (listData.empty()) listData = SpinRules::FullBag();
    const int p = engine::Random::Range(1, int(listData.size()) + 1);
    const int t = listData[size_t(p - 1)];
    currentID = SpinRules::SlotOfTicket(t);
    listData.erase(listData.begin() + (p - 1));
    GameData::SetChestData(NewData());
}

// Picks what slot `k` offers by walking through its list over successive calls. A saved mark per
// entry, such as "GetidBackUp_23" for slot 2 and entry 3, tells which entries have been offered.
// An empty list gives a default RollConfig.
RollConfig SpinGiftManager::gift(int k) {
    auto list = List(k);
    if (list.empty()) return {};
    // Slot 0 offers its first entry every time and uses no marks.
    if (k == 0) return list.front();
    const std::string prefix = "GetidBackUp_" + std::to_string(k);
    for (size_t i = 0; i < list.size(); ++i) {
        const std::string key = prefix + std::to_string(i);
        if (TaskUtil::GetInt(key) == 0) {
            // The entry is marked when it is put on the wheel, whether or not it is won later.
            TaskUtil::SetInt(key, 1);
            return list[i];
        }
    }
    // Every entry has been offered: the round starts over, without the heroes the player owns.
    for (size_t i = 0; i < list.size(); ++i) {
        const auto& r = list[i];
        // The mark of an owned hero stays set, so the search above passes over it in the following
        // rounds.
        if (r.typeReward == TypeReward::Hero && CharacterData::GetCharacterUnlock("C" + r._data)) continue;
        TaskUtil::SetInt(prefix + std::to_string(i), 0);
    }
    return list.front();
}

RollConfig SpinGiftManager::roll6() {
    auto list = List(5);
    // Entry 1 is read below, so the list needs at least two entries.
    if (list.size() < 2) {
        spdlog::warn("lucky wheel: \"Spin/N6\" needs a hero reward as its entry 1: slot 5 shows no reward");
        return {};
    }
    // Only the hero id is replaced, and only in this copy of the list; the reward type comes from
    // the entry. The tickets map to slots 0 to 4, so no draw lands on this slot.
    list[1]._data = CharacterData::Smarthink();
    return list[1];
}

// Settles which hero the drawn slot really gives, by CharacterData::Smarthink. Hero "11" is given
// unless it is already unlocked; another id must pass GetCharacterCheck. Where the test fails,
// slot 0's reward takes the place, so rollConfig[0] must be filled before this is called. Rewards
// other than heroes pass through unchanged.
RollConfig SpinGiftManager::rollSmart(RollConfig r) {
    if (r.typeReward != TypeReward::Hero) return r;
    const std::string s = CharacterData::Smarthink();
    if (s == "11") {
        if (CharacterData::GetCharacterUnlock("C11")) return rollConfig[0];
        r._data = "11";
        return r;
    }
    if (!CharacterData::GetCharacterCheck("C" + s)) return rollConfig[0];
    r._data = s;
    return r;
}

// Refills all six rewards, then adjusts the drawn slot, then shows them. GetGif must have set
// currentID before; the adjustment comes before LoadData so that the wheel shows what the spin
// will pay.
void SpinGiftManager::SyncGift() {
    for (int k = 0; k < 5; ++k) rollConfig[size_t(k)] = gift(k);
    rollConfig[5] = roll6();
    rollConfig[size_t(currentID)] = rollSmart(rollConfig[size_t(currentID)]);
    LoadData();
}

void SpinGiftManager::LoadData() {
    for (size_t k = 0; k < spinGifts.size(); ++k)
        if (auto* slot = spinGifts[k].get()) slot->CreateReward(GameData::LoadReward(rollConfig[k]), rollConfig[k].typeReward);
}

// The video buttons are also disarmed, because an armed VideoReadyButton brings its button back
// once a video is ready, even in the middle of a turn.
void SpinGiftManager::BlockButton() {
    for (auto* b : {btnExit.get(), btnBuy.get(), btnVideo.get(), btnBuyFree.get(), btnVideoFree.get()})
        if (b) b->Block(true);
    for (auto* b : {btnVideo.get(), btnVideoFree.get()})
        if (auto* poll = b ? b->GetComponent<VideoReadyButton>() : nullptr) poll->Disarm();
}

void SpinGiftManager::RestoreButtons() {
    if (auto* b = btnBuy.get()) b->Block(false);
    if (auto* b = btnExit.get()) b->Block(false);
    // The free spin works once: after its use the button stays blocked.
    if (auto* b = btnBuyFree.get()) b->Block(bFreeed);
    // The video buttons come back when a video is ready (and while one is still allowed).
    auto rearm = [](UIButton* b, bool allowed) {
        if (!b) return;
        auto* poll = b->GetComponent<VideoReadyButton>();
        // An allowed video button is left to its poll, which releases it when a video is ready.
        // Without a poll it is released directly; one that is used up stays blocked.
        if (allowed && poll)
            poll->Arm();
        else
            b->Block(!allowed);
    };
    rearm(btnVideo.get(), bVideo);
    rearm(btnVideoFree.get(), !bVideoed);
}

// Turns the wheel to the slot that GetGif has already drawn; nothing random decides the slot here.
// `spinning_` stays set beyond the stop, until the delayed step in OnSpinDone, and holds off new
// spins and the exit.
void SpinGiftManager::SpinWheel() {
    BlockButton();
    spinning_ = true;
    if (auto* wheel = spinControl.get()) wheel->TurnWheel(currentID);
}

void SpinGiftManager::ClickBuy() {
    if (spinning_) return;
    auto* wallet = CoinManager::Instance();
    // The balance is checked before coins are taken; with too few coins or no wallet the wheel
    // does not turn.
    if (!wallet || !wallet->CheckCoin(SpinRules::priceSpine)) return;
    // A negative amount takes coins away.
    wallet->PurchaseCoin(-SpinRules::priceSpine);
    SpinWheel();
}

void SpinGiftManager::ClickBuyFree() {
    if (spinning_ || bFreeed) return;
    // Set before the turn, so RestoreButtons finds the free spin used when the wheel has stopped.
    bFreeed = true;
    SpinWheel();
}

void SpinGiftManager::ClickVideo() {
    if (spinning_ || !bVideo) return;
    // `spinning_` is still false while the video plays, so the blocked buttons are what prevents a
    // second spin or an exit. The callback must either spin or restore them.
    BlockButton();
    // The callback may come after the popup is destroyed; the reference then yields null and
    // nothing is done.
    engine::Ref<SpinGiftManager> self(this);
    RewardedVideo::Show(
        [self](bool watched) {
            if (auto* m = self.get()) m->CallbackVideo(watched);
        },
        "spin");
}

void SpinGiftManager::ClickVideoFree() {
    if (spinning_ || bVideoed) return;
    BlockButton();
    engine::Ref<SpinGiftManager> self(this);
    RewardedVideo::Show(
        [self](bool watched) {
            if (auto* m = self.get()) m->CallbackVideoFree(watched);
        },
        "gifstar_spin");
}

void SpinGiftManager::CallbackVideo(bool watched) {
    if (!watched) {
        // Nothing is spun or counted; the player can leave or pay instead, and the video returns when ready.
        spdlog::info("lucky wheel: the spin video was not watched; no spin");
        RestoreButtons();
        return;
    }
    SpinWheel();
    // Only a watched video counts. After the second of three, 2 is saved and the label shows 1.
    // `bVideo` turns false with the third, and RestoreButtons then keeps the button blocked after
    // the turn.
    countVideo = std::min(SpinRules::maxVideo, countVideo + 1);
    GameData::SetCountVideoSpine(countVideo);
    WidgetKit::SetText(textCountVideo, std::to_string(SpinRules::maxVideo - countVideo));
    bVideo = countVideo < SpinRules::maxVideo;
}

void SpinGiftManager::CallbackVideoFree(bool watched) {
    if (!watched) {
        spdlog::info("lucky wheel: the free video spin was not watched; no spin");
        RestoreButtons();
        return;
    }
    // Set only once the video has been watched, so one broken off can be tried again.
    bVideoed = true;
    SpinWheel();
}

// Called by the wheel when it stops: animates the winning slot for kRewardDelay, then pays. Slot
// and reward are captured by value, so the delayed step pays what the wheel stopped on even if the
// members change meanwhile.
void SpinGiftManager::OnSpinDone() {
    const int won = currentID;
    if (auto* slot = spinGifts[size_t(won)].get()) slot->PlayAnim(true);
    const RollConfig reward = rollConfig[size_t(won)];
    engine::Ref<SpinGiftManager> self(this);
    TaskUtil::Schedule(
        this,
        [self, won, reward] {
            auto* m = self.get();
            if (!m) return;
            if (auto* slot = m->spinGifts[size_t(won)].get()) slot->PlayAnim(false);
            m->spinning_ = false;
            m->RewardGift(reward);
            m->RestoreButtons();
            // Drawn after RewardGift, which still logs currentID as the slot won. When the popup
            // answers later, SyncGift refills the wheel around this new slot.
            m->GetGif();
        },
        kRewardDelay);
}

void SpinGiftManager::RewardGift(const RollConfig& roll) {
    spdlog::info("lucky wheel: slot {} won: {} {}", currentID, Name(roll.typeReward), roll._data);
    engine::Ref<SpinGiftManager> self(this);
    // Handed to the popup, which may outlive the wheel; the answer is then dropped.
    auto done = [self](bool b) {
        if (auto* m = self.get()) m->RewardDone(b);
    };
    auto* gifts = GiftManager::Instance();
    if (!gifts) {
        // No popup to show it in: the reward is still the player's.
        GiftManager::Grant(roll._data, roll.typeReward, nullptr);
        // Reports success just as a popup would, so the wheel is refilled on this path too.
        done(true);
        return;
    }
    if (roll.typeReward == TypeReward::Hero)
        gifts->ShowGift(roll, done);
    else
        gifts->FreeExchange(roll, done);
}

void SpinGiftManager::RewardDone(bool b) {
    // On false the slots keep the rewards they show.
    if (b) SyncGift();
}

// Loads the saved state and connects the buttons. It has to come before Start, whose GetGif draws
// from the bag read here.
void SpinGiftManager::Awake() {
    SyncData();
    // A saved count outside 0..3 is pulled into range: 7 becomes 3, which shows 0 videos left and
    // turns the video spin off.
    countVideo = std::clamp(GameData::CountVideoSpine(), 0, SpinRules::maxVideo);
    bVideo = countVideo < SpinRules::maxVideo;
    WidgetKit::SetText(textCountVideo, std::to_string(SpinRules::maxVideo - countVideo));
    WidgetKit::SetText(textPrice, CoinManager::Convert(SpinRules::priceSpine));
    engine::Ref<SpinGiftManager> self(this);
    // Wraps a member function as a click handler that does nothing once the manager is gone.
    auto bind = [self](void (SpinGiftManager::*fn)()) {
        return [self, fn] {
            if (auto* m = self.get()) (m->*fn)();
        };
    };
    if (auto* b = btnBuy.get()) b->Register(bind(&SpinGiftManager::ClickBuy));
    if (auto* b = btnVideo.get()) b->Register(bind(&SpinGiftManager::ClickVideo));
    if (auto* b = btnBuyFree.get()) b->Register(bind(&SpinGiftManager::ClickBuyFree));
    if (auto* b = btnVideoFree.get()) b->Register(bind(&SpinGiftManager::ClickVideoFree));
    if (auto* w = spinControl.get()) w->spinDone = bind(&SpinGiftManager::OnSpinDone);
    if (auto* b = btnVideoFree.get())
        if (auto* poll = b->GetComponent<VideoReadyButton>()) poll->Arm();
    if (auto* b = btnVideo.get()) {
        auto* poll = b->GetComponent<VideoReadyButton>();
        if (bVideo && poll)
            poll->Arm();
        else
            b->Block(true);
    }
}

// GetGif comes first, because SyncGift needs currentID to know which slot to adjust.
void SpinGiftManager::Start() {
    GetGif();
    SyncGift();
    const bool free = BadLogic::bSpinFree;
    // Just one of the two button groups is shown: the paid one or the free one.
    WidgetKit::SetActive(ts[0], !free);
    WidgetKit::SetActive(ts[1], free);
}

// ---------------------------------------------------------------------------------------------------- popup

void UISpin::Awake() {
    engine::Ref<UISpin> self(this);
    if (auto* b = btnExit.get())
        b->Register([self] {
            if (auto* p = self.get()) p->ClickExit();
        });
    // The bot is added only for the free spins, since the buttons it spins with are the free ones.
    if (AutoPlay::bEnabled && BadLogic::bSpinFree) gameObject()->AddComponent<SpinBot>();
}

void UISpin::Show() {
    // The exit stays blocked until the opening animation ends, so a press can't start the hide
    // while the popup is still opening.
    if (auto* b = btnExit.get()) b->Block(true);
    engine::Ref<UISpin> self(this);
    auto opened = [self] {
        // Done even if the popup is gone by then, so the waiting overlay does not stay up. Without
        // an animation all this happens at once.
        Manager::HideWaiting();
        if (auto* p = self.get())
            if (auto* b = p->btnExit.get()) b->Block(false);
    };
    if (auto* a = animPop.get())
        a->show(opened);
    else
        opened();
    WidgetKit::PlayUI("UI_Popup_Open");
}

// Refused during a turn, because destroying the manager before its delayed step would lose the
// reward. `closing_` makes further presses during the hide animation do nothing.
void UISpin::ClickExit() {
    if (closing_) return;
    auto* manager = GetComponent<SpinGiftManager>();
    if (manager && manager->Spinning()) return;
    closing_ = true;
    engine::Ref<engine::GameObject> root(gameObject());
    auto gone = [root] {
        if (auto* go = root.get()) engine::Destroy(go);
    };
    if (auto* a = animPop.get())
        a->hide(gone);
    else
        gone();
}

// ---------------------------------------------------------------------------------------------------- bot

void SpinBot::Start() { StartCoroutine(Play()); }

// Presses the closing button of each open reward popup. The result is true if there was a popup at
// all, even one whose button can't be pressed yet, so that Play keeps looking until it is gone.
bool SpinBot::TakeRewardPopups() {
    bool open = false;
    auto press = [&open](UIButton* b) {
        open = true;
        if (b && b->btn && b->btn->interactable && b->gameObject()->activeInHierarchy()) engine::ScriptedUI::Click(b->gameObject());
    };
    for (auto* popup : engine::FindObjectsOfType<UIFreeExchange>()) press(popup->btnNo.get());
    for (auto* popup : engine::FindObjectsOfType<UIGift>()) press(popup->btnOK.get());
    return open;
}

engine::Routine SpinBot::Play() {
    engine::Ref<SpinGiftManager> m(GetComponent<SpinGiftManager>());
    auto ready = [](UIButton* b) { return b && b->btn && b->btn->interactable && b->gameObject()->activeInHierarchy(); };
    co_await engine::WaitForSecondsRealtime{1.0f};
    // The first round takes the free spin, the second the free video spin. `m` is tested again
    // after the waits, since the popup can be destroyed while the coroutine sleeps.
    for (int spin = 0; spin < 2 && m; ++spin) {
        // A press may land on a video of another screen that is still showing: pressed again until it is used.
        for (int look = 0; look < 60 && m && !(spin == 0 ? m->bFreeed : m->bVideoed); ++look) {
            UIButton* button = spin == 0 ? m->btnBuyFree.get() : m->btnVideoFree.get();
            if (ready(button)) {
                spdlog::info("bot: takes the {} on the wheel", spin == 0 ? "free spin" : "free video spin");
                engine::ScriptedUI::Click(button->gameObject());
            }
            co_await engine::WaitForSecondsRealtime{0.5f};
        }
        co_await engine::WaitForSecondsRealtime{0.3f};
        // Waits 10 seconds at most for the turn and the reward delay to end.
        for (int look = 0; look < 40 && m && m->Spinning(); ++look) co_await engine::WaitForSecondsRealtime{0.25f};
        for (int look = 0; look < 40; ++look) {
            // The wait comes before the look, giving the reward popup time to appear; the first
            // look that finds none ends the loop.
            co_await engine::WaitForSecondsRealtime{0.4f};
            if (!TakeRewardPopups()) break;
        }
    }
    // Presses the exit every half second, up to 40 times, until the destroyed popup empties `m`.
    for (int look = 0; look < 40 && m; ++look) {
        if (ready(m->btnExit.get())) engine::ScriptedUI::Click(m->btnExit->gameObject());
        co_await engine::WaitForSecondsRealtime{0.5f};
    }
}

// ---------------------------------------------------------------------------------------------------- template

namespace {
using engine::Color;
using engine::UIBuilder;

const Color kInk{0.22f, 0.17f, 0.12f, 1};

UIButton* VideoButton(const std::string& name, engine::Transform* parent, const std::string& label, engine::Vec2 pos) {
    auto* b = WidgetKit::Button(name, parent, label, "ui/ButtonOrange", pos, {420, 120}, 44);
    // The label gives up 90 units on the left to the icon.
    if (auto* t = b->transform()->Find("Text")) engine::RectTransform::Of(t->gameObject())->Stretch({90, 0}, {0, 0});
    auto* icon = UIBuilder::CreateImage("VideoIcon", b->transform(), Color::White(), "ui/IconVideo");
    icon->rectTransform()->Place({0, 0.5f}, {70, 0}, {70, 70});
    // Presses on the icon fall through to the button beneath.
    icon->raycastTarget = false;
    // The poll sits on the button's own object, where the manager looks for it with GetComponent.
    b->gameObject()->AddComponent<VideoReadyButton>()->button = b;
    return b;
}

engine::GameObject* BuildSpin() {
    // The batch spans the whole build: components are added here before the fields that their
    // Awake reads are set, such as the manager's buttons and labels.
    engine::World::Batch batch;
    PopupParts parts = PopupBuilder::Create("UISpin", nullptr, {1460, 900}, "LUCKY WHEEL", true);
    auto* root = parts.popup->gameObject();
    auto* content = parts.content->transform();

    // The wheel, its six slots and the pointer above it.
    auto* rim = UIBuilder::CreateImage("Wheel", content, Color::White(), "ui/Wheel");
    rim->rectTransform()->SetSize({640, 640}).SetPosition({-320, -20});
    rim->raycastTarget = false;
    auto* wheel = rim->gameObject()->AddComponent<SpinControl>();
    wheel->Circle = rim->transform();
    // The slots and spokes are children of the rim, the part that turns, and go round with it. The
    // hub and the pointer hang on the content and stand still.
    auto* slots = UIBuilder::CreateRect("Slots", rim->transform());
    slots->SetSize({640, 640});
    auto* circle = slots->gameObject()->AddComponent<CircleGift>();
    // Placed on the root beside UISpin, because ClickExit and the bot find it there with
    // GetComponent.
    auto* manager = root->AddComponent<SpinGiftManager>();
    for (int k = 0; k < 6; ++k) {
        auto* spoke = UIBuilder::CreateImage("Spoke" + std::to_string(k), rim->transform(), {0.55f, 0.36f, 0.1f, 1});
        // The pivot at the lower end makes each spoke reach outward from the wheel's centre. Their
        // angles 0, -60 to -300 are the sector borders that AngleRange keeps 2 degrees away from.
        spoke->rectTransform()->SetPivot({0.5f, 0}).SetSize({8, 300}).SetPosition({0, 0});
        spoke->transform()->SetLocalRotation(-60.f * float(k));
        spoke->raycastTarget = false;
    }
    for (int k = 0; k < 6; ++k) {
        auto* slot = UIBuilder::CreateRect("Slot" + std::to_string(k), slots->transform());
        slot->SetSize({200, 200});
        auto* gift = slot->gameObject()->AddComponent<SpinGift>();
        auto* at = UIBuilder::CreateRect("Pos", slot->transform());
        // The reward sits 200 units out from the slot's own centre, so rotating the slot is enough
        // to move it round the wheel.
        at->SetSize({170, 170}).SetPosition({0, 200});
        gift->pos = at->transform();
        manager->spinGifts[size_t(k)] = gift;
    }
    // Only now do all six slots exist to be given their angles.
    circle->Sync();
    auto* hub = UIBuilder::CreateImage("Hub", content, Color::White(), "ui/IconCoin");
    hub->rectTransform()->SetSize({110, 110}).SetPosition({-320, -20});
    hub->raycastTarget = false;
    auto* pointer = UIBuilder::CreateImage("Pointer", content, Color::White(), "ui/Arrow");
    pointer->rectTransform()->SetSize({96, 70}).SetPosition({-320, 315});
    pointer->raycastTarget = false;

    // The buttons: coins and video, or the star track's free spins.
    WidgetKit::Label("Hint", content, "Spin for coins,\nitems and heroes!", 46, {350, 230}, {560, 150}, kInk);
    // This group and "Free" share one place; Start decides which of them is visible.
    auto* paid = UIBuilder::CreateRect("Paid", content);
    paid->SetSize({560, 400}).SetPosition({350, -110});
    manager->ts[0] = paid->gameObject();
    manager->btnBuy = WidgetKit::Button("BtnBuy", paid->transform(), "", "ui/ButtonGreen", {0, 80}, {420, 120}, 44);
    auto* coin = UIBuilder::CreateImage("Coin", manager->btnBuy->transform(), Color::White(), "ui/IconCoin");
    coin->rectTransform()->Place({0, 0.5f}, {70, 0}, {70, 70});
    coin->raycastTarget = false;
    manager->textPrice = WidgetKit::Label("Price", manager->btnBuy->transform(), "", 48, {40, 0}, {300, 80}, Color::White());
    manager->btnVideo = VideoButton("BtnVideo", paid->transform(), "SPIN", {0, -80});
    // The "3" is only a first text: Awake replaces it with the videos left.
    manager->textCountVideo = WidgetKit::Label("VideosLeft", paid->transform(), "3", 34, {0, -175}, {420, 50}, kInk);
    WidgetKit::Label("VideosLeftLabel", paid->transform(), "videos left today", 30, {0, -215}, {420, 44}, kInk);
    auto* free = UIBuilder::CreateRect("Free", content);
    free->SetSize({560, 400}).SetPosition({350, -110});
    manager->ts[1] = free->gameObject();
    manager->btnBuyFree = WidgetKit::Button("BtnBuyFree", free->transform(), "FREE SPIN", "ui/ButtonGreen", {0, 80}, {420, 120}, 44);
    manager->btnVideoFree = VideoButton("BtnVideoFree", free->transform(), "SPIN", {0, -80});
    free->gameObject()->SetActive(false);

    auto* exit = WidgetKit::Button("BtnExit", parts.frame->transform(), "X", "ui/ButtonClose", {0, 0}, {96, 96});
    engine::RectTransform::Of(exit)->Place({1, 1}, {-20, -20}, {96, 96});
    // Manager and popup share this button: the manager blocks it during a turn, and UISpin handles
    // its press.
    manager->btnExit = exit;
    manager->spinControl = wheel;
    auto* ui = root->AddComponent<UISpin>();
    ui->animPop = parts.popup;
    ui->btnExit = exit;
    return root;
}
}  // namespace

void UISpin::Register() {
    engine::Resources::RegisterTemplate(kTemplate, BuildSpin);
    // "Spin/" is the prefix from which CreateReward builds its widget paths, so the set must be
    // registered before the slots are filled.
    RewardIcons::RegisterSet("Spin/", 170);
}

}  // namespace game
