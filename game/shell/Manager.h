// The persistent manager: every full scene change, the waiting overlay and the reward toasts.
#pragma once
#include <deque>
#include <string>

#include "engine/core/Component.h"
#include "game/shell/GameTypes.h"

namespace game {

class Manager : public engine::Behaviour {
public:
    struct Toast {
        TypeReward type;
        std::string text;
        bool plus;
    };

    /// The one manager, created on first use and kept across scene changes.
    static Manager* Instance();

    /// Opens a scene: with preload the target is handed to the loading scene through CacheScene.
    static void LoadScene(SceneName scene, bool preload = true);
    static void ShowWaiting();
    static void HideWaiting();
    static bool IsWaiting();
    /// Queues a reward toast: Gold the coin toast, Health/Shield/Attack their item toasts; other types show nothing.
    static void ShowToast_TypeReward(TypeReward type, const std::string& text, bool plus);
    /// Shows the waiting overlay and opens the video reward scene on top.
    static void LoadVideoReward();
    static void NotEnoughStamina(const std::string& text);

    /// Toasts waiting to be shown, oldest first.
    std::deque<Toast> toasts;
    bool bWaiting = false;

    void Awake() override;
    void OnDestroy() override;

private:
    static inline engine::Ref<Manager> instance_;
};

}  // namespace game
