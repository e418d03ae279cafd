// The persistent manager: every full scene change, the waiting overlay and the reward toasts.
#pragma once
#include <deque>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "game/shell/core/GameTypes.h"

namespace game {

class UIToast;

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
    /// Shows a reward toast ("+ " or "- " and the text): Gold the coin toast, Health/Shield/Attack their item
    /// toasts; other types show nothing.
    static void ShowToast_TypeReward(TypeReward type, const std::string& text, bool plus);
    /// Shows the waiting overlay and opens the video reward scene on top.
    static void LoadVideoReward();
    static void NotEnoughStamina(const std::string& text);

    /// The toasts asked for, oldest first (the last kMaxToastRecord).
    std::deque<Toast> toasts;
    bool bWaiting = false;
    /// The toast panel and the waiting overlay, on the manager's own canvas (built when the manager is created
    /// unless its template brings them).
    engine::Ref<UIToast> uiToast;
    engine::Ref<engine::GameObject> waiting;

    static constexpr size_t kMaxToastRecord = 32;
    /// Sorting order of the manager's canvas: above screens and popups.
    static constexpr int kSortingOrder = 900;

    void Awake() override;
    void OnDestroy() override;

private:
    void BuildOverlay();
    void ShowWaitingOverlay(bool show);
    static inline engine::Ref<Manager> instance_;
};

}  // namespace game
