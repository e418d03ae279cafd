// The --autoplay bot's visit to the hero screens: on a menu where the coins cover a coin hero and one attack
// level of it, it opens the hero screen, pages to that hero, buys it (which selects it), opens the upgrade
// screen, buys one attack level with coins and goes back, looks through the hero cards; the campaign press waits
// until it is done.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace game {

class HeroScreen;
class MenuUI;

class HeroScreenBot : public engine::Behaviour {
public:
    engine::Ref<HeroScreen> screen;
    engine::Ref<MenuUI> menu;

    /// The hero index the bot would buy now; -1 when none is affordable.
    int Target() const;
    void Start() override;
    void OnDestroy() override;

private:
    engine::Routine Visit(int target);
    /// The hero cards: a page along the row and back, the card of the hero on display selected, and out.
    engine::Routine VisitCards();
    bool holding_ = false;
};

}  // namespace game
