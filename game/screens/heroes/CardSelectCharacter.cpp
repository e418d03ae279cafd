// A hero card: set-up from the hero's record and display asset, focus look and shade fade, buy and unlock.
#include "game/screens/heroes/CardSelectCharacter.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Format.h"
#include "game/economy/CoinManager.h"
#include "game/heroes/CharacterUI.h"
#include "game/heroes/HeroRules.h"
#include "game/screens/heroes/BuyHeroTutorial.h"
#include "game/screens/heroes/CardSelectCharacterManager.h"
#include "game/screens/heroes/TrialWidgets.h"
#include "game/screens/menu/MenuManager.h"
#include "game/shell/saved/CharacterData.h"
#include "game/shell/saved/TutorialData.h"

namespace game {
namespace {
// Builds a hero card from a hero index and carries it through focus, purchase and unlock. Validate
// loads the record and sets `bUnlocked`, which Start then reads to choose the buttons to bind, so
// Validate has to come first. A coin or gem purchase runs from ClickBuy through the carousel's
// confirm popup to CallbackYes; a video unlock comes back through a callback. Both ways are meant
// to end in UnlockCharacter, which stores the ownership and turns the card into an owned one.
// Focus changes enter through _Move and finish in FocusArrived.
void Enable(const engine::Ref<engine::Image>& image, bool on) {
    if (auto* i = image.get()) i->enabled = on;
}
void Active(const engine::Ref<engine::GameObject>& go, bool on) {
    if (auto* g = go.get()) g->SetActive(on);
}
void Tint(const engine::Ref<engine::Image>& image, engine::Color c) {
    if (auto* i = image.get()) i->color = c;
}
// Resizes the image to the picture's own size after the load, so a size given to it earlier is not
// kept.
void Sprite(const engine::Ref<engine::Image>& image, const std::string& path) {
    if (auto* i = image.get()) {
        i->SetSprite(path);
        i->SetNativeSize();
    }
}
// Black at an alpha given in 0..255, turned into the 0..1 range of the colour: 51 gives 0.2.
engine::Color Shade(uint8_t alpha) { return {0, 0, 0, float(alpha) / 255.f}; }
}  // namespace

// With `row.full` 3 and `row.half` set, children 0 to 2 become full, child 3 becomes half and
// child 4 is left alone. A child without an image is skipped but still uses up its place in the
// count.
void StarsCharacter::SetStar(float number) {
    const auto row = HeroRules::Stars(number);
    auto* t = transform();
    for (int k = 0; k < t->ChildCount(); ++k) {
        auto* img = t->GetChild(k)->gameObject()->GetComponent<engine::Image>();
        if (!img) continue;
        if (k < row.full)
            img->SetSprite(kFull);
        else if (k == row.full && row.half) {
            img->SetSprite(kHalf);
            img->SetNativeSize();
        }
    }
}

void SubPowCharacter::SetSub(const std::string& text) {
    if (auto* t = textSub.get()) t->text = text;
}

void SubPowCharacter::Show() {
    bShow = !bShow;
    Active(rectSub, bShow);
}

// Closes without toggling, so it can be called whether or not the caption is open.
void SubPowCharacter::Hide() {
    if (!bShow) return;
    bShow = false;
    Active(rectSub, false);
}

void TypeCharacter::Setup(TYPE_CHAR type) {
    if (auto* t = textTitle.get()) t->text = Name(type);
    Sprite(imgType, "Image/TypeChar/" + std::to_string(int(type)));
}

// The key for the hero's record and its saved ownership. It counts from 1 while `ID` counts from
// 0: index 0 is "C1".
std::string CardSelectCharacter::HeroName() const { return "C" + std::to_string(int(ID) + 1); }

std::shared_ptr<engine::Sprite> CardSelectCharacter::GetSpr() const {
    auto* i = imgCharacter.get();
    return i ? i->sprite : nullptr;
}

// Rounds to the nearest step, so an alpha of 0.5 (127.5) reads as 128. A card without a shade
// reads as 0.
int CardSelectCharacter::FadeAlpha() const {
    auto* i = imgFade.get();
    return i ? int(std::lround(i->color.a * 255.f)) : 0;
}

// The order of `values` has to match the order of the labels in `textStats`: ATK, DEF, HP, SPD.
void CardSelectCharacter::WriteStats(const Character& record) {
    const CharacterStat stats = record.CurrentFormat();
    const float values[4] = {stats.ATK.Value, stats.DEF.Value, stats.HP.Value, stats.SPD.Value};
    for (size_t k = 0; k < textStats.size(); ++k)
        if (auto* t = textStats[k].get()) t->text = engine::Format::General(values[k]);
}

// A negative count shows as 0 and a price below 1 as 1, the same lower bound that SetUpUnlock
// passes to the video unlock, so caption and goal agree.
void CardSelectCharacter::ShowVideoCount(int watched) {
    if (auto* t = textVideoCount.get())
        t->text = engine::Format::D2(std::max(watched, 0)) + "/" + std::to_string(std::max(Price(), 1));
}

// Adds a Scaler and a Mover on each call, which is why it is meant to run once per card. Without a
// record it stops early: `bAvailaibleUnlock` stays false, so ClickBuy does nothing on such a card.
void CardSelectCharacter::Validate(float index, bool focus, bool selected) {
    scaler = gameObject()->AddComponent<Scaler>();
    mover = gameObject()->AddComponent<Mover>();
    ID = index;
    bFocus = focus;
    if (auto* t = textIndex.get()) t->text = std::to_string(int(index));
    // With no transition the buttons do not change their look by state, for instance when
    // ChangeSelected makes the select button non-interactable.
    for (auto* b : {btnUpgrade.get(), btnSelect.get(), btnBuy.get(), btnTry.get()})
        if (b) b->transition = engine::SelectableTransition::None;
    const int number = int(index) + 1;
    Sprite(imgPow, "Image/Pow/pow" + std::to_string(number));
    const std::string name = HeroName();
    record_ = Character::Load(name);
    if (!record_) {
        spdlog::error("hero card {}: no record \"CharacterConfig/{}\"; the card stays empty", name, name);
        return;
    }
    const Character& record = *record_;
    if (auto* badge = typeCharacter.get()) badge->Setup(record.type_Char);
    if (auto* stars = starsCharacter.get()) stars->SetStar(record.star);
    if (auto* sub = subPowCharacter.get()) sub->SetSub(record.subPow);
    textLock = record.textLock;
    WriteStats(record);
    if (auto* w = imgWeapon.get()) {
        // A hero without a weapon gets its weapon image switched off, and no picture is looked up
        // for it.
        w->enabled = record.weaponID != WeaponID::None;
        if (w->enabled) Sprite(imgWeapon, std::string("WeaponIMG/") + Name(record.weaponID));
    }
    // Without a display asset the card falls back to the "C" name as its title and keeps the
    // figure picture it was made with.
    if (auto ui = CharacterUI::Load(number)) {
        if (auto* img = imgCharacter.get()) {
            img->SetSprite(ui->Spr);
            img->preserveAspect = true;
        }
        if (auto* t = textName.get()) t->text = ui->Name;
    } else if (auto* t = textName.get()) {
        t->text = name;
    }
    bUnlocked = CharacterData::GetCharacterUnlock(name);
    ChangeSelected(selected);
    // The cover is on while the card is out of focus; _Move keeps it in step from here on.
    Active(layerSetting, !bFocus);
    TypeUnlock = record.TypeUnlock;
    // Has to be set before SetUpUnlock, because Price() reads it for the captions and the video
    // goal.
    ValueToUnlock = record.ValueToUnlock;
    if (!bUnlocked) SetUpUnlock(record);
    // The look is applied now as well: a card waiting out of sight starts only when it comes into the row.
    ApplyOwnedLook();
}

// Turns on the panel for the hero's way of unlocking. The other panels are not turned off here, so
// they are expected to start hidden.
void CardSelectCharacter::SetUpUnlock(const Character& record) {
    const std::string name = HeroName();
    switch (TypeUnlock) {
        case TYPE_UNLOCK::None:
            // A free hero is owned the first time its card is set up.
            bUnlocked = true;
            CharacterData::SetCharacterUnlock(name);
            break;
        case TYPE_UNLOCK::Gold:
            Active(rectGold, true);
            if (auto* t = textGold.get()) t->text = CoinManager::Convert(Price());
            break;
        case TYPE_UNLOCK::Gem:
            Active(rectGem, true);
            if (auto* t = textGem.get()) t->text = CoinManager::Convert(Price());
            break;
        case TYPE_UNLOCK::VideoCount:
            Active(rectVideoCount, true);
            ShowVideoCount(CharacterData::GetValueUnlock(int(ID)));
            break;
        case TYPE_UNLOCK::ShareFacebook: Active(rectShareFB, true); break;
        case TYPE_UNLOCK::ShareTwitter: Active(rectTwitter, true); break;
    }
    // A free hero became owned in the switch above and needs neither a buy button nor a video
    // unlock.
    if (bUnlocked) return;
    // A hero without `bLockHero` can be obtained straight away; a locked one needs the saved
    // release. The normal and the locked buy button are opposites, so one of them shows.
    bAvailaibleUnlock = !record.bLockHero || CharacterData::GetCharacterAvailaibleUnlock(name);
    Active(btnBuyNormal, bAvailaibleUnlock);
    Active(btnBuyLock, !bAvailaibleUnlock);
    // Heroes obtained by videos (or a share, which this game has no way to make) count watched rewarded videos.
    if (TypeUnlock == TYPE_UNLOCK::VideoCount || TypeUnlock == TYPE_UNLOCK::ShareFacebook ||
        TypeUnlock == TYPE_UNLOCK::ShareTwitter) {
        auto* video = gameObject()->AddComponent<UnlockVideo>();
        unlockVideo = video;
        engine::Ref<CardSelectCharacter> self(this);
        // Set before Sync, so a count reported from within Sync would already reach the caption.
        video->onCount = [self](int watched) {
            if (auto* c = self.get()) c->ShowVideoCount(watched);
        };
        // Completion goes through the carousel when there is one, by hero number (index 4 is
        // passed as 5), and otherwise straight to this card.
        video->Sync(int(ID), std::max(Price(), 1), [self] {
            auto* c = self.get();
            if (!c) return;
            if (auto* m = c->manager.get())
                m->UnlockCharacterDaily(int(c->ID) + 1);
            else
                c->UnlockCharacter();
        });
    }
}

void CardSelectCharacter::Start() {
    // Remembers the shade's alpha as it was laid out, before a fade changes it: 0.6 becomes 153.
    // FadeShade starts from this value, and _Move and FocusArrived restore it.
    if (auto* fade = imgFade.get()) alphaNormal = uint8_t(std::clamp(std::lround(fade->color.a * 255.f), 0L, 255L));
    engine::Ref<CardSelectCharacter> self(this);
    if (bUnlocked) {
        BindOwned();
    } else {
        // These listeners stay attached after an unlock; ClickBuy then returns at once because of
        // `bUnlocked`.
        if (auto* b = btnBuy.get()) b->onClick.AddListener([self] {
                if (auto* c = self.get()) c->ClickBuy();
            });
        if (auto* b = btnTry.get()) b->onClick.AddListener([self] {
                auto* c = self.get();
                if (auto* m = c ? c->manager.get() : nullptr) m->ClickTry(c->ID);
            });
    }
    ApplyOwnedLook();
}

// Derives the look from `bUnlocked`, `bFocus` and `bSelected` alone, so it can be repeated at any
// time. The focus frame is for a focused card that is not the selected one.
void CardSelectCharacter::ApplyOwnedLook() {
    Active(rectUnlock, bUnlocked);
    Active(rectLock, !bUnlocked);
    Tint(imgCharacter, colorStatus[bUnlocked ? 0 : 1]);
    Tint(imgWeapon, colorStatus[bUnlocked ? 0 : 1]);
    Enable(imgFocus, bFocus && !bSelected);
    Enable(imgFade, !bFocus);
}

void CardSelectCharacter::BindOwned() {
    // AddListener adds to what is there, so a second binding would run each action twice per
    // press. Start and UnlockCharacter can both get here.
    if (ownedBound_) return;
    ownedBound_ = true;
    engine::Ref<CardSelectCharacter> self(this);
    if (auto* b = btnUpgrade.get()) b->onClick.AddListener([self] {
            auto* c = self.get();
            if (!c) return;
            // The upgrade screen opens on this card's hero.
            CharacterData::IFocusCharId = int(c->ID) + 1;
            if (auto* menu = MenuManager::Instance()) menu->ClickUpgrade();
        });
    if (auto* b = btnSelect.get()) b->onClick.AddListener([self] {
            auto* c = self.get();
            if (!c) return;
            // The card marks itself first and then reports its index, leaving the rest of the
            // selection to the carousel.
            c->ChangeSelected(true);
            if (auto* m = c->manager.get()) m->ChangSelect(c->ID);
        });
}

void CardSelectCharacter::ChangeSelected(bool selected) {
    bSelected = selected;
    if (auto* t = textSelected.get()) t->text = selected ? "SELECTED" : "SELECT";
    Enable(imgSelect, selected);
    Enable(imgCheck, selected);
    if (auto* b = btnSelect.get()) b->interactable = !selected;
    // Turns the frame off for either value of `selected`; ApplyOwnedLook and FocusArrived are the
    // places that turn it on.
    if (bFocus) Enable(imgFocus, false);
}

// Losing the focus takes effect at once, with the shade back at full strength. Gaining it starts
// the shade's fade now, while the frame and the end of the page change wait for the arrival. A
// move that leaves the focus as it was touches neither shade nor frame here.
void CardSelectCharacter::_Move(engine::Vec2 target, float speed, bool isFocus) {
    if (auto* m = mover.get()) {
        std::function<void()> arrived;
        if (isFocus) arrived = [self = engine::Ref<CardSelectCharacter>(this)] {
                if (auto* c = self.get()) c->FocusArrived();
            };
        m->_Move(target, speed, std::move(arrived));
    }
    if (!isFocus && bFocus) {
        bFocus = false;
        // A fade still running would go on lowering the alpha that is restored just below.
        if (fade_) StopCoroutine(fade_);
        Enable(imgFocus, false);
        Enable(imgFade, true);
        Tint(imgFade, Shade(alphaNormal));
    } else if (isFocus && !bFocus) {
        bFocus = true;
        if (fade_) StopCoroutine(fade_);
        fade_ = StartCoroutine(FadeShade());
    }
    Active(layerSetting, !bFocus);
}

void CardSelectCharacter::_Scale(float value, float speed) {
    if (auto* s = scaler.get()) s->Scale(value, speed);
}

// Lowers the shade by one FadeStep per frame, starting from the laid-out alpha and ending once it
// reaches 0.
engine::Routine CardSelectCharacter::FadeShade() {
    int alpha = alphaNormal;
    while (true) {
        alpha = HeroRules::FadeStep(alpha);
        Tint(imgFade, Shade(uint8_t(alpha)));
        if (alpha <= 0) co_return;
        co_await engine::NextFrame{};
    }
}

void CardSelectCharacter::FocusArrived() {
    // Switched off before its alpha is put back to full, so the restored shade is not seen; it is
    // then ready for the next time the card loses the focus.
    Enable(imgFade, false);
    Enable(imgFocus, !bSelected);
    Tint(imgFade, Shade(alphaNormal));
    // The page change ends with the arrival of the card taking the centre.
    if (auto* m = manager.get()) m->UnBlock(int(ID));
}

void CardSelectCharacter::ClickBuy() {
    // An owned hero, or one whose lock has not been released, does not react to the press.
    if (bUnlocked || !bAvailaibleUnlock) return;
    auto* wallet = CoinManager::Instance();
    switch (TypeUnlock) {
        case TYPE_UNLOCK::Gold:
        case TYPE_UNLOCK::Gem: {
            const bool enough = wallet && (TypeUnlock == TYPE_UNLOCK::Gold ? wallet->CheckCoin(Price()) : wallet->CheckGem(Price()));
            if (!enough) return;  // the wallet's not-enough popup is open
            engine::Ref<CardSelectCharacter> self(this);
            // Handed to the confirm popup as its yes action. If the card is gone by the time of
            // the answer it returns false, and no new hero is shown.
            auto pay = [self] {
                auto* c = self.get();
                return c && c->CallbackYes();
            };
            // The payment waits for the player's yes when there is a carousel to ask through;
            // without one it is made directly.
            if (auto* m = manager.get())
                m->ShowConfirmCharacter(pay, GetSpr());
            else
                pay();
            break;
        }
        case TYPE_UNLOCK::VideoCount:
        case TYPE_UNLOCK::ShareFacebook:
        case TYPE_UNLOCK::ShareTwitter:
            // One rewarded video per press; the unlock comes with the last one needed.
            if (auto* v = unlockVideo.get()) v->ClickUnlock();
            break;
        default: break;
    }
}

// Checks ownership and wallet again, since the confirm popup lies between the press and this call.
// The result tells that popup whether to show the new hero.
bool CardSelectCharacter::CallbackYes() {
    if (bUnlocked) return false;
    auto* wallet = CoinManager::Instance();
    if (!wallet) return false;
    bool paid = false;
    // A price is spent by passing it negated: 500 becomes -500. For types other than Gem and Gold
    // `paid` stays false and the hero stays locked.
    if (TypeUnlock == TYPE_UNLOCK::Gem) paid = wallet->PurchaseGem(-Price());
    if (TypeUnlock == TYPE_UNLOCK::Gold) paid = wallet->PurchaseCoin(-Price());
    if (!paid) {
        spdlog::warn("hero card {}: the price {} was not paid; the hero stays locked", HeroName(), Price());
        return false;
    }
    spdlog::info("hero {} bought on its card for {} {}", HeroName(), Price(), TypeUnlock == TYPE_UNLOCK::Gem ? "gems" : "coins");
    UnlockCharacter();
    return true;
}

// Switches a card to its owned state in place, for purchases and video unlocks alike. The panels
// and tints are set directly, leaving the focus frame and shade as they are.
void CardSelectCharacter::UnlockCharacter() {
    bUnlocked = true;
    Active(rectUnlock, true);
    Active(rectLock, false);
    Tint(imgCharacter, colorStatus[0]);
    Tint(imgWeapon, colorStatus[0]);
    CharacterData::SetCharacterUnlock(HeroName());
    if (!BuyHeroTutorial::Instance()) TutorialData::SetbCompleteBuyHero(true);
    // Start bound the buy and try buttons for a locked hero, so select and upgrade get their
    // actions here. If this ran before Start, the guard in BindOwned stops the second binding.
    BindOwned();
}

// Compares the balances itself instead of using CheckCoin or CheckGem, which open the not-enough
// popup. A balance equal to the price is enough; heroes that are not sold for coins or gems answer
// false.
bool CardSelectCharacter::AvailableUnlock() const {
    auto* wallet = CoinManager::Instance();
    if (bUnlocked || !wallet) return false;
    if (TypeUnlock == TYPE_UNLOCK::Gem) return wallet->Gem() >= Price();
    if (TypeUnlock == TYPE_UNLOCK::Gold) return wallet->coin() >= Price();
    return false;
}

void CardSelectCharacter::StartTutorial() {
    gameObject()->AddComponent<BuyHeroTutorial>()->Init(btnBuy.get(), layerSetting.get(), btnSelect.get());
}

// If the reload fails, the labels keep their old figures.
void CardSelectCharacter::RefeshData() {
    record_ = Character::Load(HeroName());
    if (record_) WriteStats(*record_);
}

}  // namespace game
