// The hero card carousel: creation of the slots, the opening paging, page changes, selection, the conflict check
// before leaving, trials and the two card popups.
#include "game/screens/heroes/CardSelectCharacterManager.h"

#include <spdlog/spdlog.h>

#include <algorithm>

#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "game/fight/levels/LevelData.h"
#include "game/heroes/HeroRules.h"
#include "game/screens/heroes/CardPopups.h"
#include "game/screens/heroes/CardSelectCharacter.h"
#include "game/services/AllInOne.h"
#include "game/shell/core/BadLogic.h"
#include "game/shell/saved/CharacterData.h"
#include "game/shell/core/TaskUtil.h"
#include "game/shell/saved/TutorialData.h"
#include "game/shell/scenes/Manager.h"
#include "game/shell/uikit/LocalPosition.h"

namespace game {
namespace {
/// The hero number of a hero name; 1 when it names no hero.
int NumberOr1(const std::string& name) {
    const int n = HeroRules::HeroNumber(name);
    // Only the low end is handled here; the callers clamp the result to the number of cards.
    return n >= 1 ? n : 1;
}
}  // namespace

// Reads the row as the layout left it: the positions and scales of the cards around the centre
// become the fixed slots to which Change later sends cards, so nothing may move a card before this
// has run. With no container it stops early and numberCard stays 0.
void CardSelectCharacterManager::Awake() {
    if (!instance_) instance_ = engine::Ref<CardSelectCharacterManager>(this);
    _fSpeedMove = fSpeedMove;
    _fSpeedScale = fSpeedScale;
    _numberShow = TYPE == TYPE_SHOW::TYPE_3 ? 1 : TYPE == TYPE_SHOW::TYPE_7 ? 3 : 2;
    auto* box = container.get();
    if (!box) return;
    numberCard = box->ChildCount();
    listCard.clear();
    engine::Ref<CardSelectCharacterManager> self(this);
    // Cards are found by name, and the first gap in the numbering ends the row, so listCard holds
    // exactly numberCard entries.
    for (int k = 0; k < numberCard; ++k) {
        const std::string name = k == 0 ? "CardSelect" : "CardSelect (" + std::to_string(k) + ")";
        auto* child = box->Find(name);
        auto* card = child ? child->gameObject()->GetComponent<CardSelectCharacter>() : nullptr;
        if (!card) {
            spdlog::error("card carousel: no card \"{}\"; the row stops at {} cards", name, k);
            numberCard = k;
            break;
        }
        card->manager = self;
        const int hero = k < int(ListID.size()) ? ListID[size_t(k)] : k;
        card->Validate(float(hero), k == 0, false);
        if (k == 0) posPageNormal = GetLocalPosition(card);
        listCard.emplace_back(card);
    }
    // The slots need a waiting card on each side and at least one card between them.
    _numberShow = std::clamp(_numberShow, 0, std::max((numberCard - 3) / 2, 0));
    leftPos.clear();
    rightPos.clear();
    leftScale.clear();
    rightScale.clear();
    // With 15 cards and two shown on each side this records slots 1, 2 and 3, the last being the
    // waiting one. Moving each card to the front of its siblings in turn leaves them in the order
    // 3, 2, 1.
    for (int k = 1; k <= _numberShow + 1 && k < numberCard; ++k) {
        auto* t = listCard[size_t(k)]->transform();
        rightPos[k] = GetLocalPosition(t);
        rightScale[k] = t->LocalScale();
        t->SetAsFirstSibling();
    }
    // Left slots are counted from the end of the list: with 15 cards, 14 is next to the centre, 13
    // beyond it and 12 waits.
    for (int k = std::max(numberCard - _numberShow - 1, 1); k < numberCard; ++k) {
        auto* t = listCard[size_t(k)]->transform();
        leftPos[k] = GetLocalPosition(t);
        leftScale[k] = t->LocalScale();
    }
    ActivateRow();
}

// With 15 cards and _numberShow 2 this holds for 0 to 3 and 12 to 14; cards 4 to 11 are out.
bool CardSelectCharacterManager::InRow(int k) const { return k <= _numberShow + 1 || k >= numberCard - _numberShow - 1; }

void CardSelectCharacterManager::ActivateRow() {
    // Cards between the two waiting slots are out of sight: they are switched off until they come in.
    for (int k = 0; k < numberCard; ++k)
        if (auto* c = listCard[size_t(k)].get()) c->gameObject()->SetActive(InRow(k));
}

void CardSelectCharacterManager::Start() {
    const std::string saved = CharacterData::CurrentCharacterID();
    iCurrentCharID = std::clamp(saved != "None" ? NumberOr1(saved) : 1, 1, std::max(numberCard, 1));
    curCharID = CharacterID(iCurrentCharID);
    bWaitting = true;
    // Nothing has been rotated yet, so the list position can stand for the hero number, as long as
    // ListID keeps its rising order. An empty row gives number 1 and fails this test.
    if (iCurrentCharID - 1 < numberCard)
        if (auto* card = listCard[size_t(iCurrentCharID - 1)].get()) card->ChangeSelected(true);
    iCurrentCharIDFocus = CharacterData::IFocusCharId = iCurrentCharID;
    ShowFocus(iCurrentCharID - 1);
    if (auto* e = effectLights.get())
        if (auto* card = CardOf(iCurrentCharID - 1)) e->Select(card->transform());
    // With the default speeds, moves go from 2600 to 7800 units per second and scaling from 0.02
    // to 0.06 per frame. EndOpening copies the plain values back.
    _fSpeedMove *= 3;
    _fSpeedScale *= 3;
    Manager::ShowWaiting();
    waitingShown_ = true;
    engine::Ref<CardSelectCharacterManager> self(this);
    // Stats raised on the upgrade screen (opened from a card) show on the cards when it closes.
    unloadListener_ = engine::SceneManager::AddUnloadedListener([self](engine::Scene scene) {
        if (auto* s = self.get(); s && scene.buildIndex == int(SceneName::Upgrade)) s->RefeshData();
    });
    if (BadLogic::bTryHero)
        SelectPage(iCurrentCharID, [self] {
            if (auto* s = self.get()) s->TrialReturn();
        });
    else
        SelectPage(iCurrentCharID, [self] {
            if (auto* s = self.get()) s->EndOpening();
        });
}

// Undoes what would outlive the object. waitingShown_ limits the hiding to a waiting display
// raised by this carousel, and the instance is cleared only when it is this one, so a second
// carousel does not erase the first.
void CardSelectCharacterManager::OnDestroy() {
    if (unloadListener_) engine::SceneManager::RemoveListener(unloadListener_);
    unloadListener_ = 0;
    if (waitingShown_) Manager::HideWaiting();
    waitingShown_ = false;
    if (instance_.get() == this) instance_.reset();
}

void CardSelectCharacterManager::EndOpening() {
    _fSpeedMove = fSpeedMove;
    _fSpeedScale = fSpeedScale;
    // The buy-hero tutorial (switched off: its flag always reads complete) would take the end of the opening.
    if (!TutorialData::bCompleteBuyHero() && !BadLogic::bToUpgrade && !BadLogic::bTutorialStars) {
        engine::Ref<CardSelectCharacterManager> self(this);
        TaskUtil::Schedule(
            this,
            [self] {
                if (auto* s = self.get()) s->CheckBuyHeroTutorial();
            },
            0.25f);
        bWaitting = false;
        return;
    }
    if (waitingShown_) Manager::HideWaiting();
    waitingShown_ = false;
    bWaitting = false;
}

void CardSelectCharacterManager::CheckBuyHeroTutorial() {
    // The first card in page order whose hero can be bought now; the tutorial starts only on the one right of
    // the centre.
    for (size_t i = 0; i < listCard.size(); ++i) {
        auto* card = listCard[i].get();
        if (!card || !card->AvailableUnlock()) continue;
        if (i == 1) card->StartTutorial();
        return;
    }
}

void CardSelectCharacterManager::TrialReturn() {
    BadLogic::bTryHero = false;
    const int n = std::clamp(NumberOr1(CharacterData::TryCharacterID), 1, std::max(numberCard, 1));
    // Start has already paged to the saved hero; this is a second ride. EndOpening follows without
    // waiting for it, so the normal speeds return while the row is still on its way to the tried
    // hero.
    SelectPage(n, nullptr);
    EndOpening();
}

// Turns the hero number into a page and a signed count of steps. From page 2, n = 6 gives target 5
// and +3 steps; from page 5, n = 3 gives target 2 and -3. The way does not wrap: page 0 to 14
// takes fourteen steps, not one.
void CardSelectCharacterManager::SelectPage(int n, std::function<void()> then) {
    const int target = std::clamp(n - 1, 0, std::max(numberCard - 1, 0));
    countPage = 0;
    bNonControl = true;
    bSelectNext = curPage < target;
    StartCoroutine(Paging(target - curPage, std::move(then)));
}

// Makes one click, then waits frame by frame: the click sets blocked, and UnBlock clears it and
// moves countPage by one in the direction of bSelectNext, which has the same sign as steps. Zero
// steps skip the loop. The coroutine owns `then`, because it is called after SelectPage has
// returned.
engine::Routine CardSelectCharacterManager::Paging(int steps, std::function<void()> then) {
    engine::Ref<CardSelectCharacterManager> self(this);
    while (countPage != steps) {
        if (!blocked) {
            if (bSelectNext)
                ClickNext();
            else
                ClickPreview();
        }
        co_await engine::NextFrame{};
    }
    if (then) {
        co_await engine::WaitForSeconds{0.25f};
        // The carousel may be destroyed during the wait, and `then` may itself close it, hence one
        // check before the call and another after it.
        if (self) then();
    }
    if (self) bNonControl = false;
}

// Keeps two things in step: curPage is the page in the centre, and listCard is turned so that
// entry 0 is its card. A click during a running change is dropped, not queued.
void CardSelectCharacterManager::ClickNext() {
    if (blocked || numberCard < 2) return;
    curPage = curPage + 1 >= numberCard ? 0 : curPage + 1;
    std::rotate(listCard.begin(), listCard.begin() + 1, listCard.end());
    Change(true);
}

void CardSelectCharacterManager::ClickPreview() {
    if (blocked || numberCard < 2) return;
    curPage = curPage - 1 < 0 ? numberCard - 1 : curPage - 1;
    // The reverse iterators turn the list the other way: the last entry, just left of the centre,
    // becomes entry 0.
    std::rotate(listCard.rbegin(), listCard.rbegin() + 1, listCard.rend());
    Change(false);
}

// Sends the cards to the slots of their new list positions, so the list must already be rotated.
// After a next with 15 cards the old entry 1 glides to the centre, the old centre is entry 14 and
// glides to the first left slot, and the old entry 3 comes in from the right waiting slot.
void CardSelectCharacterManager::Change(bool next) {
    bNext = next;
    blocked = true;
    // A selection counts for CheckConflict only until the row moves again.
    checkSelect = false;
    ActivateRow();
    auto card = [this](int k) { return listCard[size_t(k)].get(); };
    // The sibling calls below set the stacking: with 15 cards the ones in the row end in the order
    // 12, 3, 2, 1, 13, 14, 0, so the centre card is last and nearer cards follow farther ones.
    for (int k = 1; k <= _numberShow; ++k)
        if (auto* c = card(k)) {
            c->_Move(rightPos[k], _fSpeedMove, false);
            c->_Scale(rightScale[k].x, _fSpeedScale);
            c->transform()->SetAsFirstSibling();
        }
    for (int k = numberCard - _numberShow; k < numberCard; ++k)
        if (auto* c = card(k)) {
            c->_Move(leftPos[k], _fSpeedMove, false);
            c->_Scale(leftScale[k].x, _fSpeedScale);
            c->transform()->SetAsLastSibling();
        }
    if (auto* c = card(0)) {
        c->_Move(posPageNormal, _fSpeedMove, true);
        c->_Scale(1, _fSpeedScale);
        c->transform()->SetAsLastSibling();
    }
    // The cards in the two waiting slots jump there.
    auto snap = [&](int k, engine::Vec2 pos, engine::Vec2 scale) {
        auto* c = card(k);
        if (!c) return;
        if (auto* m = c->mover.get()) m->_Move(pos, 0);
        if (auto* s = c->scaler.get()) s->Scale(scale.x, 0);
        SetLocalPosition(c, pos);
        c->transform()->SetLocalScale(scale);
        c->transform()->SetAsFirstSibling();
    };
    const int right = _numberShow + 1, left = numberCard - _numberShow - 1;
    if (right < numberCard && right != 0) snap(right, rightPos[right], rightScale[right]);
    // In a row of two cards both waiting slots are entry 1; the test keeps it from being placed
    // twice.
    if (left > 0 && left != right) snap(left, leftPos[left], leftScale[left]);
}

// Clearing blocked lets Paging or the buttons make the next change. Hero numbers start at 1, so
// index 4 is published as 5.
void CardSelectCharacterManager::UnBlock(int index) {
    countPage += bSelectNext ? 1 : -1;
    blocked = false;
    iCurrentCharIDFocus = CharacterData::IFocusCharId = index + 1;
    ShowFocus(index);
}

void CardSelectCharacterManager::ShowFocus(int index) {
    if (auto* dots = statusBar.get()) dots->Index(index);
    auto* e = effectLights.get();
    if (!e) return;
    if (auto* card = CardOf(index))
        e->Focus(card->transform());
    else
        e->StopFocus();
}

// Clears the mark on the other cards but does not set it on the chosen one. Setting checkSelect
// lets CheckConflict leave without paging back.
void CardSelectCharacterManager::ChangSelect(float index) {
    checkSelect = true;
    iCurrentCharID = int(index) + 1;
    curCharID = CharacterID(std::clamp(iCurrentCharID, 0, 15));
    CharacterData::SetCurrentCharacterID(CharacterData::IcharIDToString(int(index)));
    for (auto& ref : listCard)
        if (auto* c = ref.get(); c && int(c->ID) != int(index)) c->ChangeSelected(false);
    if (auto* e = effectLights.get())
        if (auto* card = CardOf(int(index))) e->Select(card->transform());
    spdlog::info("hero cards: {} selected", CharacterData::CurrentCharacterID());
}

// With hero 3 selected, hero 7 focused and no selection since the last page change, the row pages
// four back before `then` runs. Otherwise `then` runs at once, inside this call. The waiting
// display raised here is taken down by OnDestroy.
void CardSelectCharacterManager::CheckConflict(std::function<void()> then) {
    if (!checkSelect && iCurrentCharID != iCurrentCharIDFocus) {
        spdlog::info("{}Conflict", gameObject()->name);
        _fSpeedMove *= 3;
        _fSpeedScale *= 3;
        Manager::ShowWaiting();
        waitingShown_ = true;
        SelectPage(iCurrentCharID, std::move(then));
        return;
    }
    if (!checkSelect) spdlog::info("{}Same", gameObject()->name);
    if (then) then();
}

void CardSelectCharacterManager::ClickTry(float index) {
    if (BadLogic::bTryLevel) return;  // a trial fight is already on its way
    checkSelect = true;
    // Stored before the video is asked for, since CallBackTry takes the hero from here.
    triedIndex_ = int(index);
    Hide();
    engine::Ref<CardSelectCharacterManager> self(this);
    auto* ads = AllInOne::Existing();
    // With no video to show the try is free, as on the select screen; a video not watched to the end tries nothing.
    if (!ads || !ads->CheckVideoReward()) {
        CallBackTry(true);
        return;
    }
    auto answer = [self](bool watched) {
        if (auto* s = self.get()) s->CallBackTry(watched);
    };
    if (!ads->ShowVideoReward(answer, "trycharacter_c" + std::to_string(triedIndex_ + 1), LevelData::LevelPlay()))
        spdlog::info("hero cards: the trial video was not accepted");
}

void CardSelectCharacterManager::CallBackTry(bool answer) {
    if (!answer) {
        triedIndex_ = -1;
        Show();
        return;
    }
    // A yes with no try pending, such as one after a refusal has reset the index, starts nothing.
    if (triedIndex_ < 0) return;
    Manager::ShowWaiting();
    waitingShown_ = true;
    // The trial fight plays the tried hero, and the menu brings it forward afterwards.
    CharacterData::TryCharacterID = HeroRules::HeroName(triedIndex_ + 1);
    // Start reads this flag at the next opening and reaches the tried hero through TrialReturn.
    BadLogic::bTryHero = true;
    spdlog::info("hero cards: trial fight of {}", CharacterData::TryCharacterID);
    ScheduleGameTime(0.5f, [] {
        BadLogic::bTryLevel = true;
        Manager::LoadScene(SceneName::Main, true);
    });
}

// The popup is made on first use and kept. It goes beside rectBlock, not inside it, so switching
// the block off does not hide it, and it is moved last on each call because other popups may have
// been added since.
void CardSelectCharacterManager::ShowConfirmCharacter(std::function<bool()> yes, std::shared_ptr<engine::Sprite> sprite) {
    if (!uiConfirmCharacter) {
        auto* block = rectBlock.get();
        auto* go = engine::Instantiate(pathPrefix, block ? block->transform()->Parent() : transform());
        uiConfirmCharacter = go ? go->GetComponent<UIConfirmUnlockCharacter>() : nullptr;
    }
    if (auto* popup = uiConfirmCharacter.get()) {
        popup->transform()->SetAsLastSibling();
        popup->SETUP(std::move(yes), nullptr, std::move(sprite));
    }
    spdlog::info("ShowConfirmCharacter");
}

// Searches by hero index, because listCard turns with each page and a position in it does not tell
// the hero.
CardSelectCharacter* CardSelectCharacterManager::CardOf(int index) const {
    for (auto& ref : listCard)
        if (auto* c = ref.get(); c && int(c->ID) == index) return c;
    return nullptr;
}

void CardSelectCharacterManager::UnlockCharacterDaily(int n) {
    auto* card = CardOf(n - 1);
    if (!card) {
        spdlog::warn("hero cards: no card for hero number {}; nothing is unlocked", n);
        return;
    }
    auto* block = rectBlock.get();
    auto* go = engine::Instantiate(UICharacterShow::kTemplate, block ? block->transform()->Parent() : transform());
    auto* popup = go ? go->GetComponent<UICharacterShow>() : nullptr;
    if (popup) popup->transform()->SetAsLastSibling();
    // The popup is filled before UnlockCharacter changes the card's state, and the hero is
    // unlocked even when no popup could be made.
    if (!card->GetUnlocked()) {
        if (popup) popup->SETUP(card->GetSpr(), TYPE_UNLOCK::None, 0);
        card->UnlockCharacter();
    } else if (popup) {
        popup->SETUP(card->GetSpr(), card->GetTypeUnlock(), card->Price());
    }
}

void CardSelectCharacterManager::RefeshData() {
    for (auto& ref : listCard)
        if (auto* c = ref.get()) c->RefeshData();
}

void CardSelectCharacterManager::Show() {
    if (auto* c = container.get()) c->gameObject()->SetActive(true);
    if (auto* b = rectBlock.get()) b->SetActive(false);
}

void CardSelectCharacterManager::Hide() {
    if (auto* c = container.get()) c->gameObject()->SetActive(false);
    if (auto* b = rectBlock.get()) b->SetActive(true);
}


}  // namespace game
