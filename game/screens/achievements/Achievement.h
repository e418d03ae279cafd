// The achievement screen (scene "Achievement"): one row per definition with its level numeral, description,
// progress bar and gem claim; the controller that shows the popup and closes the scene.
#pragma once
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/economy/AchievementConfig.h"
#include "game/shell/uikit/AnimatorPopUpScript.h"
#include "game/shell/uikit/ScrollViewCantro.h"
#include "game/shell/uikit/UIButton.h"

namespace game {

/// One achievement row.
class Achievement : public engine::Behaviour {
public:
    AchievementID ID = AchievementID::None;
    engine::Ref<engine::GameObject> rectActive, rectLockBtn, rectDone;
    engine::Ref<engine::Text> textName, textSub, textProcess, textPrice;
    engine::Ref<engine::Image> imgBar;
    engine::Ref<UIButton> btnClaim;

    std::shared_ptr<const AchievementConfig> achievementConfig;
    int maxLevel = 0;
    int currentLevelAchievement = 0;
    int currentValue = 0;
    int targetValue = 0;
    int iReward = 0;
    /// The current level is complete and not yet claimed.
    bool bClaimed = false;
    bool bCompleted = false;
    std::string keyPrefs, keyMore, textPerfection;

    /// Loads the definition and shows the current level (nothing for a row without an id or without levels).
    void LoadData();
    /// Reads the current level's target, counter and claimed flag and shows them.
    void RefreshData();
    void Display();
    void Processing();
    void Active();
    void Disable();
    /// The claim: marks the level claimed, credits its gems and moves on to the next level.
    void OnClickButton();
    void UpgradeAchievement();

    /// Binds the claim button, then sets the row up.
    void Start() override;

private:
    void ShowLastLevel();
};

/// The screen's popup.
class UIAchivement : public engine::Behaviour {
public:
    engine::Ref<AnimatorPopUpScript> animPop;
    void Show(std::function<void()> callback);
    void Hide(std::function<void()> callback);
};

/// The screen's controller.
class AchievementCantro : public engine::Behaviour {
public:
    /// Seconds of real time between the screen's start and its popup showing.
    static constexpr float kShowDelay = 0.25f;
    /// Rows in view at once.
    static constexpr int kShownRows = 5;
    engine::Ref<UIAchivement> uiAchievement;
    engine::Ref<engine::GameObject> panels;
    /// The rows' list: dragged, it settles on a whole row.
    engine::Ref<ScrollViewCantro> list;

    void Start() override;
    void Show();
    void OnShow();
    /// The close button: hides the popup, then unloads the screen.
    void UnloadScene();
    /// Scrolls the list so that `row` is in view (as low as it can go in view: the fewest rows move).
    void ShowRow(const Achievement* row);

    /// Registers the scene "Achievement" at its build position.
    static void Register();

private:
    static void Build();
};

/// Kept for callers that announce a look at the achievements; nothing reads the flag it sets.
struct AchievementChecking {
    static void LoadScene();
    static void ActiveAchievement() {}
};

}  // namespace game
