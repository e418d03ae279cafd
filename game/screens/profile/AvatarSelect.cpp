// The avatar grid.
#include "game/screens/profile/AvatarSelect.h"

#include <spdlog/spdlog.h>

#include "game/shell/saved/CharacterData.h"
#include "game/shell/saved/GameData.h"

namespace game {

// The two numbers differ: `heroNumber` picks the icon and is what gets saved, while `position` is
// the place in the container's list that OnClick passes to Select.
void ButtonSelectAvatar::Setup(int heroNumber, bool owned, bool focusedNow, int position) {
    id = heroNumber;
    index = position;
    unlocked = owned;
    if (auto* i = imgIcon.get()) {
        i->SetSprite("icon/icon-" + std::to_string(heroNumber));
        i->preserveAspect = true;
    }
    if (auto* l = tLock.get()) l->SetActive(!owned);
    Focus(focusedNow);
    if (auto* b = btn.get()) {
        // Holds a Ref instead of a bare `this`, so the press is dropped when the button object is
        // gone.
        b->Register([self = engine::Ref<ButtonSelectAvatar>(this)] {
            if (auto* s = self.get()) s->OnClick();
        });
        // A locked hero's icon never reacts; an owned one only while it is not the chosen one.
        b->Block(!owned || focusedNow);
    }
}

void ButtonSelectAvatar::Focus(bool on) {
    if (auto* f = tFocus.get()) f->SetActive(on);
}

void ButtonSelectAvatar::OnClick() {
    if (!unlocked) return;
    if (auto* c = container.get()) c->Select(index);
}

void AvatarContainer::Awake() {
    const int saved = GameData::IndexAvatar();
    std::vector<int> order;
    // Pass 0 collects the unlocked heroes and pass 1 the rest, each in number order. With only C1
    // and C4 unlocked the order is 1, 4, 2, 3, 5 and so on up to 15.
    for (int pass = 0; pass < 2; ++pass)
        for (int n = 1; n <= numberCharacter; ++n)
            if (CharacterData::GetCharacterUnlock("C" + std::to_string(n)) == (pass == 0)) order.push_back(n);
    // Stays -1 when no button carries the saved avatar; Select then has no earlier button to
    // release.
    focused = -1;
    for (size_t k = 0; k < buttons.size() && k < order.size(); ++k) {
        auto* b = buttons[k].get();
        if (!b) continue;
        b->container = engine::Ref<AvatarContainer>(this);
        const int n = order[k];
        if (n == saved) focused = int(k);
        b->Setup(n, CharacterData::GetCharacterUnlock("C" + std::to_string(n)), n == saved, int(k));
    }
}

void AvatarContainer::Select(int position) {
    // Pressing the focused button again changes nothing and saves nothing.
    if (position < 0 || position >= int(buttons.size()) || position == focused) return;
    auto* chosen = buttons[size_t(position)].get();
    if (!chosen || !chosen->unlocked) return;
    chosen->Focus(true);
    if (auto* b = chosen->btn.get()) b->Block(true);
    if (focused >= 0 && focused < int(buttons.size()))
        if (auto* old = buttons[size_t(focused)].get()) {
            old->Focus(false);
            // The earlier choice becomes pressable again, unless its hero is locked, which keeps
            // the rule that Setup established.
            if (auto* b = old->btn.get()) b->Block(!old->unlocked);
        }
    focused = position;
    GameData::SetIndexAvatar(chosen->id);
    spdlog::info("profile: avatar {}", chosen->id);
}

// Keeps `cb` in the member that Hide hands to HideThenRun. Without an animator the object is just
// activated.
void UIAvatarSelect::Show(std::function<void()> cb) {
    callback = std::move(cb);
    if (auto* a = animPop.get())
        a->show();
    else
        gameObject()->SetActive(true);
}

void UIAvatarSelect::Hide() { HideThenRun(this, animPop.get(), &UIAvatarSelect::callback); }

}  // namespace game
