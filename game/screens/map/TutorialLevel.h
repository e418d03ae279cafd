// The map screen's level tutorial: while the campaign is at its first four levels (up to map 1's first chest), the map page is locked under a
// hint that points at the level to play; choosing it moves the hint on to the pre-fight popup, and its OK button
// ends the tutorial and unlocks the page. Nothing is saved: a visit past level 4 simply has no overlay.
#pragma once
#include <array>
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Transform;
}

namespace game {

/// On the map page: the level buttons of the tutorial call ClickSelectLevel.
class TutorialLevel : public engine::Behaviour {
public:
    static TutorialLevel* Instance() { return instance_.get(); }
    std::function<void()> _OnSelectLevel;

    void RegisterOnSelectLevel(std::function<void()> action) { _OnSelectLevel = std::move(action); }
    /// A level chosen while the tutorial runs: its overlay moves to its second step.
    void ClickSelectLevel();

    void Awake() override;
    void OnDestroy() override;

private:
    static inline engine::Ref<TutorialLevel> instance_;
};

/// The overlay: step 0 until a level is chosen, step 1 after.
class UITutorialLevel : public engine::Behaviour {
public:
    static UITutorialLevel* Live() { return live_.get(); }
    std::array<engine::Ref<engine::GameObject>, 2> steps;

    void Start() override;
    void OnDestroy() override;
    void SelectLevel();
    void OnSkip();

private:
    static inline engine::Ref<UITutorialLevel> live_;
};

/// The last campaign level whose map visit shows the level tutorial.
constexpr int kLevelTutorialLast = 4;
/// Whether a map visit shows the level tutorial: the campaign's next level is one of its first four.
bool LevelTutorialDue();
/// Adds the level tutorial to the map screen (`root`: the map's canvas root, drawn above the page and its popups).
void BuildLevelTutorial(engine::Transform* root);

}  // namespace game
