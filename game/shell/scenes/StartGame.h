// The player-profile overlay's hooks that other screens use: the name and avatar callbacks.
#pragma once
#include <functional>
#include <string>

namespace game {

class StartGame {
public:
    /// Stores the single avatar-changed callback.
    static void RegisterUpdateAvatar(std::function<void()> cb) { avatarChanged_ = std::move(cb); }
    /// Stores the single name-changed callback.
    static void RegisterUpdateName(std::function<void(const std::string&)> cb) { nameChanged_ = std::move(cb); }
    /// Clears both callbacks.
    static void RemoveUpdateName() {
        nameChanged_ = nullptr;
        avatarChanged_ = nullptr;
    }
    /// Runs the avatar-changed callback, if any.
    static void UpdateAvatar() {
        if (avatarChanged_) avatarChanged_();
    }
    /// Runs the name-changed callback, if any.
    static void UpdateName(const std::string& name) {
        if (nameChanged_) nameChanged_(name);
    }
    /// Shows the waiting overlay and opens the profile overlay on the player information popup.
    static void ShowInforPlayer();

private:
    static inline std::function<void()> avatarChanged_;
    static inline std::function<void(const std::string&)> nameChanged_;
};

}  // namespace game
