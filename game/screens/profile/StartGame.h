// The bridge between the menu and the player profile overlay: opens the overlay, and tells the menu's avatar
// widget about name and avatar changes (one listener of each at a time).
#pragma once
#include <functional>
#include <string>

#include "engine/core/Component.h"

namespace game {

class StartGame : public engine::Behaviour {
public:
    /// The published bridge of the menu; null when the menu is not loaded.
    static StartGame* Instance() { return instance_.get(); }
    /// True once this bridge has started.
    bool bStartGame = false;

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
    /// Shows the waiting overlay and opens the profile overlay on the name registration.
    static void ShowRegisterName();

    void Awake() override {
        if (!instance_) instance_ = this;
    }
    void Start() override { bStartGame = true; }
    void OnDestroy() override {
        if (instance_.get() == this) instance_.reset();
    }

private:
    static inline engine::Ref<StartGame> instance_;
    static inline std::function<void()> avatarChanged_;
    static inline std::function<void(const std::string&)> nameChanged_;
};

}  // namespace game
