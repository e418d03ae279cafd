// The loading scene's controller.
#include "game/shell/scenes/PreloadManager.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "game/shell/core/BadLogic.h"
#include "game/shell/core/GameTypes.h"
#include "game/shell/core/TaskUtil.h"
#include "game/shell/saved/GameData.h"
#include "game/shell/saved/TutorialData.h"
#include "game/shell/scenes/Manager.h"

namespace game {

// Runs the loading scene from its first frame to the activation of the next scene. Awake resets
// pause, time scale and bar; Start begins the fake climb and schedules ChooseNext, which picks the
// target from the cold-start state or CacheScene. LoadRoutine then loads it and drives the same
// bar. An advert or update popup comes back through LoadLevelNow, where continued_ lets the first
// answer through and drops later ones.
void PreloadManager::SyncVersion() {
    const std::string version = GameData::AppVersion();
    // An empty LateVersion means that no version has been recorded yet, so the current one is
    // stored.
    if (GameData::LateVersion().empty()) {
        GameData::SetLateVersion(version);
        if (!GameData::SyncData()) {
            spdlog::info("mrk version moi nay");
            GameData::SetSyncData(true);
        }
        return;
    }
    if (GameData::LateVersion() == version) return;
    if (!GameData::SyncData()) {
        spdlog::info("Sync data version moi nay");
        GameData::SetSyncData(true);
    }
}

void PreloadManager::StartServices() {
    if (!BadLogic::bWarmup) {
        BadLogic::bWarmup = true;
        spdlog::info("shaders warmed up");
    }
    SyncVersion();
    // Called for its side effect: the manager and its overlay exist before the next scene needs
    // them.
    Manager::Instance();
}

void PreloadManager::Awake() {
    bool first = TaskUtil::Mrk();
    if (auto* b = bgs[0].get()) b->SetActive(first);
    if (auto* b = bgs[1].get()) b->SetActive(!first);
    // A change made during slow motion or a pause does not carry its time scale into the next scene.
    BadLogic::UNPAUSE();
    engine::Time::timeScale = 1;
    StartServices();
    if (auto* fill = imgFill.get()) fill->fillAmount = 0;
}

void PreloadManager::Start() {
    if (BadLogic::bPause) BadLogic::UNPAUSE();
    engine::Time::timeScale = 1;
    fMinProcess = engine::Random::Range(0.2f, 0.6f);
    // The overlay survives scene changes with the manager, so one raised by the previous scene is
    // taken down here.
    Manager::HideWaiting();
    TaskUtil::Schedule(
        this, [this] { ChooseNext(); }, kChooseDelay);
    StartCoroutine(FakeProgress());
}

// Climbs linearly on unscaled time. With fMinProcess 0.5, after 0.4 of the 0.8 seconds the fill is
// 0.5 * 0.5 = 0.25, and it ends at 0.5.
engine::Routine PreloadManager::FakeProgress() {
    float timer = 0;
    while (timer < kFakeSeconds) {
        co_await engine::NextFrame{};
        timer += engine::Time::unscaledDeltaTime;
        // The real load may already have pushed the bar further: the fake climb never pulls it back.
        if (auto* fill = imgFill.get())
            fill->fillAmount = std::max(fill->fillAmount, std::min(timer / kFakeSeconds, 1.f) * fMinProcess);
    }
}

// On a cold start the pending first fight comes before the update checks, and the menu is the
// default. On later changes a due interstitial delays the load until LoadLevelNow; otherwise the
// cached target loads at once.
void PreloadManager::ChooseNext() {
    if (CacheScene::indexScene == kColdStart) {
        if (TutorialData::bStartTutorial()) {
            BadLogic::bTutorial = true;
            spdlog::info("first launch: the first fight opens");
            LoadLevels(int(SceneName::Main), true);
        } else if (GameData::CheckUpdate()) {
            engine::SceneManager::LoadScene(int(SceneName::Menu));
        } else if (UpdateVersion && UpdateVersion()) {
            // The menu loads behind the popup but is held until LoadLevelNow sets bCheck.
            LoadLevels(int(SceneName::Menu), false);
            // The answer may arrive after this controller is gone; the reference then yields null
            // and the call does nothing, where a raw pointer would dangle.
            engine::Ref<PreloadManager> self(this);
            auto answered = [self](bool b) {
                if (auto* p = self.get()) p->LoadLevelNow(b);
            };
            // If no popup can be shown, no answer will come, so the held menu is released at once.
            if (!ShowUpdatePopup || !ShowUpdatePopup(answered)) {
                spdlog::info("a newer version is announced, but the update popup is not part of this build");
                LoadLevelNow(true);
            }
        } else {
            LoadLevels(int(SceneName::Menu), true);
        }
        return;
    }
    if (CacheScene::bShowAds) {
        // Cleared before the advert is requested, so the next scene change does not show another
        // for the same request.
        CacheScene::bShowAds = false;
        bCheck = false;
        ShowInterstitial();
        return;
    }
    bCheck = true;
    LoadLevels(CacheScene::indexScene, true);
}

void PreloadManager::ShowInterstitial() {
    engine::Ref<PreloadManager> self(this);
    auto go_on = [self](bool shown) {
        if (auto* p = self.get()) p->LoadLevelNow(shown);
    };
    if (!ShowAdmobFULL) {
        spdlog::info("interstitial {} due, but no ads in this build", CacheScene::whereInter);
        LoadLevelNow(false);
        return;
    }
    // An advert that never calls back must not keep the player on the loading screen.
    TaskUtil::Schedule(
        this,
        [self] {
            auto* p = self.get();
            // An answer that came in time has set continued_, and the timeout then has nothing to
            // do.
            if (!p || p->continued_) return;
            spdlog::warn("interstitial gave no answer in {} s; going on", kAdTimeout);
            p->LoadLevelNow(false);
        },
        kAdTimeout);
    // The level falls back to 1 when no provider is set.
    ShowAdmobFULL(go_on, CacheScene::whereInter, LevelPlay ? LevelPlay() : 1);
}

// Whether the advert was shown or what the player answered does not matter here; both outcomes go
// on. The advert's callback and its timeout may both arrive, so just the first call acts.
void PreloadManager::LoadLevelNow(bool) {
    if (continued_) return;
    continued_ = true;
    // A held LoadRoutine reads this on a later pass and then allows activation.
    bCheck = true;
    // A held load (the menu behind the update popup) is already under way; otherwise start it now.
    if (!operation_) LoadLevels(CacheScene::indexScene == kColdStart ? int(SceneName::Menu) : CacheScene::indexScene, true);
}

void PreloadManager::LoadLevels(int index, bool bLoadNow) { StartCoroutine(LoadRoutine(index, bLoadNow)); }

engine::Routine PreloadManager::LoadRoutine(int index, bool bLoadNow) {
    auto op = engine::SceneManager::LoadSceneAsync(index);
    // Kept so that LoadLevelNow can tell a load already under way from one still to be started.
    operation_ = op;
    // The loading scene goes with the load it started, so the end is told by the operation itself.
    op->completed = [] { spdlog::info("Load complete."); };
    op->allowSceneActivation = bLoadNow;
    bCheck = bLoadNow;
    while (!op->isDone) {
        if (op->progress < 0.9f) {
            Manager::LogProgress(op->progress, loadProgress, lastLoadProgress);
        } else if (bCheck) {
            op->allowSceneActivation = true;
        }
        // Real progress takes over the bar once it reaches fMinProcess: with 0.5 drawn, progress
        // 0.45 leaves the bar alone and 0.55 shows 0.65. The added 0.1 makes the bar full at 0.9,
        // the point where the scene is ready to activate.
        if (auto* fill = imgFill.get(); fill && op->progress >= fMinProcess)
            fill->fillAmount = std::min(op->progress + 0.1f, 1.f);
        co_await engine::NextFrame{};
    }
}

}  // namespace game
