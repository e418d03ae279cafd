// Saved hero state: key texts, defaults and the unlock count.
#include "game/shell/saved/CharacterData.h"

#include <spdlog/spdlog.h>

#include "engine/core/Resources.h"
#include "engine/store/PlayerPrefs.h"
#include "game/shell/core/TaskUtil.h"
#include "engine/core/Format.h"
#include "game/shell/saved/GameData.h"

namespace game {
using engine::PlayerPrefs;
namespace {
int GetI(const std::string& key) { return PlayerPrefs::GetInt(key, 0); }
void SetI(const std::string& key, int v) {
    PlayerPrefs::SetInt(key, v);
    PlayerPrefs::Save();
}
std::string LevelKey(const std::string& hero, UPGRADE_TYPE ut) { return "CharacterLevel_" + hero + "_" + Name(ut); }

void Unlock(const std::string& hero, bool report) {
    auto id = CharacterIDFromName(hero);
    if (!id || *id == CharacterID::None) {
        spdlog::warn("unlock of unknown hero \"{}\" ignored", hero);
        return;
    }
    // Counting an owned hero again would let the unlock count (and its achievement) exceed the roster.
    if (CharacterData::GetCharacterUnlock(hero)) {
        spdlog::info("hero {} is already owned; unlock not counted again", hero);
        return;
    }
    if (report) {
        std::string event = "UnlockCharacter_" + hero;
        if (CharacterData::postAnalyticsEvent)
            CharacterData::postAnalyticsEvent(event);
        else
            spdlog::info("analytics event {}", event);
    }
    SetI("CharacterUnlock_" + hero, 1);
    GameData::SetCountHeroUnlock(GameData::CountHeroUnlock() + 1);
}

std::string WholeText(const std::string& path) {
    auto text = engine::Resources::LoadText(path);
    return text ? *text : std::string();
}
}  // namespace

bool CharacterData::GetCharacterUnlock(const std::string& hero) { return GetI("CharacterUnlock_" + hero) != 0; }
bool CharacterData::GetCharacterUnlock(CharacterID id) { return GetCharacterUnlock(std::string(Name(id))); }
void CharacterData::SetCharacterUnlock(const std::string& hero) { Unlock(hero, true); }
void CharacterData::SetCharacterUnlock(CharacterID id) { Unlock(Name(id), false); }

int CharacterData::CharacterLevel(const std::string& hero, UPGRADE_TYPE ut) { return GetI(LevelKey(hero, ut)); }
int CharacterData::CharacterLevel(CharacterID id, UPGRADE_TYPE ut) { return CharacterLevel(std::string(Name(id)), ut); }
void CharacterData::UpgradeCharacterLevel(const std::string& hero, UPGRADE_TYPE ut, int newLevel) {
    SetI(LevelKey(hero, ut), newLevel);
}
void CharacterData::UpgradeCharacterLevel(CharacterID id, UPGRADE_TYPE ut, int newLevel) {
    UpgradeCharacterLevel(std::string(Name(id)), ut, newLevel);
}

int CharacterData::GetCharacterLevel(const std::string& hero) { return TaskUtil::GetInt("CharacterLevel_Level" + hero, 0); }
void CharacterData::SetCharacterLevel(const std::string& hero, int level) {
    TaskUtil::SetInt("CharacterLevel_Level" + hero, level);
}

bool CharacterData::GetCharacterUnlockTry(const std::string& hero) { return GetI("CharacterUnlockTry_" + hero) != 0; }
void CharacterData::SetCharacterUnlockTry(const std::string& hero, bool b) {
    // Our store commits every write, so this flag is kept at once like the others.
    PlayerPrefs::SetInt("CharacterUnlockTry_" + hero, b ? 1 : 0);
}
std::string CharacterData::GetTime_CharacterUnlockTry(const std::string& hero) {
    return TaskUtil::GetString("GetTime_CharacterUnlockTry" + hero, "");
}
void CharacterData::SetTime_CharacterUnlockTry(const std::string& hero, const std::string& time) {
    TaskUtil::SetString("GetTime_CharacterUnlockTry" + hero, time);
}
void CharacterData::TryCharacter24H(const std::string& hero) {
    SetCharacterUnlockTry(hero, true);
    SetTime_CharacterUnlockTry(hero, engine::Format::LocalTimeOfDay());
}

bool CharacterData::GetCharacterAvailaibleUnlock(const std::string& hero) {
    return GetI("CharacterAvailaibleUnlock" + hero) != 0;
}
void CharacterData::SetCharacterAvailaibleUnlock(const std::string& hero, bool b) {
    SetI("CharacterAvailaibleUnlock" + hero, b ? 1 : 0);
}
bool CharacterData::GetCharacterCheck(const std::string& hero) { return TaskUtil::GetInt("GetCharacterCheck" + hero, 0) != 0; }
void CharacterData::SetCharacterCheck(const std::string& hero, bool b) {
    TaskUtil::SetInt("GetCharacterCheck" + hero, b ? 1 : 0);
}
int CharacterData::GetValueUnlock(int index) { return TaskUtil::GetInt("GetValueUnlock" + std::to_string(index), 0); }
void CharacterData::SetValueUnlock(int index, int value) { TaskUtil::SetInt("GetValueUnlock" + std::to_string(index), value); }

std::string CharacterData::CurrentCharacterID() { return PlayerPrefs::GetString("CurrentCharacterID", Name(CharacterID::C1)); }
void CharacterData::SetCurrentCharacterID(const std::string& hero) {
    PlayerPrefs::SetString("CurrentCharacterID", hero);
    PlayerPrefs::Save();
}

std::string CharacterData::IcharIDToString(int index) {
    if (index < -1 || index > 14) return "";
    return Name(CharacterID(index + 1));
}

std::string CharacterData::Smarthink() {
    for (int n = 2; n <= 11; ++n)
        if (!GetCharacterUnlock("C" + std::to_string(n))) return std::to_string(n);
    return "11";
}

std::string CharacterData::LevelData(CharacterID id) { return WholeText(std::string("CharacterConfig/") + Name(id)); }
std::string CharacterData::UnlockConfig() { return WholeText("CharacterConfig/UnlockConfig"); }

}  // namespace game
