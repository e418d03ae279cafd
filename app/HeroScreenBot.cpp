// The bot's hero purchase and upgrade, pressed where a player would press.
#include "app/HeroScreenBot.h"

#include <spdlog/spdlog.h>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/ui/ScriptedUI.h"
#include "game/economy/CoinManager.h"
#include "game/economy/RewardPopups.h"
#include "game/shell/scenes/Manager.h"
#include "game/heroes/GoldGemUpgradeData.h"
#include "game/heroes/HeroRules.h"
#include "game/screens/heroes/CardSelectCharacter.h"
#include "game/screens/heroes/CardSelectCharacterManager.h"
#include "game/screens/heroes/HeroScreen.h"
#include "game/screens/heroes/SelectCharacterManager.h"
#include "game/screens/upgrade/UpgradeHeroManager.h"
#include "game/screens/bot/ScreensBot.h"
#include "game/screens/menu/MenuUI.h"
#include "game/shell/saved/CharacterData.h"

namespace game {

// Picks one affordable hero when the bot starts, then walks the hero, upgrade and card screens by
// clicking their buttons, with the menu's botHolds count raised for as long as the visit lasts.
// Target gives the lowest index that qualifies: it starts at 1 and passes over heroes not sold for
// gold, already unlocked or not yet unlockable. Start takes the hold, and Visit or OnDestroy gives
// it back, whichever comes first.
int HeroScreenBot::Target() const {
    auto* s = screen.get();
    auto* select = s ? s->select.get() : nullptr;
    auto* wallet = CoinManager::Instance();
    auto prices = GoldGemUpgradeData::Load();
    if (!select || !wallet || !prices) return -1;
    for (int i = 1; i < select->numberChar; ++i) {
        auto& record = select->characterConfigs[size_t(i)];
        if (!record || record->TypeUnlock != TYPE_UNLOCK::Gold || select->bUnlockeds[size_t(i)] || !select->bCanUnlockeds[size_t(i)])
            continue;
        auto row = prices->Price(record->star, 0);
        // Hero and first upgrade are priced together, so the coins still cover the upgrade after
        // the purchase: 1000 for the hero and 200 for the row need 1200. A missing row adds
        // nothing.
        const int need = int(record->ValueToUnlock) + (row ? row->gold : 0);
        if (wallet->coin() >= need) return i;
    }
    return -1;
}

void HeroScreenBot::Start() {
    const int target = Target();
    if (target < 0) return;
    if (auto* m = menu.get()) {
        ++m->botHolds;
        // Remembers that one unit of the count is ours, so it is given back exactly once.
        holding_ = true;
    }
    StartCoroutine(Visit(target));
}

void HeroScreenBot::OnDestroy() {
    // Covers a bot destroyed in mid-visit; after a finished visit holding_ is already false and
    // the count stays untouched.
    if (auto* m = menu.get(); m && holding_) --m->botHolds;
    holding_ = false;
}

engine::Routine HeroScreenBot::Visit(int target) {
    // At most 60 looks, each followed by a wait, so a menu that stays busy delays the visit but
    // cannot block it for good.
    co_await engine::WaitForSecondsRealtime{0.5f};
    // Whatever the menu opened first (the waiting cover, a gift) is dealt with as a player would.
    for (int look = 0; look < 60; ++look) {
        // Another screen over the menu (the VIP screen, a promotion) is left to close first, and so is what
        // another part of the menu holds it for (the level-up popup about to open, the fight tutorial).
        auto* m = menu.get();
        // Our own hold is discounted: while holding_ is true a count of 1 is just this bot, and 2
        // means that something else holds the menu too.
        const bool heldElsewhere = m && m->botHolds > (holding_ ? 1 : 0);
        if (Manager::IsWaiting() || engine::SceneManager::sceneCount() > 1 || ScreensBot::PromoUp() || heldElsewhere) {
            co_await engine::WaitForSecondsRealtime{0.25f};
            continue;
        }
        auto* gift = engine::FindObjectOfType<UIGift>();
        if (!gift) break;
        if (auto* ok = gift->btnOK.get()) engine::ScriptedUI::Click(ok);
        co_await engine::WaitForSecondsRealtime{0.5f};
    }
    auto* s = screen.get();
    // Leaving here keeps the hold, which OnDestroy then releases.
    if (!s) co_return;
    spdlog::info("bot: hero screen, buying {}", HeroRules::HeroName(target + 1));
    engine::ScriptedUI::Click(s->btnOpen.get());
    co_await engine::WaitForSecondsRealtime{0.5f};
    // Pages forward one hero at a time, for 12 clicks at most, and stops as soon as the target is
    // on display.
    for (int step = 0; step < 12; ++step) {
        auto* select = s->select.get();
        if (!select || select->currentID == target) break;
        engine::ScriptedUI::Click(select->btnNext.get());
        co_await engine::WaitForSecondsRealtime{0.2f};
        // Waits until the select screen takes input again. The screen is looked up afresh on each
        // check, and a vanished one ends the wait.
        co_await engine::WaitUntil{[this] {
            auto* sc = screen.get();
            return !sc || !sc->select || !sc->select->bBlock;
        }};
    }
    if (auto* select = s->select.get()) engine::ScriptedUI::Click(select->btnUnlock.get());
    co_await engine::WaitForSecondsRealtime{0.5f};
    // The saved unlock decides whether the purchase worked, not the click. Names count from one,
    // so index 2 asks for HeroName(3).
    if (CharacterData::GetCharacterUnlock(HeroRules::HeroName(target + 1))) {
        engine::ScriptedUI::Click(s->btnStats.get());
        co_await engine::WaitUntil{[] { return UpgradeHeroManager::Instance() != nullptr; }};
        co_await engine::WaitForSecondsRealtime{1.0f};
        if (auto* container = engine::FindObjectOfType<UpgradeContainer>())
            if (auto* tab = container->tabs[container->currentTab].get())
                if (auto* row = tab->rows[0].get()) engine::ScriptedUI::Click(row->btnCoin.get());
        co_await engine::WaitForSecondsRealtime{0.6f};
        if (auto* back = engine::GameObject::Find("BtnBackToMenu")) engine::ScriptedUI::Click(back);
        // The upgrade screen must be gone before the cards are opened from the hero screen.
        co_await engine::WaitUntil{[] { return UpgradeHeroManager::Instance() == nullptr; }};
        co_await engine::WaitForSecondsRealtime{0.3f};
    } else {
        spdlog::warn("bot: {} could not be bought", HeroRules::HeroName(target + 1));
    }
    co_await VisitCards();
    if (auto* sc = screen.get()) engine::ScriptedUI::Click(sc->btnClose.get());
    co_await engine::WaitForSecondsRealtime{0.3f};
    if (auto* m = menu.get(); m && holding_) --m->botHolds;
    holding_ = false;
}

engine::Routine HeroScreenBot::VisitCards() {
    auto* s = screen.get();
    if (!s || !s->btnCards) co_return;
    spdlog::info("bot: hero cards");
    engine::ScriptedUI::Click(s->btnCards.get());
    // False while the card manager does not exist yet, so the same test waits for the screen to
    // open and for each page move to end.
    auto settled = [] {
        auto* c = CardSelectCharacterManager::Instance();
        return c && !c->bWaitting && !c->blocked && !c->bNonControl;
    };
    // Gives up after 40 looks of 0.25 s, about 10 seconds.
    for (int look = 0; look < 40 && !settled(); ++look) co_await engine::WaitForSecondsRealtime{0.25f};
    // One card along the row and back, to the selected hero's card.
    for (const char* button : {"BtnCardsNext", "BtnCardsPrev"}) {
        if (auto* b = engine::GameObject::Find(button)) engine::ScriptedUI::Click(b);
        co_await engine::WaitForSecondsRealtime{0.2f};
        for (int look = 0; look < 40 && !settled(); ++look) co_await engine::WaitForSecondsRealtime{0.25f};
    }
    // Clicks only a first card that is unlocked and not selected already.
    if (auto* cards = CardSelectCharacterManager::Instance(); cards && !cards->listCard.empty())
        if (auto* card = cards->listCard[0].get(); card && card->GetUnlocked() && !card->bSelected)
            engine::ScriptedUI::Click(card->btnSelect.get());
    co_await engine::WaitForSecondsRealtime{0.3f};
    if (auto* close = engine::GameObject::Find("BtnCloseCards")) engine::ScriptedUI::Click(close);
    for (int look = 0; look < 40 && CardSelectCharacterManager::Instance(); ++look)
        co_await engine::WaitForSecondsRealtime{0.25f};
    co_await engine::WaitForSecondsRealtime{0.3f};
}

}  // namespace game
