// The user's settings, each one key of the plain store, saved at once.
#pragma once
#include <string>

namespace game {

struct SettingData {
    /// Music volume 0..100 (default 80).
    static int VolumeMusic();
    static void SetVolumeMusic(int v);
    /// Sound volume 0..100 (default 80).
    static int VolumeSound();
    static void SetVolumeSound(int v);
    // The switches read true only when the stored value is exactly 1 (default 1).
    static bool OnMusic();
    static void SetOnMusic(bool b);
    static bool OnSound();
    /// What the sound players play by: sounds are on unless switched off or at volume 0; the volume as 0..1.
    static void ReadSound(bool& on, float& volume);
    static void SetOnSound(bool b);
    static bool OnVibrate();
    static void SetOnVibrate(bool b);
    /// The movement joystick is on the left.
    static bool JoyLeft();
    static void SetJoyLeft(bool b);
    static std::string PlayerName();
    static void SetPlayerName(const std::string& name);
    /// Always true; the setter still writes the key.
    static bool StartGame();
    static void SetStartGame(bool b);
};

}  // namespace game
