// The avatar chooser of the profile overlay: a popup with one button per hero (owned heroes first); a hero not
// owned is locked and never reacts; choosing an owned one saves it as the avatar ("IndexAvatar") at once.
#pragma once
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "game/shell/uikit/AnimatorPopUpScript.h"
#include "game/shell/uikit/UIButton.h"

namespace game {

class AvatarContainer;

class ButtonSelectAvatar : public engine::Behaviour {
public:
    int id = 0;
    int index = 0;
    bool unlocked = false;
    engine::Ref<engine::Image> imgIcon;
    engine::Ref<engine::GameObject> tLock, tFocus;
    engine::Ref<UIButton> btn;
    engine::Ref<AvatarContainer> container;

    void Setup(int heroNumber, bool owned, bool focused, int position);
    void Focus(bool on);
    void OnClick();
};

class AvatarContainer : public engine::Behaviour {
public:
    static constexpr int numberCharacter = 15;
    std::vector<engine::Ref<ButtonSelectAvatar>> buttons;
    /// Position of the focused button; -1 when the saved avatar has no button.
    int focused = -1;

    void Select(int position);
    void Awake() override;
};

class UIAvatarSelect : public engine::Behaviour {
public:
    engine::Ref<AnimatorPopUpScript> animPop;
    std::function<void()> callback;
    void Show(std::function<void()> cb);
    void Hide();
};

}  // namespace game
