// The hero list strip.
#include "game/screens/heroes/HeroList.h"

#include <spdlog/spdlog.h>

#include <algorithm>

#include "engine/core/World.h"
#include "engine/ui/RectTransform.h"
#include "game/heroes/CharacterUI.h"
#include "game/heroes/HeroRules.h"
#include "game/shell/saved/CharacterData.h"

namespace game {

// Runs a looping strip of hero buttons and saves the hero picked from it. Awake orders the heroes,
// sets up each button and finds the saved one; Start then records the buttons' laid-out positions
// as the slots. Paging rotates listBtn by one and sends the buttons to the slots of their new
// indexes, with `blocked` held from the click until the first visible button arrives. A button's
// ID stays what Awake gave it, so after paging it no longer equals its index in listBtn.
void ButtonSelectHero::SETUP(int id, bool owned, bool focused, int heroNumber) {
    ID = id;
    unlocked = owned;
    IDChar = heroNumber;
    if (auto* g = tClick.get()) g->SetActive(owned);
    if (auto* g = tLock.get()) g->SetActive(!owned);
    if (auto ui = CharacterUI::Load(heroNumber); ui && imgPreview) {
        imgPreview->SetSprite(ui->SprAvatar);
        imgPreview->preserveAspect = true;
    }
    focused ? Active() : Disable();
    if (auto* b = btn.get()) b->Register([self = engine::Ref<ButtonSelectHero>(this)] {
            if (auto* s = self.get()) s->OnClick();
        });
}

void ButtonSelectHero::Active() {
    if (auto* g = tActive.get()) g->SetActive(true);
    if (auto* g = tDisable.get()) g->SetActive(false);
}

void ButtonSelectHero::Disable() {
    if (auto* g = tDisable.get()) g->SetActive(true);
    if (auto* g = tActive.get()) g->SetActive(false);
    // Lifts the block OnClick set when this hero was chosen, so it can be picked again later.
    if (auto* b = btn.get()) b->Block(false);
}

void ButtonSelectHero::Move(engine::Vec2 position, float speed, bool first) {
    if (!mover) mover = gameObject()->AddComponent<Mover>();
    std::function<void()> arrived;
    // Only one button per page turn carries the callback, so `blocked` is cleared once, when the
    // slide is over.
    if (first)
        arrived = [m = manager] {
            if (auto* s = m.get()) s->blocked = false;
        };
    if (!gameObject()->activeInHierarchy()) {
        if (auto* rt = engine::RectTransform::Of(this)) rt->SetPosition(position);
        // Without this call a page turn in a hidden strip would leave `blocked` set and paging
        // dead.
        if (arrived) arrived();
        return;
    }
    mover->_Move(position, speed, arrived);
}

void ButtonSelectHero::OnClick() {
    auto* m = manager.get();
    if (!m) return;
    if (!unlocked) {
        // A hero not owned cannot be selected: the hero screen shows it with the way to obtain it.
        if (m->onChosen) m->onChosen(IDChar, false);
        return;
    }
    if (auto* b = btn.get()) b->Block(true);
    Active();
    // Keep this last: onChosen, called from ChangeHero, may close the list that holds this button.
    m->ChangeHero(ID, IDChar);
}

void SelectHeroManager::Awake() {
    if (instance_ && instance_.get() != this) {
        engine::Destroy(gameObject());
        return;
    }
    instance_ = engine::Ref<SelectHeroManager>(this);
    numberBtn = int(listBtn.size());
    const int saved = HeroRules::HeroNumber(CharacterData::CurrentCharacterID());
    // A saved id that gives no hero number from 1 up falls back to hero 1, and PushIdChar below
    // writes that back as "C1".
    curIDChar = saved >= 1 ? saved : 1;
    std::vector<bool> owned(static_cast<size_t>(numberCharacter), false);
    // `owned` is indexed by hero number minus 1. Hero 1 counts as owned whatever the save says.
    for (int n = 1; n <= numberCharacter; ++n) owned[size_t(n - 1)] = n == 1 || CharacterData::GetCharacterUnlock(HeroRules::HeroName(n));
    listIDS = HeroRules::OwnedFirst(owned);
    heroDefault = 0;
    // heroDefault is a place in the strip, not a hero number: if listIDS begins 1, 3 and hero 3 is
    // saved, it becomes 1.
    for (int k = 0; k < numberBtn && k < int(listIDS.size()); ++k)
        if (listIDS[size_t(k)] == curIDChar) heroDefault = k;
    for (int k = 0; k < numberBtn && k < int(listIDS.size()); ++k)
        if (auto* b = listBtn[size_t(k)].get()) {
            b->manager = engine::Ref<SelectHeroManager>(this);
            const int hero = listIDS[size_t(k)];
            b->SETUP(k, owned[size_t(hero - 1)], k == heroDefault, hero);
        }
    PushIdChar();
}

void SelectHeroManager::Start() {
    listPos.clear();
    auto pos = [this](int k) {
        auto* rt = listBtn[size_t(k)] ? engine::RectTransform::Of(listBtn[size_t(k)].get()) : nullptr;
        return rt ? rt->anchoredPosition : engine::Vec2{};
    };
    // With ten buttons and four shown this records slots 0 to 4, and the next loop adds 8 and 9.
    // Slots 5 to 7 get no entry, so Change must not look them up.
    for (int k = 0; k <= numberShow && k < numberBtn; ++k) listPos[k] = pos(k);
    for (int k = std::max(numberBtn - 2, 0); k < numberBtn; ++k) listPos[k] = pos(k);
    blocked = false;
    if (auto* dots = statusBar.get()) dots->Index(curPage);
}

void SelectHeroManager::OnDestroy() {
    if (instance_.get() == this) instance_.reset();
}

void SelectHeroManager::ClickNext() {
    // Paging needs the visible slots plus one waiting on the right and two on the left, so at
    // least 7 buttons when 4 are shown.
    if (blocked || numberBtn < numberShow + 3) return;
    blocked = true;
    curPage = curPage + 1 >= numberBtn ? 0 : curPage + 1;
    bNext = true;
    if (auto* dots = statusBar.get()) dots->Index(curPage);
    Change();
}

void SelectHeroManager::ClickPreview() {
    if (blocked || numberBtn < numberShow + 3) return;
    blocked = true;
    // Wraps the other way from ClickNext: with ten buttons, page 0 goes back to 9.
    curPage = curPage - 1 < 0 ? numberBtn - 1 : curPage - 1;
    bNext = false;
    if (auto* dots = statusBar.get()) dots->Index(curPage);
    Change();
}

void SelectHeroManager::Change() {
    // Next turns A B C ... J into B C ... J A: B slides into slot 0 and A jumps to the waiting
    // slot 9. Going back brings J from slot 9 into slot 0.
    if (bNext)
        std::rotate(listBtn.begin(), listBtn.begin() + 1, listBtn.end());
    else
        std::rotate(listBtn.rbegin(), listBtn.rbegin() + 1, listBtn.rend());
    for (int k = 0; k < numberBtn; ++k) {
        auto* b = listBtn[size_t(k)].get();
        if (!b) continue;
        if (k < numberShow) {
            b->Move(listPos[k], fSpeed, k == 0);
            b->transform()->SetAsLastSibling();
        } else {
            // Buttons between the visible ones and the last two all wait in the right-hand slot:
            // with ten buttons, 5, 6 and 7 use slot 4.
            const int slot = k >= numberBtn - 2 ? k : numberShow;
            if (auto* rt = engine::RectTransform::Of(b)) rt->SetPosition(listPos[slot]);
            b->transform()->SetAsFirstSibling();
        }
    }
}

void SelectHeroManager::ChangeHero(int id, int heroNumber) {
    for (auto& r : listBtn)
        if (auto* b = r.get(); b && b->ID == heroDefault && b->ID != id) b->Disable();
    heroDefault = id;
    curIDChar = heroNumber;
    // Saved before onChosen runs, so a listener that reads the save finds the new hero.
    PushIdChar();
    if (onChosen) onChosen(heroNumber, true);
}

void SelectHeroManager::PushIdChar() { CharacterData::SetCurrentCharacterID("C" + std::to_string(curIDChar)); }

}  // namespace game
