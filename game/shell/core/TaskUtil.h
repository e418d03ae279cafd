// Small shared utilities: delayed actions, the tamper-resistant store, first-time flags, number text, coin flip.
#pragma once
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "game/shell/core/EventParam.h"

namespace game {

class TaskUtil {
public:
    /// Runs `action` once after `delay` seconds of real time (also while paused or slowed), as a routine of
    /// `owner`: dropped unrun when the owner's object is destroyed or deactivated. Delay <= 0: next frame.
    static engine::RoutineHandle Schedule(engine::Behaviour* owner, std::function<void()> action, float delay);
    /// Same, passing `ob` to the action.
    static engine::RoutineHandle Schedule(engine::Behaviour* owner, std::function<void(const EventParam&)> action, float delay,
                                          EventParam ob);
    /// Runs `action` once after `delay` seconds of game time (frozen at time scale 0).
    static engine::RoutineHandle ScheduleWithTimeScale(engine::Behaviour* owner, std::function<void()> action, float delay);

    // The tamper-resistant store; every set is saved at once.
    static int GetInt(const std::string& key, int defaultValue = 0);
    /// False when the value could not be saved (logged).
    static bool SetInt(const std::string& key, int value);
    static float GetFloat(const std::string& key, float defaultValue = 0);
    static void SetFloat(const std::string& key, float value);
    static std::string GetString(const std::string& key, const std::string& defaultValue = "");
    static void SetString(const std::string& key, const std::string& value);

    /// First-time flag in the plain store: true exactly once per key (also across restarts).
    static bool CheckKeyOne(const std::string& key);
    /// An amount for display with "," group separators, whatever the user's locale: 12500 -> "12,500".
    static std::string Convert(int value);
    /// A coin flip: a whole number from 1 to 10 below 6.
    static bool Mrk();
};

}  // namespace game
