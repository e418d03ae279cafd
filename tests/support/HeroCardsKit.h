// The hero cards through the real menu: the live card screen, and the way there a player takes.
#pragma once
#include <gtest/gtest.h>

#include "game/screens/heroes/CardSelectCharacterManager.h"
#include "support/ShellGame.h"

namespace shelltest {

inline game::CardSelectCharacterManager* Cards() { return game::CardSelectCharacterManager::Instance(); }

/// The menu, the hero screen and its cards, once the opening paging has ended.
inline void OpenCards(ShellGame& g) {
    g.LaunchToQuietMenu();
    g.Click(ShellGame::Find("BtnHeroes"));
    g.Click(ShellGame::Find("BtnCards"));
    ASSERT_TRUE(Cards());
    for (int f = 0; f < 600 && Cards()->bWaitting; ++f) g.s.h.Step();
    ASSERT_FALSE(Cards()->bWaitting);
    g.s.h.Step(30);
}

}  // namespace shelltest
