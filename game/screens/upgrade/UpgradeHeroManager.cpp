// The upgrade screen's rules: prices, gates, payment, level pips, the carousel and its floating texts.
#include "game/screens/upgrade/UpgradeHeroManager.h"

#include <spdlog/spdlog.h>

#include <algorithm>

#include "engine/core/Format.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/ui/RectTransform.h"
#include "game/economy/CoinManager.h"
#include "game/economy/VipMemberData.h"
#include "game/heroes/HeroRules.h"
#include "game/screens/upgrade/TutorialUpgradeHero.h"
#include "game/shell/audio/AudioUIManager.h"
#include "game/shell/core/BadLogic.h"
#include "game/shell/core/GameTypes.h"
#include "game/shell/saved/CharacterData.h"
#include "game/shell/saved/GameData.h"
#include "game/shell/saved/TutorialData.h"
#include "game/shell/scenes/Manager.h"

namespace game {

// ---- pips ----
void BoxUpgrade::Clear() {
    isCurrent = false;
    // The blink has to stop before the images are set, or its next tick would flip them again.
    StopAllCoroutines();
    if (auto* b = background.get()) b->enabled = true;
    if (auto* a = active.get()) a->enabled = false;
    if (auto* e = effect.get()) e->enabled = false;
}

void BoxUpgrade::SetActive() {
    isCurrent = false;
    StopAllCoroutines();
    if (auto* b = background.get()) b->enabled = false;
    if (auto* a = active.get()) a->enabled = true;
    if (auto* e = effect.get()) e->enabled = false;
}

void BoxUpgrade::SetCurrent() {
    StopAllCoroutines();
    isCurrent = true;
    if (auto* b = background.get()) b->enabled = false;
    if (auto* a = active.get()) a->enabled = true;
    if (auto* e = effect.get()) e->enabled = false;
    // A coroutine needs an active object. A pip made current while its tab is hidden stays
    // steadily lit instead of blinking.
    if (gameObject()->activeInHierarchy()) StartCoroutine(Blink());
}

engine::Routine BoxUpgrade::Blink() {
    // SetCurrent leaves `active` on and `effect` off, and both flip together, so one shows while
    // the other is hidden. The loop has no end of its own; Clear, SetActive, SetCurrent and
    // OnDisable stop it.
    for (;;) {
        co_await engine::WaitForSeconds{duration};
        if (auto* a = active.get()) a->enabled = !a->enabled;
        if (auto* e = effect.get()) e->enabled = !e->enabled;
    }
}

void BoxUpgrade::OnDisable() { StopAllCoroutines(); }

// ---- floating texts ----
void TextUpgrade::Awake() {
    if (!mover) mover = gameObject()->AddComponent<Mover>();
    // The resting place is read once, before any move, and each Play begins from it; reading it
    // later could catch the text in mid-flight.
    if (auto* rt = engine::RectTransform::Of(this)) start_ = rt->anchoredPosition;
    if (auto* t = text.get()) t->enabled = false;
}

void TextUpgrade::Stop() {
    StopAllCoroutines();
    bPlaying = false;
    if (auto* t = text.get()) t->enabled = false;
}

// Runs in two steps: the text rises by `target`, then the mover's callback starts Fade, which
// carries it one more `target` while it vanishes. `bPlaying` stays set through both, and a call in
// that time is dropped.
void TextUpgrade::Play(const std::string& s) {
    if (bPlaying) return;
    bPlaying = true;
    if (auto* t = text.get()) {
        t->enabled = true;
        t->text = s;
        t->color.a = 1;
    }
    if (auto* rt = engine::RectTransform::Of(this)) rt->SetPosition(start_);
    engine::Ref<TextUpgrade> self(this);
    mover->_Move(start_ + target, 200, [self] {
        if (auto* t = self.get()) t->StartCoroutine(t->Fade());
    });
}

engine::Routine TextUpgrade::Fade() {
    mover->_Move(start_ + target + target, 250);
    float t = 0;
    while (t < 0.25f) {
        co_await engine::NextFrame{};
        t += engine::Time::unscaledDeltaTime;
        // Falls in a straight line over a quarter of a second: at t = 0.1 alpha is 0.6. The max
        // catches the last frame, where t overshoots 0.25 and the result would be negative.
        if (auto* x = text.get()) x->color.a = std::max(0.f, 1.f - t / 0.25f);
    }
    bPlaying = false;
    if (auto* x = text.get()) x->enabled = false;
}

void EffectUpgrade::Play(const std::string& s) {
    bool handed = false;
    for (auto& r : texts)
        if (auto* t = r.get(); t && !t->bPlaying) {
            t->Play(s);
            handed = true;
        }
    if (!handed && !texts.empty())
        if (auto* first = texts.front().get()) {
            // Reached when no text was free. Stop clears `bPlaying`, without which Play would
            // return at once; the newest gain so replaces the oldest slot's message.
            first->Stop();
            first->Play(s);
        }
}

// ---- report popup and lock ----
void UIUpgradeReport::Show(const std::string& title, const std::string& sub) {
    if (auto* t = textTitle.get()) t->text = title;
    if (auto* t = textSub.get()) t->text = sub;
    if (auto* a = animPop.get()) a->show();
}

void UIUpgradeReport::Hide() {
    if (auto* a = animPop.get()) a->hide();
}

void LockPanel::Show() {
    // The unlock button waits until the panel has finished fading in; FadeTo switches it on at the
    // end.
    if (auto* b = tBtnUnlock.get()) b->SetActive(false);
    StopAllCoroutines();
    if (gameObject()->activeInHierarchy()) StartCoroutine(FadeTo(minValue, maxValue, true));
}

void LockPanel::Hide() {
    // An inactive object cannot run the fade, and there is nothing on screen to fade.
    if (!gameObject()->activeInHierarchy()) return;
    StopAllCoroutines();
    StartCoroutine(FadeTo(maxValue, minValue, false));
}

void LockPanel::OnDisable() { StopAllCoroutines(); }

// `from` and `to` are alphas on a 0 to 255 scale, divided down for the colour. Halfway from 0 to
// 200, k is 0.5 and alpha 100/255, about 0.39. The value is written before the end test, so the
// last pass lands exactly on `to`.
engine::Routine LockPanel::FadeTo(int from, int to, bool showButton) {
    float t = 0;
    for (;;) {
        const float k = std::min(t / 0.25f, 1.f);
        if (auto* i = img.get()) i->color.a = (float(from) + (float(to) - float(from)) * k) / 255.f;
        if (k >= 1) break;
        co_await engine::NextFrame{};
        t += engine::Time::unscaledDeltaTime;
    }
    if (showButton)
        if (auto* b = tBtnUnlock.get()) b->SetActive(true);
}

// ---- stat rows ----
void StatHero::Start() {
    engine::Ref<StatHero> self(this);
    if (auto* b = btnCoin.get()) b->Register([self] {
            if (auto* s = self.get()) s->ClickCoin();
        });
    if (auto* b = btnGem.get()) b->Register([self] {
            if (auto* s = self.get()) s->ClickGem();
        });
}

// Shows one stat: lit pips up to its level, the value, both prices and the blinking next pip.
// `refresh` clears the pips first, as needed when the row changes hero; after a purchase the level
// only rises, so the old pips can stay.
void StatHero::SetInfo(const Stat& stat, bool refresh) {
    // Keeps a level outside the table from reaching the pip and price lookups below.
    const int L = std::clamp(stat.currentLevel, 0, HeroRules::kMaxStatLevel);
    level_ = L;
    if (refresh)
        for (auto& p : listBoxUpgarde)
            if (auto* b = p.get()) b->Clear();
    // The loop includes L, so pip 0 is lit even at level 0. At level 2 pips 0 to 2 are lit and pip
    // 3 becomes the current one.
    for (int k = 0; k <= L && k < int(listBoxUpgarde.size()); ++k)
        if (auto* b = listBoxUpgarde[size_t(k)].get()) b->SetActive();
    if (auto* t = textValue.get()) t->text = engine::Format::General(stat.Value);
    // Remembered so that Upgrade can tell the gain against the value shown before the purchase.
    lateValue = stat.Value;
    auto* manager = UpgradeHeroManager::Instance();
    // A price is asked for only while a pip is left above L. With no row, both buttons are blocked
    // and the prices read "MAX" at the top level or "-" otherwise.
    auto row = manager && L < int(listBoxUpgarde.size()) - 1 ? manager->GG(L) : std::nullopt;
    const bool owned = manager && manager->currentHeroUnlocked;
    if (!row) {
        if (auto* b = btnCoin.get()) b->Block(true);
        if (auto* b = btnGem.get()) b->Block(true);
        if (auto* t = textCoin.get()) t->text = L >= HeroRules::kMaxStatLevel ? "MAX" : "-";
        if (auto* t = textGem.get()) t->text = L >= HeroRules::kMaxStatLevel ? "MAX" : "-";
        return;
    }
    priceCoin = row->gold;
    // The discount is taken here, once, and ClickGem charges this same field, so the player pays
    // the price on the button.
    priceGem = HeroRules::GemPriceAfterDiscount(row->gem, manager->GemDiscount());
    if (auto* t = textCoin.get()) t->text = std::to_string(priceCoin);
    if (auto* t = textGem.get()) t->text = std::to_string(priceGem);
    // A hero not owned is under its lock: its stats cannot be bought.
    if (auto* b = btnCoin.get()) b->Block(!owned);
    if (auto* b = btnGem.get()) b->Block(!owned);
    if (L + 1 < int(listBoxUpgarde.size()))
        if (auto* b = listBoxUpgarde[size_t(L + 1)].get()) b->SetCurrent();
    HandOverTutorialClicks();
}

void StatHero::HandOverTutorialClicks() {
    auto* manager = UpgradeHeroManager::Instance();
    auto* tutorial = TutorialUpgradeHero::Instance();
    // SetInfo comes here on each refresh, but only the attack row of a tutorial run passes, and
    // `bRegister` lets it through once.
    if (bRegister || UT != UPGRADE_TYPE::ATK || !manager || !manager->bTutorial || !tutorial) return;
    bRegister = true;
    // The tutorial's purchases pay without the player-level test when the wallet holds enough.
    engine::Ref<StatHero> self(this);
    // The prices are read when the callback runs, not when it is made, so a purchase uses whatever
    // SetInfo stored last.
    tutorial->ClickGold = [self] {
        auto* p = self.get();
        auto* wallet = CoinManager::Instance();
        if (p && wallet && wallet->CheckCoin(p->priceCoin) && wallet->PurchaseCoin(-p->priceCoin)) p->Upgrade();
    };
    tutorial->ClickGem = [self] {
        auto* p = self.get();
        auto* wallet = CoinManager::Instance();
        if (p && wallet && wallet->CheckGem(p->priceGem) && wallet->PurchaseGem(-p->priceGem)) p->Upgrade();
    };
}

// The tests run from ownership to top level to player level to wallet, and nothing is paid until
// all have passed. The level is read anew from the saved data, not from the row.
void StatHero::ClickCoin() {
    auto* manager = UpgradeHeroManager::Instance();
    if (!manager || !manager->currentHeroUnlocked) return;
    const int L = manager->GetCurrentUpgradeLevel(UT);
    if (L >= manager->maxLevelFuntion) return;
    if (!HeroRules::CoinLevelReached(GameData::PlayerLevel(), L)) {
        manager->SendReport("NOTIFICATION", HeroRules::CoinLevelText(L));
        return;
    }
    auto* wallet = CoinManager::Instance();
    // The wallet takes a signed change, so a price of 300 goes in as -300. The level is raised
    // only when the payment reports success.
    if (!wallet->CheckCoin(priceCoin) || !wallet->PurchaseCoin(-priceCoin)) return;
    Upgrade();
}

void StatHero::ClickGem() {
    auto* manager = UpgradeHeroManager::Instance();
    if (!manager || !manager->currentHeroUnlocked) return;
    const int L = manager->GetCurrentUpgradeLevel(UT);
    if (L >= manager->maxLevelFuntion) return;
    // Gems have their own player-level gate, apart from the one for coins; a refusal opens the
    // report popup and costs nothing.
    if (!HeroRules::GemLevelReached(GameData::PlayerLevel(), L)) {
        manager->SendReport("NOTIFICATION", HeroRules::GemLevelText(L));
        return;
    }
    auto* wallet = CoinManager::Instance();
    if (!wallet->CheckGem(priceGem) || !wallet->PurchaseGem(-priceGem)) return;
    Upgrade();
}

// Expects the price to be paid already: it raises the saved level, reads the stat back and shows
// the result.
void StatHero::Upgrade() {
    auto* manager = UpgradeHeroManager::Instance();
    if (!manager || !manager->character) return;
    manager->UpgradeLevel(UT);
    if (!TutorialData::bCompleteUpgrade()) TutorialData::SetbCompleteUpgrade(true);
    Stat now = manager->character->Get(UT);
    // Must come before SetInfo below, which overwrites `lateValue` with the new value and would
    // leave no gain to show.
    manager->PlayEffect(HeroRules::GainText(lateValue, now.Value), UT);
    spdlog::info("upgrade: {} {} to level {} ({})", manager->HeroName(), HeroRules::StatLabel(UT), now.currentLevel,
                 engine::Format::General(now.Value));
    SetInfo(now, false);
}

// ---- panels ----
void TabUpgrade::LoadData() {
    auto* manager = UpgradeHeroManager::Instance();
    if (!manager) return;
    if (auto* t = textName.get()) t->text = manager->characterUI ? manager->characterUI->Name : manager->HeroName();
    if (auto* i = imgPreview.get(); i && manager->characterUI) {
        i->SetSprite(manager->characterUI->Spr);
        i->preserveAspect = true;
    }
    if (manager->character) {
        CharacterStat s = manager->character->CurrentFormat();
        // The order has to match `rows`. The pointers lead into the local copy `s`, so they must
        // not outlive this block.
        const Stat* stats[4] = {&s.ATK, &s.DEF, &s.HP, &s.SPD};
        for (int k = 0; k < 4; ++k)
            if (auto* r = rows[k].get()) r->SetInfo(*stats[k], true);
    }
    // Comes last to bring the one shared lock over to this tab, above the content just filled in.
    manager->CheckLock(this);
}

void TabUpgrade::Slide(engine::Vec2 from, engine::Vec2 to, bool toCentre) {
    if (!mover) mover = gameObject()->AddComponent<Mover>();
    gameObject()->SetActive(true);
    if (auto* rt = engine::RectTransform::Of(this)) rt->SetPosition(from);
    engine::Ref<TabUpgrade> self(this);
    // Only the tab that reaches the centre loads data, and it does so on arrival; the one leaving
    // is switched off, which also stops its pips' blinking through OnDisable.
    mover->_Move(to, fSpeed, [self, toCentre] {
        auto* t = self.get();
        if (!t) return;
        if (toCentre)
            t->LoadData();
        else
            t->gameObject()->SetActive(false);
    });
}

void UpgradeContainer::Start() {
    engine::Ref<UpgradeContainer> self(this);
    if (auto* b = btnNext.get()) b->Register([self] {
            if (auto* c = self.get()) c->Next();
        });
    if (auto* b = btnPrev.get()) b->Register([self] {
            if (auto* c = self.get()) c->Prev();
        });
    // Two tabs take turns: `currentTab` is the one in the centre and `lateTab` the spare, hidden
    // until the first Next or Prev.
    currentTab = 0;
    lateTab = 1;
    if (auto* t = tabs[1].get()) t->gameObject()->SetActive(false);
    if (auto* t = tabs[0].get()) {
        t->Slide(t->listPos[0], t->listPos[1], true);
        if (auto* m = UpgradeHeroManager::Instance()) m->CheckLock(t);
    }
}

void UpgradeContainer::Next() {
    // From tabs 0 and 1, the swap makes 1 current and 0 late, so the indices below already mean
    // the arriving and the leaving tab.
    std::swap(currentTab, lateTab);
    if (auto* leaving = tabs[lateTab].get()) leaving->Slide(leaving->listPos[1], leaving->listPos[2], false);
    auto* manager = UpgradeHeroManager::Instance();
    // The hero has to change before the arriving tab gets to the centre, because its LoadData
    // reads the manager's current hero.
    if (manager) manager->Next();
    if (auto* arriving = tabs[currentTab].get()) arriving->Slide(arriving->listPos[0], arriving->listPos[1], true);
}

// The mirror of Next: the leaving tab goes out through position 0, where Next brings tabs in, and
// the arriving one enters from position 2.
void UpgradeContainer::Prev() {
    std::swap(currentTab, lateTab);
    if (auto* leaving = tabs[lateTab].get()) leaving->Slide(leaving->listPos[1], leaving->listPos[0], false);
    auto* manager = UpgradeHeroManager::Instance();
    if (manager) manager->Prev();
    if (auto* arriving = tabs[currentTab].get()) arriving->Slide(arriving->listPos[2], arriving->listPos[1], true);
}

// ---- controller ----
void UpgradeHeroManager::Awake() {
    if (!instance_) instance_ = engine::Ref<UpgradeHeroManager>(this);
    // The hero to open on: the selected one after the lose screen's upgrade button or when no card was focused
    // yet, otherwise the hero last focused on the cards; always one of this screen's heroes.
    int number = CharacterData::IFocusCharId;
    if (BadLogic::bToUpgrade || number < 1) number = HeroRules::HeroNumber(CharacterData::CurrentCharacterID());
    BadLogic::bToUpgrade = false;
    // Hero numbers start at 1 and `idCharacter` at 0. With five heroes, a number of 9 is held to 5
    // and gives index 4.
    idCharacter = std::clamp(number, 1, numberCharacter) - 1;
    listGG = GoldGemUpgradeData::Load();
    maxLevelFuntion = HeroRules::kMaxStatLevel;
    // Needs `idCharacter` set, since the hero's name and data are loaded from it.
    Switch();
    // The upgrade tutorial, asked for only by a lose screen that never asks (switched off).
    bTutorial = BadLogic::bTutorialUpgrade;
    // Begin clears the request, so `bTutorial` takes its copy first; the attack row tests that
    // copy later, when it hands over its clicks.
    if (bTutorial) TutorialUpgradeHero::Begin(*gameObject());
}

void UpgradeHeroManager::OnDestroy() {
    if (instance_.get() == this) instance_.reset();
}

std::optional<GoldGemUpgrade> UpgradeHeroManager::GG(int currentLevel) const {
    // Without a price table or a loaded hero there is no price, and the row then blocks its
    // buttons.
    if (!listGG || !character) return std::nullopt;
    spdlog::debug("start statats star {}", int(character->star));
    return listGG->Price(character->star, currentLevel);
}

int UpgradeHeroManager::GetCurrentUpgradeLevel(UPGRADE_TYPE ut) const { return CharacterData::CharacterLevel(HeroName(), ut); }

void UpgradeHeroManager::UpgradeLevel(UPGRADE_TYPE ut) {
    const int level = GetCurrentUpgradeLevel(ut);
    // A stat at the top level is left as it is, so no call can save a level beyond the maximum.
    if (level + 1 <= maxLevelFuntion) CharacterData::UpgradeCharacterLevel(HeroName(), ut, level + 1);
}

void UpgradeHeroManager::PlayEffect(const std::string& text, UPGRADE_TYPE ut) {
    if (auto* e = effect.get()) e->Play(HeroRules::StatLabel(ut) + " +" + text);
}

void UpgradeHeroManager::SendReport(const std::string& title, const std::string& sub) {
    if (auto* r = uiUpgradeReport.get()) r->Show(title, sub);
}

void UpgradeHeroManager::Switch() {
    // Looks at the hero being left, so it must run before the flag is overwritten below. Only a
    // locked hero has a lock panel to fade out.
    if (!currentHeroUnlocked)
        if (auto* l = lockPanel.get()) l->Hide();
    character = Character::Load(HeroName());
    characterUI = CharacterUI::Load(idCharacter + 1);
    // The first hero counts as owned without a saved unlock; for the others the save decides.
    currentHeroUnlocked = idCharacter == 0 || CharacterData::GetCharacterUnlock(HeroName());
}

// Both tabs share one lock object, which is moved under the given tab, centred on its holder if it
// has one, and put in front.
void UpgradeHeroManager::CheckLock(TabUpgrade* panel) {
    auto* lock = rectLockHero.get();
    if (!lock || !panel) return;
    lock->transform()->SetParent(panel->lockHolder ? panel->lockHolder.get() : panel->transform(), false);
    if (auto* rt = engine::RectTransform::Of(lock)) rt->SetPosition({0, 0});
    lock->transform()->SetAsLastSibling();
    // Switched on before Show, which starts its fade only on an object active in the hierarchy.
    lock->SetActive(!currentHeroUnlocked);
    if (!currentHeroUnlocked)
        if (auto* l = lockPanel.get()) l->Show();
}

void UpgradeHeroManager::Next() {
    // Wraps round at the end: with five heroes, index 4 is followed by 0, and Prev goes from 0
    // back to 4.
    idCharacter = idCharacter + 1 >= numberCharacter ? 0 : idCharacter + 1;
    Switch();
}

void UpgradeHeroManager::Prev() {
    idCharacter = idCharacter - 1 < 0 ? numberCharacter - 1 : idCharacter - 1;
    Switch();
}

float UpgradeHeroManager::GemDiscount() const {
    // The VIP level is clamped before it becomes an index; a negative one cast to size_t would
    // point far outside the table.
    return VipMemberData::RateGemUpgrade[size_t(VipMemberData::Clamp(GameData::UserVip()))];
}

void UpgradeMenu::Start() {
    Manager::HideWaiting();
    if (auto* a = AudioUIManager::Instance()) a->Play("UI_Popup_Open");
}

void UpgradeMenu::ClickBackToMenu() {
    if (auto* a = AudioUIManager::Instance()) a->Play("ClickBack");
    // Going back unloads just this scene and loads no other, so the menu has to be there already
    // beneath it.
    engine::SceneManager::UnloadSceneAsync(Name(SceneName::Upgrade));
}

}  // namespace game
