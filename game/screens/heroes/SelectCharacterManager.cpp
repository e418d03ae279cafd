// The hero select screen: browsing, unlocks, the whole-hero upgrade, trials and the campaign check.
#include "game/screens/heroes/SelectCharacterManager.h"

#include <spdlog/spdlog.h>

#include <algorithm>

#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "game/economy/CoinManager.h"
#include "game/economy/GiftManager.h"
#include "game/fight/levels/LevelData.h"
#include "game/heroes/CharacterUI.h"
#include "game/heroes/HeroRules.h"
#include "game/heroes/TrialClock.h"
#include "game/screens/heroes/SelectPopups.h"
#include "game/services/AllInOne.h"
#include "game/shell/core/BadLogic.h"
#include "game/shell/saved/CharacterData.h"
#include "game/shell/saved/GameData.h"
#include "game/shell/saved/TutorialData.h"
#include "game/shell/scenes/Manager.h"
#include "game/screens/menu/MenuManager.h"
#include "game/screens/tutorial/TutorialFight.h"
#include "game/shell/scenes/TimeManager.h"

namespace game {
namespace {
// Keeps one hero index on display and turns each way of changing it (arrows, list, gift, trial,
// popup answer) into the same steps. A handler stores the old index in lateID and the new one in
// currentID, SyncDisplay fills the free picture slot and the panels, and Slide moves old and new
// across. SyncDisplay has to run before Slide, because Slide flips bShow, which names the free
// slot. Ownership lives both in CharacterData and in per-hero flag vectors read from it in Awake,
// so code that changes one has to keep the other in step. Showing an owned hero also saves it as
// the selection, unless keepSelection_ protects a hero outside this screen.
constexpr UPGRADE_TYPE kStats[] = {UPGRADE_TYPE::ATK, UPGRADE_TYPE::DEF, UPGRADE_TYPE::HP, UPGRADE_TYPE::SPEED};

// A reference that is unset or whose object is gone is passed over, so a screen built without some
// of its widgets still works.
void Active(engine::Ref<engine::GameObject>& go, bool on) {
    if (auto* g = go.get()) g->SetActive(on);
}
template <class T>
void ActiveOf(engine::Ref<T>& c, bool on) {
    if (auto* x = c.get()) x->gameObject()->SetActive(on);
}
}  // namespace

// Hero numbers start at 1 and indexes at 0: with numberChar 10, number 10 gives index 9, while
// number 11 gives -1.
int SelectCharacterManager::IndexOnScreen(const std::string& hero) const {
    int n = HeroRules::HeroNumber(hero);
    return n >= 1 && n <= numberChar ? n - 1 : -1;
}

void SelectCharacterManager::Awake() {
    // The first live screen keeps the static reference; a second one does not replace it.
    if (!instance_) instance_ = engine::Ref<SelectCharacterManager>(this);
    // Has to come before the vectors are sized. At least one hero means index 0 exists, back() is
    // valid below and the remainder in ClickNext never divides by zero.
    numberChar = std::clamp(numberChar, 1, HeroRules::kScreenHeroes);
    // The handler holds a Ref instead of a bare this and looks it up on each click, so a click
    // after the screen is gone does nothing. The other callbacks here follow the same pattern.
    if (auto* b = btnUpgrade.get()) b->Register([self = engine::Ref<SelectCharacterManager>(this)] {
            if (auto* s = self.get()) s->ClickUpgrade();
        });
    if (auto* b = btnLock.get()) b->Register([self = engine::Ref<SelectCharacterManager>(this)] {
            if (auto* s = self.get()) s->ClickLock();
        });
    characterConfigs.assign(size_t(numberChar), nullptr);
    bUnlockeds.assign(size_t(numberChar), false);
    bCanUnlockeds.assign(size_t(numberChar), false);
    bTrysHero.assign(size_t(numberChar), false);
    const int player = GameData::PlayerLevel();
    for (int i = 0; i < numberChar; ++i) {
        const std::string name = HeroRules::HeroName(i + 1);
        characterConfigs[size_t(i)] = Character::Load(name);
        if (i == 0) {
            // The first hero is owned from the start, and a save that lacks the unlock is given
            // it. The continue leaves bCanUnlockeds[0] false, which does no harm because the level
            // lock is also hidden for owned heroes.
            bUnlockeds[0] = true;
            if (!CharacterData::GetCharacterUnlock(name)) CharacterData::SetCharacterUnlock(name);
            continue;
        }
        // A real unlock wins over a trial: a hero with both records counts as owned and gets no
        // countdown.
        const bool owned = CharacterData::GetCharacterUnlock(name);
        bool trial = !owned && CharacterData::GetCharacterUnlockTry(name);
        // A trial whose start time was never saved (or cannot be read) has no day left to run.
        if (trial && !TrialClock::SecondsOfDay(CharacterData::GetTime_CharacterUnlockTry(name))) {
            spdlog::warn("trial of {} has no readable start time; it has ended", name);
            CharacterData::SetCharacterUnlockTry(name, false);
            trial = false;
        }
        // A hero beyond the end of the list has gate 0 and so no level demand. With the default
        // list, index 7 needs player level 8 and index 9 needs level 12.
        const int gate = i < int(levesPlayerUnlock.size()) ? levesPlayerUnlock[size_t(i)] : 0;
        bCanUnlockeds[size_t(i)] = player >= gate;
        CharacterData::SetCharacterCheck(name, bCanUnlockeds[size_t(i)]);
        // A running trial sets bUnlockeds too, so Owned is true for it; bTrysHero is what tells a
        // trial from a lasting unlock.
        bUnlockeds[size_t(i)] = owned || trial;
        bTrysHero[size_t(i)] = trial;
    }
    // The last hero's level 0 attack and health set the full length of the bars: if its attack is
    // 200, a hero with 100 gets 0.5. The small floor avoids a division by zero in RefreshUpgrade,
    // and without a record the divisors stay 1.
    if (auto& last = characterConfigs.back()) {
        maxValues[0] = std::max(last->Get(UPGRADE_TYPE::ATK, 0).Value, 1e-3f);
        maxValues[1] = std::max(last->Get(UPGRADE_TYPE::HP, 0).Value, 1e-3f);
    }
    for (auto& s : selectsCharacter)
        if (auto* slot = s.get()) slot->Setup(0);
    auto bind = [this](engine::Ref<UIButton>& button, void (SelectCharacterManager::*handler)()) {
        if (auto* b = button.get()) b->Register([self = engine::Ref<SelectCharacterManager>(this), handler] {
                if (auto* s = self.get()) (s->*handler)();
            });
    };
    bind(btnNext, &SelectCharacterManager::ClickNext);
    bind(btnPreview, &SelectCharacterManager::ClickPreview);
    if (auto* t = timeTry.get())
        t->onExpired = [self = engine::Ref<SelectCharacterManager>(this)](int index) {
            if (auto* s = self.get()) s->Expired(index);
        };

    const std::string saved = CharacterData::CurrentCharacterID();
    int index = IndexOnScreen(saved);
    // A selection of a hero this screen does not list (given by a reward or the hero cards) stays selected.
    keepSelection_ = index < 0;
    // After a trial fight that ended on the unlock choice, the tried hero is brought forward.
    if (BadLogic::bTryHero) {
        // Cleared even when the tried hero is not on this screen, so the request is used once and
        // does not move a later menu visit.
        BadLogic::bTryHero = false;
        const int tried = IndexOnScreen(CharacterData::TryCharacterID);
        if (tried >= 0) {
            index = tried;
            bTriedHeroShown = true;
        }
    }
    // A saved hero outside the screen gave -1, so the first hero is displayed in its place while
    // keepSelection_ leaves the save alone.
    currentID = lateID = std::max(index, 0);
    if (auto* m = statusManager.get()) m->SelectCharacter(currentID, false, true);
    // FirstSlide moves slot 1, so SyncDisplay must put the picture there. Afterwards slot 0 is the
    // free one, and bShow is set to it for the first browse.
    bShow = 1;
    FirstSlide();
    SyncDisplay();
    bShow = 0;
    bind(btnTry, &SelectCharacterManager::ClickTry);
    bind(btnUnlock, &SelectCharacterManager::ClickUnlock);
}

void SelectCharacterManager::Start() {
    // Heroes given by rewards come to this screen while it lives.
    if (auto* gifts = GiftManager::Instance())
        gifts->RegisterHero([self = engine::Ref<SelectCharacterManager>(this)](const EventParam& p) {
            // A payload that is not an integer is ignored; an integer is taken as the hero number,
            // counted from 1.
            if (auto* s = self.get(); s && p.IsInt()) s->_UnlockHero(UnlockCharacter{p.Int(), true});
        });
}

void SelectCharacterManager::OnDisable() {
    if (auto* gifts = GiftManager::Instance()) gifts->RemoveHero();
}

void SelectCharacterManager::OnDestroy() {
    // A screen that never became the shared instance must not clear the reference to the one that
    // did.
    if (instance_.get() == this) instance_.reset();
}

// Ends a trial in the flags only; CheckFight clears the saved trial mark itself before calling
// this. Ownership is read again from the save, so a hero bought during its trial stays owned and
// its panel does not change.
void SelectCharacterManager::Expired(int index) {
    if (index < 0 || index >= numberChar) return;
    bTrysHero[size_t(index)] = false;
    bUnlockeds[size_t(index)] = index == 0 || CharacterData::GetCharacterUnlock(HeroRules::HeroName(index + 1));
    if (index == currentID && !bUnlockeds[size_t(index)]) {
        Active(rects[1], false);
        Active(rects[0], true);
    }
}

// Brings the name, picture, panels, unlock controls, upgrade and countdown in line with currentID.
// It reads the flag vectors, so callers update those, and keepSelection_, first.
void SelectCharacterManager::SyncDisplay() {
    const int i = currentID;
    const std::string name = HeroRules::HeroName(i + 1);
    shownName_ = name;
    auto& record = characterConfigs[size_t(i)];
    auto ui = CharacterUI::Load(i + 1);
    // The level lock needs both conditions: a gifted or tried hero below its level gate is owned
    // and must not show it.
    if (auto* b = btnLock.get()) b->gameObject()->SetActive(!bCanUnlockeds[size_t(i)] && !Owned(i));
    // bShow is the slot out of view, so the new picture is set there before it slides in.
    if (auto* slot = selectsCharacter[bShow].get(); slot && ui) slot->SyncData(ui->Spr);
    if (auto* t = textName.get()) t->text = ui ? ui->Name : name;
    const bool owned = Owned(i);
    Active(rects[0], !owned);
    Active(rects[1], owned);
    if (!owned && record) {
        const bool canBuy = bCanUnlockeds[size_t(i)];
        // The way a hero is unlocked decides which control appears, and the unused one is switched
        // off because it may still be on from the previous hero. A hero behind its level gate gets
        // neither.
        switch (record->TypeUnlock) {
            case TYPE_UNLOCK::Gold:
                ActiveOf(btnUnlock, canBuy);
                ActiveOf(unlockVideo, false);
                break;
            case TYPE_UNLOCK::VideoCount:
                ActiveOf(btnUnlock, false);
                ActiveOf(unlockVideo, canBuy);
                if (auto* v = unlockVideo.get())
                    v->Sync(i, int(record->ValueToUnlock), [self = engine::Ref<SelectCharacterManager>(this), i] {
                        auto* s = self.get();
                        if (!s) return;
                        // The videos may finish after the player has browsed on. CommonUnlock acts
                        // on currentID and would unlock the wrong hero, so in that case only the
                        // ownership of the captured hero i is recorded, and the display and
                        // selection stay as they are.
                        if (s->currentID != i) {
                            CharacterData::SetCharacterUnlock(HeroRules::HeroName(i + 1));
                            s->bUnlockeds[size_t(i)] = true;
                            return;
                        }
                        s->CommonUnlock();
                    });
                break;
            default:
                // Gem and share heroes are not sold here: a coin button would sell them for their gem count.
                ActiveOf(btnUnlock, false);
                ActiveOf(unlockVideo, false);
                break;
        }
        if (auto* t = textPrice.get()) t->text = "-" + std::to_string(int64_t(record->ValueToUnlock));
    }
    if (owned) {
        // This is where browsing becomes selecting: an owned hero, including one on trial, is
        // saved as the current one as soon as it is shown.
        if (!keepSelection_) CharacterData::SetCurrentCharacterID(name);
        if (auto* m = statusManager.get()) m->SelectCharacter(i, true, true);
    }
    RefreshUpgrade();
    if (auto* t = timeTry.get()) {
        t->Show(bTrysHero[size_t(i)]);
        if (bTrysHero[size_t(i)]) t->SyncData(i);
    }
}

void SelectCharacterManager::RefreshUpgrade() {
    const std::string name = HeroRules::HeroName(currentID + 1);
    const int top = std::max(maxCharacterLevel - 1, 0);
    // The saved level is limited to valid steps before it is used as an index: with
    // maxCharacterLevel 3 the range is 0 to 2, so a saved 5 is treated as 2.
    const int level = std::clamp(CharacterData::GetCharacterLevel(name), 0, top);
    curCharacterLevel = level;
    const int price = level < int(pricesUpgrade.size()) ? pricesUpgrade[size_t(level)] : 0;
    auto view = HeroRules::WholeUpgrade(level, maxCharacterLevel);
    // Requires a price for this level as well as the rule's consent. ClickUpgrade relies on this
    // when it indexes pricesUpgrade without a check of its own.
    bAvailableUpgrade = view.available && level < int(pricesUpgrade.size());
    if (auto* t = textPriceUpgrade.get()) {
        t->text = "-" + CoinManager::Convert(price);
        t->gameObject()->SetActive(bAvailableUpgrade);
    }
    if (auto* t = textTitleUpgrade.get()) t->text = view.title;
    if (auto* b = btnUpgrade.get()) b->Block(!bAvailableUpgrade);
    if (auto& record = characterConfigs[size_t(currentID)]; record && charInfo)
        charInfo->SyncData(record->Get(UPGRADE_TYPE::ATK, level).Value / maxValues[0],
                           record->Get(UPGRADE_TYPE::HP, level).Value / maxValues[1]);
}

// The opening slide has no outgoing hero, so it moves slot 1 alone from side 2 to the centre.
// Arrow clicks are refused until the move reports its end.
void SelectCharacterManager::FirstSlide() {
    bBlock = true;
    if (auto* c = characterContainer.get()) c->GetPreview(currentID, tPos[2], tPos[0], true, Owned(currentID));
    if (auto* slot = selectsCharacter[1].get())
        slot->Move(0, fspeed, tPos[2], tPos[0], [self = engine::Ref<SelectCharacterManager>(this)] {
            if (auto* s = self.get()) s->bBlock = false;
        });
    else
        bBlock = false;
}

// Forward, the new hero enters from side 2 and the old one leaves to side 1; backward swaps the
// sides. If bShow is 0, slot 0 comes in, bShow becomes 1 and slot 1 goes out, ready to take the
// next picture.
void SelectCharacterManager::Slide(bool forward) {
    const engine::Vec2 entry = forward ? tPos[2] : tPos[1], exit = forward ? tPos[1] : tPos[2];
    const int incoming = bShow;
    bShow = 1 - bShow;
    if (auto* c = characterContainer.get()) c->GetPreview(currentID, entry, tPos[0], true, Owned(currentID));
    bBlock = true;
    if (auto* slot = selectsCharacter[incoming].get())
        slot->Move(0, fspeed, entry, tPos[0], [self = engine::Ref<SelectCharacterManager>(this)] {
            if (auto* s = self.get()) s->bBlock = false;
        });
    else
        bBlock = false;
    if (auto* slot = selectsCharacter[1 - incoming].get()) slot->Move(0, fspeed, tPos[0], exit);
    // When a gift or trial concerns the hero already on display, both indexes are equal; sending
    // the old figure out would then remove the one just brought in.
    if (lateID != currentID)
        if (auto* c = characterContainer.get()) c->GetPreview(lateID, tPos[0], exit, false, Owned(lateID));
}

void SelectCharacterManager::ClickNext() {
    // A click during a slide is dropped, since both picture slots are still in use.
    if (bBlock) return;
    lateID = currentID;
    // Wraps around: with ten heroes, index 9 is followed by 0.
    currentID = (currentID + 1) % numberChar;
    // Browsing gives up a kept selection, and it must do so before SyncDisplay, which would
    // otherwise not save the newly shown hero.
    keepSelection_ = false;
    if (auto* m = statusManager.get()) m->SelectCharacter(currentID, false, true);
    // The picture goes to the free slot.
    SyncDisplay();
    Slide(true);
}

void SelectCharacterManager::ShowHero(int index) {
    if (index < 0 || index >= numberChar || index == currentID) return;
    lateID = currentID;
    currentID = index;
    keepSelection_ = false;
    if (auto* m = statusManager.get()) m->SelectCharacter(currentID, false, true);
    SyncDisplay();
    Slide(true);
}

// Picks up heroes unlocked elsewhere. The loop starts at 1 because the first hero is owned from
// Awake on, and it only ever adds ownership.
void SelectCharacterManager::SyncSaved() {
    for (int i = 1; i < numberChar; ++i) {
        // Heroes with a lasting unlock need no second look, but one on trial does, as it may have
        // been bought since and then loses its countdown.
        if (bUnlockeds[size_t(i)] && !bTrysHero[size_t(i)]) continue;
        if (!CharacterData::GetCharacterUnlock(HeroRules::HeroName(i + 1))) continue;
        bUnlockeds[size_t(i)] = bCanUnlockeds[size_t(i)] = true;
        bTrysHero[size_t(i)] = false;
        if (auto* c = characterContainer.get()) c->UnlockCharacter(i);
    }
    const int index = IndexOnScreen(CharacterData::CurrentCharacterID());
    if (index < 0) {
        // A hero this screen does not list was selected on the cards: it stays selected.
        keepSelection_ = true;
        SyncDisplay();
        return;
    }
    if (index != currentID) {
        // ShowHero clears keepSelection_ and refreshes the display itself, so nothing more is
        // needed on this path.
        ShowHero(index);
        return;
    }
    keepSelection_ = false;
    SyncDisplay();
}

void SelectCharacterManager::ClickPreview() {
    if (bBlock) return;
    lateID = currentID;
    // Wraps the other way: index 0 goes to the last hero, 9 of ten.
    currentID = currentID == 0 ? numberChar - 1 : currentID - 1;
    keepSelection_ = false;
    if (auto* m = statusManager.get()) m->SelectCharacter(currentID, false, true);
    SyncDisplay();
    Slide(false);
}

void SelectCharacterManager::ClickUnlock() {
    auto& record = characterConfigs[size_t(currentID)];
    // Repeats the conditions that show the coin button, so a stray click cannot sell an owned,
    // level-locked or non-coin hero.
    if (!record || Owned(currentID) || record->TypeUnlock != TYPE_UNLOCK::Gold || !bCanUnlockeds[size_t(currentID)]) return;
    const int price = int(record->ValueToUnlock);
    auto* wallet = CoinManager::Instance();
    if (!wallet || !wallet->CheckCoin(price)) return;
    // The price is passed as a negative amount, and the unlock follows only once the wallet has
    // accepted it.
    if (!wallet->PurchaseCoin(-price)) return;
    spdlog::info("hero {} bought for {} coins", shownName_, price);
    CommonUnlock();
}

// Shared end of the coin and video unlocks, always for the hero at currentID. The hero is already
// in the centre, so there is no slide; the panels are switched, the countdown hidden and the
// selection saved directly.
void SelectCharacterManager::CommonUnlock() {
    const std::string name = HeroRules::HeroName(currentID + 1);
    CharacterData::SetCharacterUnlock(name);
    bUnlockeds[size_t(currentID)] = true;
    bTrysHero[size_t(currentID)] = false;
    if (auto* c = characterContainer.get()) c->UnlockCharacter(currentID);
    if (auto* m = statusManager.get()) m->SelectCharacter(currentID, true, true);
    Active(rects[1], true);
    Active(rects[0], false);
    keepSelection_ = false;
    CharacterData::SetCurrentCharacterID(name);
    RefreshUpgrade();
    if (auto* t = timeTry.get()) t->Show(false);
    if (auto* fx = UIEffectManager::Instance()) fx->PlayEffectBuyHero();
}

void SelectCharacterManager::ClickUpgrade() {
    if (!Owned(currentID)) return;
    const std::string name = HeroRules::HeroName(currentID + 1);
    // This is the clamped level from the last RefreshUpgrade, the same one whose price is on the
    // button. By default level 0 costs 800 and leads to level 1.
    const int level = curCharacterLevel;
    if (bAvailableUpgrade) {
        const int price = pricesUpgrade[size_t(level)];
        auto* wallet = CoinManager::Instance();
        if (wallet && wallet->CheckCoin(price) && wallet->PurchaseCoin(-price)) {
            CharacterData::SetCharacterLevel(name, level + 1);
            // Levels bought one stat at a time on the upgrade screen are kept when they are higher.
            for (auto ut : kStats)
                CharacterData::UpgradeCharacterLevel(
                    name, ut, HeroRules::StatLevelAfterWholeUpgrade(CharacterData::CharacterLevel(name, ut), level + 1));
            // Reloads level, price and availability, so that another click pays for the next step
            // and not this one again.
            RefreshUpgrade();
            if (auto* fx = UIEffectManager::Instance()) fx->UpgradeCharacter();
            spdlog::info("hero {} raised to whole level {}", name, level + 1);
        }
    }
    // The menu's fight tutorial moves on whether or not the coins sufficed.
    if (!TutorialData::bCompleteFight()) {
        if (auto* tutorial = UITutorialFight::Instance()) tutorial->CompleteUpgrade();
        if (auto* menu = MenuManager::Instance()) menu->ShowBlock(true);
    }
}

void SelectCharacterManager::ClickLock() {
    // The same lookup as in Awake, so the popup names the level that really opens the hero: index
    // 8 shows Lv.10.
    const int gate = currentID < int(levesPlayerUnlock.size()) ? levesPlayerUnlock[size_t(currentID)] : 0;
    auto* go = engine::Instantiate(pathLockHero, rectHUD.get());
    auto* popup = go ? go->GetComponent<UILockHero>() : nullptr;
    if (!popup) return;
    popup->Show("Unlock at <color=red> Lv." + std::to_string(gate) + "</color>",
                [self = engine::Ref<SelectCharacterManager>(this)](bool tryIt) {
                    if (auto* s = self.get(); s && tryIt) s->ClickTry();
                });
}

void SelectCharacterManager::ClickTry() {
    auto* ads = AllInOne::Existing();
    // With no ad service or no video ready, the trial is given at once instead of being refused.
    if (!ads || !ads->CheckVideoReward()) {
        StartTry();
        return;
    }
    // Blocked while the video request is open, so that a second click cannot make another one.
    if (auto* b = btnTry.get()) b->Block(true);
    // The result is ignored on purpose of the flow: whichever answer arrives, the trial starts. A
    // refusal from ShowVideoReward is only logged, and the start is still left to this callback.
    auto answer = [self = engine::Ref<SelectCharacterManager>(this)](bool) {
        if (auto* s = self.get()) s->StartTry();
    };
    if (!ads->ShowVideoReward(answer, "trycharacter_c" + std::to_string(currentID + 1), LevelData::LevelPlay()))
        spdlog::info("trial video not shown; the trial starts when the video request answers");
}

void SelectCharacterManager::StartTry() {
    if (BadLogic::bTryLevel) return;  // the trial fight is already on its way
    if (auto* b = btnTry.get()) b->Block(true);
    // These values outlive the scene change and so are set before it. On the next menu load, Awake
    // reads bTryHero and TryCharacterID to bring this hero forward if the flag is still set.
    BadLogic::bTryHero = true;
    BadLogic::bTryLevel = true;
    CharacterData::TryCharacterID = HeroRules::HeroName(currentID + 1);
    spdlog::info("trial fight of {}", CharacterData::TryCharacterID);
    Manager::LoadScene(SceneName::Main, true);
}

void SelectCharacterManager::CheckFight(std::function<void(bool)> callback) {
    bool allowed = Owned(currentID);
    // The flag vectors cover only this screen's heroes, so a kept selection is checked in the save
    // instead of through the hero on display.
    if (keepSelection_) allowed = CharacterData::GetCharacterUnlock(CharacterData::CurrentCharacterID());
    // A day-long trial may have run out while the screen was closed: it is checked against the clock now.
    if (!keepSelection_ && bTrysHero[size_t(currentID)]) {
        const std::string name = HeroRules::HeroName(currentID + 1);
        auto* keeper = TimeManager::Instance();
        // The countdown widget's own clock is preferred when it has one, so the check and the
        // displayed time agree.
        const std::string now = timeTry && timeTry->clock ? timeTry->clock() : TimeManager::System_getCurrentTimeNow();
        // The trial runs only if its mark is still saved, the day has not changed and time
        // remains. Without a TimeManager the day test is passed over and the other two decide.
        const bool running = CharacterData::GetCharacterUnlockTry(name) && (!keeper || keeper->bSameDay) &&
                             TrialClock::Remaining(CharacterData::GetTime_CharacterUnlockTry(name), now) > 0;
        if (!running) {
            // The saved mark goes first, then the flags; Owned is asked again because a hero
            // bought in the meantime may still fight.
            CharacterData::SetCharacterUnlockTry(name, false);
            Expired(currentID);
            allowed = Owned(currentID);
        }
    }
    spdlog::info("campaign check: hero {} {}", keepSelection_ ? CharacterData::CurrentCharacterID() : shownName_,
                 allowed ? "may fight" : "is not owned");
    // The caller gets its answer before the popup is created, and an empty callback is allowed.
    if (callback) callback(allowed);
    if (allowed) return;
    auto* go = engine::Instantiate(pathSelect, rectHUD.get());
    if (auto* popup = go ? go->GetComponent<UISelectCharacter>() : nullptr)
        popup->Show([self = engine::Ref<SelectCharacterManager>(this)](bool yes) {
            if (auto* s = self.get()) s->OnSelectAnswer(yes);
        });
}

void SelectCharacterManager::OnSelectAnswer(bool yes) {
    // Yes leaves the unowned hero on display with its unlock controls; any other answer slides
    // back to the saved selection.
    if (yes) return;
    lateID = currentID;
    int n = HeroRules::HeroNumber(CharacterData::CurrentCharacterID());
    // Hero number 4 becomes index 3; a number outside the screen falls back to the first hero.
    currentID = n - 1 >= 0 && n - 1 < numberChar ? n - 1 : 0;
    if (auto* m = statusManager.get()) m->SelectCharacter(currentID, false, true);
    SyncDisplay();
    Slide(true);
}

void SelectCharacterManager::ShowUpgrade() {
    if (auto* g = rects[1].get()) g->transform()->SetAsLastSibling();
}

void SelectCharacterManager::_UnlockHero(const UnlockCharacter& u) {
    const std::string name = HeroRules::HeroName(u.ID);
    if (name.empty()) {
        spdlog::warn("gifted hero number {} is not a hero; nothing is unlocked", u.ID);
        return;
    }
    // Ownership is saved before the range check, so a hero beyond this screen is not lost.
    CharacterData::SetCharacterUnlock(name);
    const int index = u.ID - 1;
    if (index >= numberChar) {
        // A hero this screen does not list is owned and selected; the screen keeps showing its hero.
        keepSelection_ = true;
        CharacterData::SetCurrentCharacterID(name);
        return;
    }
    lateID = currentID;
    currentID = index;
    keepSelection_ = false;
    // Set before SyncDisplay, which then shows the owned panel without a level lock and saves the
    // hero as the selection.
    bUnlockeds[size_t(index)] = bCanUnlockeds[size_t(index)] = true;
    bTrysHero[size_t(index)] = false;
    if (auto* m = statusManager.get()) m->SelectCharacter(currentID, false, true);
    SyncDisplay();
    Slide(true);
}

// Updates the screen for a trial but does not write the trial's own record. A hero beyond the
// screen is just selected and kept, without a slide.
void SelectCharacterManager::TryHeroReward(int n) {
    const int index = n - 1;
    if (index < 0 || index >= numberChar) {
        const std::string name = HeroRules::HeroName(n);
        if (!name.empty()) {
            keepSelection_ = true;
            CharacterData::SetCurrentCharacterID(name);
        }
        return;
    }
    lateID = currentID;
    currentID = index;
    keepSelection_ = false;
    bUnlockeds[size_t(index)] = bCanUnlockeds[size_t(index)] = true;
    // A hero the player already owns is not marked as on trial, so it shows no countdown and
    // cannot expire.
    bTrysHero[size_t(index)] = !CharacterData::GetCharacterUnlock(HeroRules::HeroName(n));
    if (auto* m = statusManager.get()) m->SelectCharacter(currentID, false, true);
    SyncDisplay();
    Slide(true);
}

}  // namespace game
