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
    /// The one manager, created on first use and kept across scene changes.
    static Manager* Instance();
    /// Whether the manager exists (without creating it).
    static bool HasInstance() { return bool(instance_); }

    /// Opens a scene: with preload the target is handed to the loading scene through CacheScene.
    static void LoadScene(SceneName scene, bool preload = true);
    /// Loads a build position in the background after 0.25 s of real time; it activates once AcceptLoadScene is set.
    static void LoadSceneBefore(int index);
    /// The progress line of a load below 0.9 ("Loading: 45%"), logged when it differs from the last one.
    static void LogProgress(float progress, std::string& line, std::string& lastLine);
    static void ShowWaiting();
    static void HideWaiting();
    static bool IsWaiting();
    /// Shows a reward toast ("+ " or "- " and the text): Gold the coin toast, Health/Shield/Attack their item
    /// toasts; other types show nothing (UIToast::ShowReward on the manager's panel).
    static void ShowToast_TypeReward(TypeReward type, const std::string& text, bool plus);
    /// Opens a screen on top of the current scene, by build position or by name as the scene catalogue says,
    /// first showing the waiting overlay when `wait` (the screen hides it once it shows). A screen that is not
    /// part of this build is logged and nothing changes (no overlay is left behind). False in that case.
    static bool OpenOnTop(SceneName scene, bool wait);
    /// Shows the waiting overlay and opens the video reward scene on top.
    static void LoadVideoReward();
    /// Closes the video reward scene.
    static void HideVideoReward();
    static void NotEnoughStamina(const std::string& text);

    bool bWaiting = false;
    /// The toast panel and the waiting overlay, on the manager's own canvas (built when the manager is created
    /// unless its template brings them).
    engine::Ref<UIToast> uiToast;
    engine::Ref<engine::GameObject> waiting;
    /// Releases a held direct load (LoadSceneBefore).
    bool AcceptLoadScene = false;
    /// Progress lines of a direct load, for the log.
    std::string loadProgress = "Loading...";
    std::string lastLoadProgress;

    /// Sorting order of the manager's canvas: above screens and popups.
    static constexpr int kSortingOrder = 900;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void BuildOverlay();
    void ShowWaitingOverlay(bool show);
    /// A direct load: 0.25 s of real time, then the position in the background; with `hold` it activates only
    /// once AcceptLoadScene is set.
    engine::Routine DirectLoad(int index, bool hold);
    static inline engine::Ref<Manager> instance_;
};

}  // namespace game
