// Plays the states of an animator controller on an object: triggers, bools and clip ends move between states;
// clip events call handlers registered by name. Updated after routines, on game time or on real time.
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/render/AnimatorController.h"

namespace engine {

class Colorable;
class Transform;

enum class AnimatorUpdateMode {
    Normal,       // game time: frozen while the time scale is 0
    UnscaledTime  // real time: runs while the game is paused
};

class Animator : public Behaviour {
public:
    AnimatorUpdateMode updateMode = AnimatorUpdateMode::Normal;
    /// Playback speed of every state (1: as authored).
    float speed = 1;

    /// Uses this controller from its default state on; parameters are cleared.
    void SetController(std::shared_ptr<const AnimatorController> controller);
    /// Loads assets/<path>.json as the controller; false (and a log line) when it cannot be read.
    bool LoadController(const std::string& path);
    const std::shared_ptr<const AnimatorController>& controller() const { return controller_; }

    /// Jumps to a state, `normalizedTime` (0..1) into its clip; unknown names are logged and ignored.
    void Play(const std::string& stateName, float normalizedTime = 0);
    /// A trigger stays set until a transition uses it or it is reset.
    void SetTrigger(const std::string& name);
    void ResetTrigger(const std::string& name);
    void SetBool(const std::string& name, bool value);
    bool GetBool(const std::string& name) const;

    /// Name of the current state ("" without a controller).
    const std::string& CurrentStateName() const;
    bool IsInState(const std::string& name) const { return CurrentStateName() == name; }
    /// Seconds played in the current state (speed applied; held at the end of a non-looping clip).
    float StateTime() const { return float(stateTime_); }
    /// StateTime over the clip's length (passes 1 on looping clips).
    float NormalizedTime() const;

    /// Calls `handler` for clip events named `function`; with an owner, only while the owner is alive.
    void RegisterEvent(const std::string& function, std::function<void()> handler, Object* owner = nullptr);
    /// Forgets the handlers of `function`.
    void UnregisterEvent(const std::string& function) { handlers_.erase(function); }

    /// One update of `seconds` (the engine calls it each frame with game or real seconds, per updateMode):
    /// takes at most one transition, advances the state, applies its curves, then calls the events passed.
    void Advance(float seconds);

    void OnEnable() override;
    void OnDisable() override;

private:
    struct Handler {
        std::function<void()> fn;
        Ref<Object> owner;
        bool owned = false;
    };
    struct Bound {
        const AnimationBinding* binding = nullptr;
        Ref<Transform> target;
        Ref<Component> colorOwner;
        Colorable* color = nullptr;
    };
    void Enter(int state, float normalizedTime);
    bool TakeTransition();
    void Bind();
    void ApplyPose();
    void FireEvents();
    void Dispatch(const std::string& function);
    float ClipLength() const;
    bool ClipLoops() const;

    std::shared_ptr<const AnimatorController> controller_;
    int state_ = -1;
    double stateTime_ = 0;
    double eventsFrom_ = 0;
    bool eventsInclusive_ = true;
    uint64_t stateSerial_ = 0;
    uint64_t boundSerial_ = ~uint64_t(0);
    std::vector<Bound> bound_;
    std::set<std::string> triggers_;
    std::map<std::string, bool> bools_;
    std::map<std::string, std::vector<Handler>> handlers_;
};

}  // namespace engine
