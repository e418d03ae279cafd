// The popup that ends a trial fight: the tried hero's picture, Later (back to the menu) and Unlock (back to the
// menu, where the hero screen brings the tried hero forward).
#pragma once
#include "engine/core/Component.h"
#include "engine/ui/Image.h"
#include "game/shell/uikit/AnimatorPopUpScript.h"
#include "game/shell/uikit/UIButton.h"

namespace game {

class UITryHero : public engine::Behaviour {
public:
    static constexpr const char* kTemplate = "UI/UITryHero";
    engine::Ref<AnimatorPopUpScript> animPop;
    engine::Ref<engine::Image> imgPreview;
    engine::Ref<UIButton> btnLater, btnUnlock;

    void Show();
    void Later();
    void Unlock();

    void Awake() override;
    /// Binds the buttons and opens (the fight controller creates it when the trial fight ends).
    void Start() override;

    static void RegisterTemplate();

private:
    bool left_ = false;
};

}  // namespace game
