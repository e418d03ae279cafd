// Shared utilities.
#include "game/shell/core/TaskUtil.h"

#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/store/SecurePrefs.h"

namespace game {
namespace {
bool CanSchedule(engine::Behaviour* owner) {
    if (!owner || !owner->IsAlive()) {
        spdlog::warn("TaskUtil: scheduled action without a live owner dropped");
        return false;
    }
    if (!owner->gameObject()->activeInHierarchy()) {
        spdlog::warn("TaskUtil: \"{}\" is inactive; its scheduled action is dropped", owner->name());
        return false;
    }
    return true;
}
}  // namespace

engine::RoutineHandle TaskUtil::Schedule(engine::Behaviour* owner, std::function<void()> action, float delay) {
    if (!CanSchedule(owner)) return {};
    return owner->ScheduleRealtime(delay, std::move(action));
}

engine::RoutineHandle TaskUtil::Schedule(engine::Behaviour* owner, std::function<void(const EventParam&)> action, float delay,
                                         EventParam ob) {
    if (!CanSchedule(owner)) return {};
    return owner->ScheduleRealtime(delay, [action = std::move(action), ob = std::move(ob)] {
        if (action) action(ob);
    });
}

engine::RoutineHandle TaskUtil::ScheduleWithTimeScale(engine::Behaviour* owner, std::function<void()> action, float delay) {
    if (!CanSchedule(owner)) return {};
    return owner->ScheduleGameTime(delay, std::move(action));
}

int TaskUtil::GetInt(const std::string& key, int defaultValue) { return engine::SecurePrefs::GetInt(key, defaultValue); }
bool TaskUtil::SetInt(const std::string& key, int value) {
    bool saved = engine::SecurePrefs::SetInt(key, value);
    engine::SecurePrefs::Save();
    return saved;
}
float TaskUtil::GetFloat(const std::string& key, float defaultValue) { return engine::SecurePrefs::GetFloat(key, defaultValue); }
void TaskUtil::SetFloat(const std::string& key, float value) {
    engine::SecurePrefs::SetFloat(key, value);
    engine::SecurePrefs::Save();
}
std::string TaskUtil::GetString(const std::string& key, const std::string& defaultValue) {
    return engine::SecurePrefs::GetString(key, defaultValue);
}
void TaskUtil::SetString(const std::string& key, const std::string& value) {
    engine::SecurePrefs::SetString(key, value);
    engine::SecurePrefs::Save();
}

bool TaskUtil::CheckKeyOne(const std::string& key) {
    if (engine::PlayerPrefs::GetInt(key, 0) != 0) return false;
    engine::PlayerPrefs::SetInt(key, 1);
    engine::PlayerPrefs::Save();
    return true;
}

std::string TaskUtil::Convert(int value) { return engine::Format::Group(value); }

bool TaskUtil::Mrk() { return engine::Random::Range(1, 11) < 6; }

}  // namespace game
