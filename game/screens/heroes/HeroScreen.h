// The hero select screen's objects on the menu: the HEROES button, and the screen it opens over the menu
// (picture, figure, markers, bars, the unlock and upgrade panels, the trial countdown). The controller is
// always there, so the campaign button's check has a hero on display even while the screen is closed.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "game/shell/uikit/UIButton.h"

namespace engine {
class Transform;
}

namespace game {

class SelectCharacterManager;
class CardSelectCharacterManager;

/// Opens and closes the hero screen over the menu.
class HeroScreen : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> panel;
    engine::Ref<UIButton> btnOpen, btnClose, btnStats, btnList, btnCards;
    /// The hero list, while it is open.
    engine::Ref<engine::GameObject> list;
    /// The hero cards, while they are open.
    engine::Ref<CardSelectCharacterManager> cards;
    engine::Ref<SelectCharacterManager> select;

    void Open();
    void Close();
    /// The per-stat upgrade screen for the hero on display.
    void OpenStats();
    /// Opens the hero list over the screen; choosing a hero closes it and shows that hero here.
    void OpenList();
    void CloseList();
    /// Opens the hero cards over the screen; closing them shows the selected hero here.
    void OpenCards();
    void CloseCards();
    /// Opens at once when the select screen brought a tried hero forward.
    void Start() override;

    /// Builds the button and the screen under the menu canvas `root`.
    static HeroScreen* Build(engine::Transform* root);
};

}  // namespace game
