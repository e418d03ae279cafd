// The level-up popup: the menu announces each player level reached since it last did, with what the level opens
// on the upgrade screen. OK closes it.
#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/ui/Text.h"
#include "game/shell/uikit/UIButton.h"

namespace engine {
class Transform;
}

namespace game {

class AnimatorPopUpScript;

class UILevelUp : public engine::Behaviour {
public:
    static constexpr const char* kTemplate = "UI/UILevelUp";
    engine::Ref<AnimatorPopUpScript> animPop;
    engine::Ref<engine::Text> textLevel, textReward;
    engine::Ref<UIButton> btnOK;

    /// Fills the two texts and opens the popup.
    void Setup(const std::string& level, const std::string& reward);
    /// Closes the popup (destroys it once its closing animation ends).
    void Quit();
    void Start() override;
    void OnDestroy() override;

    /// What reaching `level` opens: the highest stat levels that coins and gems can now upgrade to.
    static std::string RewardText(int level);
    static void RegisterTemplate();

private:
    engine::Routine BotClose();
    bool holding_ = false;
    bool quitting_ = false;
};

/// On the menu: when the player's level has risen since the last popup, opens the level-up popup once the menu is
/// free (no screen on top, no waiting overlay, the first-fight tutorial done); the menu's bot waits for it. A first
/// menu only records the level.
class LevelUpOpener : public engine::Behaviour {
public:
    engine::Ref<engine::Transform> parent;
    void Start() override;
    void OnDestroy() override;

private:
    engine::Routine Watch();
    void Release();
    bool holding_ = false;
};

}  // namespace game
