// The menu's player badge: the player's name and level; pressing it opens the profile overlay (the name
// registration while no name has been saved yet). It hears name changes through the profile bridge.
#pragma once
#include "engine/core/Component.h"
#include "engine/ui/Text.h"
#include "game/shell/uikit/UIButton.h"

namespace game {

class PlayerBadge : public engine::Behaviour {
public:
    engine::Ref<UIButton> button;
    engine::Ref<engine::Text> textName, textLevel;

    void Start() override;
    void OnDestroy() override;
    void Refresh(const std::string& name);
};

}  // namespace game
