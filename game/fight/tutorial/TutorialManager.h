// The first launch's tutorial fight: the manager the fight HUD makes while the first fight is pending. It holds the
// overlay's, the joystick hint's and the fight start's actions and ends the tutorial once the fight starts.
#pragma once
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Transform;
}

namespace game {

class TutorialManager : public engine::Behaviour {
public:
    static constexpr const char* kOverlay = "Tutorial/UITutorial";
    /// The first manager made; none once it is destroyed.
    static TutorialManager* Instance() { return instance_.get(); }

    /// The countdown-free fight start, registered by the fight start.
    std::function<void()> _CreateUIReady;
    /// The joystick hint's and the overlay's commands: "show", "skip" or "ready".
    std::function<void(const std::string&)> _ShowJoystick;
    std::function<void(const std::string&)> _CallStep3;

    /// Creates the overlay under the fight HUD's rectangle.
    void Init(engine::Transform* rect);
    void RegisterShowJoy(std::function<void(const std::string&)> action) { _ShowJoystick = std::move(action); }
    void RegisterReady(std::function<void()> action) { _CreateUIReady = std::move(action); }
    void RegisterCallStep3(std::function<void(const std::string&)> action) { _CallStep3 = std::move(action); }
    void ShowJoystick();
    /// The player reached the marker: panel 2.
    void JoyEndMove();
    /// Starts the fight, saves the first fight as done and removes the manager.
    void ShowReady();

    void Awake() override;
    void OnDestroy() override;

private:
    static inline engine::Ref<TutorialManager> instance_;
    bool ended_ = false;
};

}  // namespace game
