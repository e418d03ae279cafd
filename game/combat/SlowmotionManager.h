// The fight scene's owner of the game's time scale (short slow motions on hits, kills and skills) and of the
// fight clock, driven by the SlowMotion event.
#pragma once
#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/shell/core/EventDispatcher.h"

namespace engine {
class Text;
}

namespace game {

class SlowmotionManager : public engine::Behaviour {
public:
    /// Our registration for SlowMotion on the hub; removed when the manager is destroyed.
    EventSubscriptions _SlowMotion;
    /// Time scale while slow motion is on (game seconds per real second); each timed text overwrites it.
    float timeScale = 0.2f;
    /// The clock display of the fight HUD (optional).
    engine::Ref<engine::Text> textTime;
    /// Slow motion is on.
    bool bSlow = false;
    /// `timeScale` as it was at start; a timed slow motion's end restores it.
    float timeScaleOriginal = 0.2f;
    /// The fight clock: whole seconds of game time since the fight became ready. Shared by the process; it
    /// keeps the last fight's value until the next fight's manager starts.
    static inline double timer = 0;
    /// The clock is frozen.
    bool bFreezeTime = false;
    /// The running count of the clock (one at most).
    engine::RoutineHandle _McountTime;

    void Start() override;
    /// Sets the engine's time scale: the slow scale while slow motion is on, else 1; never while paused.
    void Update() override;
    void OnDestroy() override;

    /// Applies one SlowMotion text: "<duration real seconds>_<scale>", "T", "F", "FreezeTime", "UnFreezeTime".
    void SlowMotion(const std::string& text);
    /// Stops the clock at once.
    void FreezeTime();
    /// Lets the clock count again; the next second is added 1 s of game time later.
    void UnFreezeTime();
    /// Ends a slow motion: back to `timeScaleOriginal`, slow motion off.
    void OffSlow();

    /// The clock's text for a number of whole seconds: minutes and seconds, two digits each ("01:15").
    static std::string TimeText(double seconds);

private:
    engine::Routine WaitReady();
    engine::Routine CountTime();
    void StartCount();
    void ShowTime();

    bool bReadySeen_ = false;
    // Each slow motion that starts gets a new number; a timed end only ends the slow motion it belongs to.
    uint64_t slowSerial_ = 0;
};

}  // namespace game
