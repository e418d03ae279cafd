// The loading scene's controller: the fake progress, the choice of the next scene on a cold start and on every
// later change, the due interstitial, and the loading routine with its bar.
#pragma once
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Image.h"

namespace game {

class PreloadManager : public engine::Behaviour {
public:
    // What the loading scene asks of the services above the shell (set by the composition root).
    /// Shows the due interstitial (callback, placement, level); the callback runs once it has closed or failed.
    static inline std::function<void(std::function<void(bool)>, const std::string&, int)> ShowAdmobFULL;
    /// Global number of the next campaign level, passed with the interstitial.
    static inline std::function<int()> LevelPlay;
    /// The remote configuration announces a newer version of the game.
    static inline std::function<bool()> UpdateVersion;
    /// Makes the update popup and hands it the continuation run when the player answers; false when the popup
    /// cannot be shown.
    static inline std::function<bool(std::function<void(bool)>)> ShowUpdatePopup;

    /// Real seconds from the start of the loading scene to the choice of the next scene.
    static constexpr float kChooseDelay = 0.9f;
    /// Real seconds the fake progress takes to climb to fMinProcess.
    static constexpr float kFakeSeconds = 0.8f;
    /// Real seconds the loading scene waits for the interstitial to call back before it goes on without it.
    static constexpr float kAdTimeout = 10;
    /// Value of CacheScene::indexScene at a cold start.
    static constexpr int kColdStart = 100;

    /// The loading bar (fill 0..1).
    engine::Ref<engine::Image> imgFill;
    /// The two backgrounds; a coin flip shows one of them.
    engine::Ref<engine::GameObject> bgs[2];
    /// The fill the fake progress climbs to, drawn at start (0.2..0.6).
    float fMinProcess = 0;
    /// A held load may activate.
    bool bCheck = false;
    std::string loadProgress = "Loading...";
    std::string lastLoadProgress;

    /// The continuation of the advert and of the update popup: loads the scene waiting in CacheScene.
    void LoadLevelNow(bool);
    /// Starts the loading routine of a build position; `bLoadNow` lets it activate as soon as it is ready.
    void LoadLevels(int index, bool bLoadNow);

    /// The work every start path does before its first scene: shader warm-up once, the version bookkeeping and
    /// the persistent manager (with its popup opener and toasts).
    static void StartServices();
    /// The version bookkeeping of "LateVersion" and "SyncDataMrk" + version.
    static void SyncVersion();

    void Awake() override;
    void Start() override;

private:
    void ChooseNext();
    void ShowInterstitial();
    engine::Routine FakeProgress();
    engine::Routine LoadRoutine(int index, bool bLoadNow);
    std::shared_ptr<engine::AsyncOperation> operation_;
    bool continued_ = false;
};

}  // namespace game
