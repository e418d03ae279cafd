// Settings keys and defaults.
#include "game/shell/saved/SettingData.h"

#include <algorithm>

#include "engine/store/PlayerPrefs.h"

namespace game {
using engine::PlayerPrefs;
namespace {
// Reads and writes the user's settings directly in PlayerPrefs, keeping no copy in memory, so a
// getter sees the latest write. Integer and switch setters go through WriteInt, which saves at
// once, with switches stored as 1 or 0. ReadSound joins the sound switch and the sound volume into
// one answer for playback.
void WriteInt(const char* key, int v) {
    PlayerPrefs::SetInt(key, v);
    PlayerPrefs::Save();
}
// An absent key counts as 1, so a switch starts on; a stored 2 or -1 reads as off.
bool ExactlyOne(const char* key) { return PlayerPrefs::GetInt(key, 1) == 1; }
}  // namespace

int SettingData::VolumeMusic() { return PlayerPrefs::GetInt("VolumeMusic", 80); }
void SettingData::SetVolumeMusic(int v) { WriteInt("VolumeMusic", v); }
int SettingData::VolumeSound() { return PlayerPrefs::GetInt("VolumeSound", 80); }
void SettingData::SetVolumeSound(int v) { WriteInt("VolumeSound", v); }
bool SettingData::OnMusic() { return ExactlyOne("OnMusic"); }
void SettingData::SetOnMusic(bool b) { WriteInt("OnMusic", b ? 1 : 0); }
bool SettingData::OnSound() { return ExactlyOne("OnSound"); }
void SettingData::SetOnSound(bool b) { WriteInt("OnSound", b ? 1 : 0); }
bool SettingData::OnVibrate() { return ExactlyOne("OnVibrate"); }
void SettingData::SetOnVibrate(bool b) { WriteInt("OnVibrate", b ? 1 : 0); }
bool SettingData::JoyLeft() { return ExactlyOne("JoyLeft"); }
void SettingData::SetJoyLeft(bool b) { WriteInt("JoyLeft", b ? 1 : 0); }
std::string SettingData::PlayerName() { return PlayerPrefs::GetString("PlayerName", "UserGuest"); }
void SettingData::SetPlayerName(const std::string& name) {
    PlayerPrefs::SetString("PlayerName", name);
    PlayerPrefs::Save();
}
bool SettingData::StartGame() { return true; }
void SettingData::SetStartGame(bool b) { WriteInt("StartGame", b ? 1 : 0); }

void SettingData::ReadSound(bool& on, float& volume) {
    const int v = VolumeSound();
    // SetVolumeSound stores the number as given, so the range is enforced here: 80 gives 0.8, 150
    // gives 1 and -5 gives 0.
    volume = std::clamp(v / 100.f, 0.f, 1.f);
    on = OnSound() && v > 0;
}

}  // namespace game
