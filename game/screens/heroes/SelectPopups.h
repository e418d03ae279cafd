// The select screen's two popups: hero not owned (UISelectCharacter) and hero locked by player level
// (UILockHero). Each press creates a fresh popup, which destroys itself once closed.
#pragma once
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/ui/Text.h"
#include "game/shell/uikit/AnimatorPopUpScript.h"
#include "game/shell/uikit/UIButton.h"

namespace game {

class UISelectCharacter : public engine::Behaviour {
public:
    static constexpr const char* kTemplate = "UI/UISelectCharacter";
    engine::Ref<AnimatorPopUpScript> animPop;
    engine::Ref<UIButton> btnBack, btnYes;
    std::function<void(bool)> _cb;

    /// Opens the popup; yes answers true, back answers false, then it closes.
    void Show(std::function<void(bool)> cb);
    void Answer(bool yes);
    void OnDisable() override;
};

class UILockHero : public engine::Behaviour {
public:
    static constexpr const char* kTemplate = "UI/UILockHero";
    engine::Ref<engine::Text> textTitle;
    engine::Ref<AnimatorPopUpScript> animPop;
    engine::Ref<UIButton> btnBack, btnTry;
    std::function<void(bool)> aTry;

    /// Opens the popup with `title` (rich text of the label); try answers true, back false, after closing.
    void Show(const std::string& title, std::function<void(bool)> cb);
    void Answer(bool tryIt);
    void OnDisable() override;
};

/// Registers both popup templates.
void RegisterSelectPopups();

}  // namespace game
