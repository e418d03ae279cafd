// The menu's player badge: the chosen avatar, the player's name, level and the progress toward the next level;
// pressing it opens the profile overlay (the name registration while no name has been saved yet). It hears name
// and avatar changes through the profile bridge and level changes through the level manager, while it lives.
#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/shell/uikit/UIButton.h"

namespace game {

class PlayerBadge : public engine::Behaviour {
public:
    engine::Ref<UIButton> button;
    engine::Ref<engine::Text> textName, textLevel;
    /// The avatar chosen in the profile ("icon/icon-" + "IndexAvatar").
    engine::Ref<engine::Image> imgAvatar;
    /// The filled bar of the progress within the current level (0..1).
    engine::Ref<engine::Image> imgProgress;
    /// The name's type size, and the smallest it shrinks to for a long name.
    static constexpr int kNameSize = 42, kNameSizeMin = 20;

    void Start() override;
    void OnDestroy() override;
    void Refresh(const std::string& name);
    void UpdateLevel(int level);
    void UpdateProcessing(float progress);
    void UpdateAvatar();
};

}  // namespace game
