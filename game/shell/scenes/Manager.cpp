// The persistent manager.
#include "game/shell/scenes/Manager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/store/StoreDatabase.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIBuilder.h"
#include "game/shell/core/BadLogic.h"
#include "game/shell/scenes/UILoadingCantro.h"
#include "game/shell/uikit/NotEnoughStaminaPopup.h"
#include "game/shell/uikit/PopupManager.h"
#include "game/shell/uikit/WidgetKit.h"
#include "game/shell/uikit/RoAnim.h"
#include "game/shell/uikit/UIToast.h"

namespace game {

// Owns the single manager object that outlives scene changes and carries the waiting overlay, the
// toasts and the coroutines of direct loads. Awake registers the object and builds its overlay,
// and the static calls reach it through Instance(), which creates it when needed. LoadScene either
// leaves the target in CacheScene for the loading scene or loads it directly, while OpenOnTop adds
// a screen over the current scene. Instance() can return null, so its users check the result
// before touching the object.
void Manager::Awake() {
    if (instance_ && instance_.get() != this) {
        // A second manager removes itself before it registers or builds anything, so the first one
        // keeps its overlay and state.
        engine::Destroy(gameObject());
        return;
    }
    // Instance() reads this reference right after creating the object, so registration has to
    // happen here.
    instance_ = this;
    gameObject()->tag = "Manager";
    engine::DontDestroyOnLoad(gameObject());
    BuildOverlay();
    // The not-enough popup opener lives with the manager, so it listens before the first shortage.
    if (!PopupManager::HasInstance()) gameObject()->AddComponent<PopupManager>();
}

void Manager::BuildOverlay() {
    using engine::UIBuilder;
    // Parts that a template already brought are reused; just the missing ones are built below.
    if (!uiToast) uiToast = gameObject()->GetComponentInChildren<UIToast>(true);
    if (!waiting)
        if (auto* t = transform()->Find("Waiting")) waiting = t->gameObject();
    if (uiToast && waiting) return;
    engine::World::Batch batch;
    auto* canvas = UIBuilder::CreateCanvas("ManagerCanvas", kSortingOrder);
    canvas->transform()->SetParent(transform(), false);
    if (!uiToast) uiToast = UIToast::Build(canvas->transform());
    if (!waiting) {
        auto* blocker = UIBuilder::CreateBlocker("Waiting", canvas->transform(), {0, 0, 0, 0.55f});
        auto* spinner = UIBuilder::CreateImage("Spinner", blocker->transform(), {1, 0.82f, 0.3f, 1}, "ui/Spinner");
        spinner->rectTransform()->SetSize({140, 140}).SetPosition({0, 40});
        // The spinner and the label are decoration and take no touches; the blocker behind them
        // and the close button do that work.
        spinner->raycastTarget = false;
        auto* spin = spinner->gameObject()->AddComponent<RoAnim>();
        spin->speed = 1;
        spin->angle = {0, 0, -300};
        auto* label = UIBuilder::CreateText("Label", blocker->transform(), "Loading...", 44, engine::TextAnchor::MiddleCenter,
                                            engine::Color::White());
        label->rectTransform()->SetSize({600, 60}).SetPosition({0, -80});
        label->raycastTarget = false;
        // A way out when a screen is long in coming: a close button, usable after five real seconds.
        auto* close = WidgetKit::Button("BtnCloseWaiting", blocker->transform(), "CLOSE", "ui/ButtonOrange", {0, -200},
                                        {280, 96}, 40);
        auto* panel = blocker->gameObject()->AddComponent<UILoadingCantro>();
        panel->btn = close;
        // Closing just hides the overlay; a load already under way goes on.
        close->Register([] { HideWaiting(); });
        waiting = blocker->gameObject();
    }
    // Brings the overlay in line with the flag, which starts false, so it stays hidden until a
    // caller asks for it.
    waiting->SetActive(bWaiting);
}

void Manager::ShowWaitingOverlay(bool show) {
    // The flag is set even when there is no overlay object, so IsWaiting reports what was last
    // requested.
    bWaiting = show;
    if (auto* w = waiting.get()) {
        w->SetActive(show);
        // Moved behind its siblings in order so that it draws over them, the toast panel included
        // when both share the canvas.
        if (show) w->transform()->SetAsLastSibling();
    }
}

void Manager::OnEnable() { spdlog::info("Manager enabled"); }

void Manager::OnDisable() { spdlog::info("Manager disabled"); }

void Manager::OnDestroy() {
    // A duplicate destroyed by Awake also ends here; the comparison keeps it from clearing the
    // reference to the surviving manager.
    if (instance_.get() == this) instance_.reset();
}

// Tries the cheapest source first: the registered reference, then a manager found in the world,
// then the template, then a bare object. Returns null when there is no world or it is quitting, so
// that nothing new is created during shutdown.
Manager* Manager::Instance() {
    if (auto* m = instance_.get()) return m;
    auto* w = engine::World::Current();
    if (!w || w->IsQuitting()) return nullptr;
    // A manager can be in the world without being registered yet, for instance before its Awake
    // has run.
    if (auto* found = w->FindObjectOfType<Manager>()) return instance_ = found, found;
    engine::GameObject* go = engine::Resources::HasTemplate("Manager/Manager") ? engine::Instantiate("Manager/Manager") : nullptr;
    // Reached both when the template is not registered and when instantiating it gave nothing.
    if (!go) {
        go = engine::GameObject::Create("Manager");
        go->AddComponent<Manager>();
    }
    // Awake has normally registered the new manager by now; if the template carried none, the
    // result stays null.
    if (auto* m = instance_.get()) m->gameObject()->name = "Singleton - Manager";
    return instance_.get();
}

// Takes one of three paths: through the loading scene, by name at once, or by build position in a
// coroutine of the manager. PreloadManager reads the target from CacheScene::indexScene, so that
// is set before its scene is requested.
void Manager::LoadScene(SceneName scene, bool preload) {
    const char* name = Name(scene);
    // A full scene change: what was saved so far goes to disk (on the store's committer, this frame does not wait).
    if (auto* w = engine::World::Current())
        if (auto* db = w->FindSystem<engine::StoreDatabase>()) db->Flush(false);
    if (preload && engine::SceneManager::IsRegistered("Preload")) {
        CacheScene::indexScene = int(scene);
        engine::SceneManager::LoadScene(int(SceneName::Preload));
        return;
    }
    CacheScene::indexScene = int(scene);
    auto* m = Instance();
    // The background load needs a live manager to run its coroutine; without one the scene is
    // loaded by name instead.
    if (!m || !OpenedByIndex(scene)) {
        engine::SceneManager::LoadScene(name);
        return;
    }
    m->StartCoroutine(m->DirectLoad(int(scene), false));
}

void Manager::LoadSceneBefore(int index) {
    auto* m = Instance();
    if (!m) return;
    // Cleared first, so that a release left over from an earlier held load does not activate this
    // one.
    m->AcceptLoadScene = false;
    m->StartCoroutine(m->DirectLoad(index, true));
}

// The percentage is cut, not rounded: 0.456 gives "Loading: 45%". Frames within the same percent
// therefore produce one log line. The caller owns both strings, and lastLine must persist between
// calls for the comparison to work.
void Manager::LogProgress(float progress, std::string& line, std::string& lastLine) {
    line = "Loading: " + std::to_string(int(progress * 100)) + "%";
    if (line != lastLine) spdlog::info("{}", line);
    lastLine = line;
}

engine::Routine Manager::DirectLoad(int index, bool hold) {
    // Real time, so a time scale of 0 does not stall the load.
    co_await engine::WaitForSecondsRealtime{0.25f};
    auto op = engine::SceneManager::LoadSceneAsync(index);
    // With hold the scene loads but waits at the ready stage, which the loop below takes to begin
    // at a progress of 0.9.
    op->allowSceneActivation = !hold;
    bool told = false;
    while (!op->isDone) {
        if (op->progress < 0.9f) {
            LogProgress(op->progress, loadProgress, lastLoadProgress);
        } else if (hold) {
            // The loop passes here each frame while held, so the message is limited to once per
            // load.
            if (!told) spdlog::info("Loading ready for activation, Press any key to continue");
            told = true;
            if (AcceptLoadScene) op->allowSceneActivation = true;
        }
        co_await engine::NextFrame{};
    }
    spdlog::info("Load complete.");
}

void Manager::ShowWaiting() {
    if (auto* m = Instance()) m->ShowWaitingOverlay(true);
}

void Manager::HideWaiting() {
    if (auto* m = Instance()) m->ShowWaitingOverlay(false);
}

// Asks the registered reference directly, so that a mere question does not create a manager.
bool Manager::IsWaiting() {
    auto* m = instance_.get();
    return m && m->bWaiting;
}

void Manager::ShowToast_TypeReward(TypeReward type, const std::string& text, bool plus) {
    Instance();  // the manager builds the toast panel
    UIToast::ShowReward(type, text, plus);
}

// The registration check comes before the overlay and the load. True means the load was requested,
// not that the screen is already showing.
bool Manager::OpenOnTop(SceneName scene, bool wait) {
    const char* name = Name(scene);
    if (!engine::SceneManager::IsRegistered(name)) {
        spdlog::info("screen {} is not part of this build yet", name);
        return false;
    }
    if (wait) ShowWaiting();
    // The video screen is opened by name although it sits at its build position (it is closed by number).
    if (OpenedByIndex(scene))
        engine::SceneManager::LoadSceneAsync(int(scene), engine::LoadSceneMode::Additive);
    else
        engine::SceneManager::LoadSceneAsync(name, engine::LoadSceneMode::Additive);
    return true;
}

void Manager::LoadVideoReward() { OpenOnTop(SceneName::Video, true); }

void Manager::HideVideoReward() { engine::SceneManager::UnloadSceneAsync(Name(SceneName::Video)); }

void Manager::NotEnoughStamina(const std::string& text) {
    if (!engine::Resources::HasTemplate("UI/UINotEnoughStamina")) {
        spdlog::info("not enough stamina ({}): the stamina popup is not part of this build", text);
        return;
    }
    // Next to the waiting overlay, on the manager's canvas.
    auto* manager = instance_.get();
    // Uses the registered manager without creating one; if there is none, the popup is made
    // without a parent.
    engine::GameObject* go = engine::Instantiate("UI/UINotEnoughStamina", manager ? manager->transform() : nullptr);
    if (!go) return;
    // Just the root object's components are searched, and the first live popup found receives the
    // text.
    for (auto& c : go->Components())
        if (auto* popup = dynamic_cast<NotEnoughStaminaPopup*>(c.get()); popup && c->IsAlive()) {
            popup->Show(text);
            return;
        }
    spdlog::warn("template \"UI/UINotEnoughStamina\" has no not-enough-stamina popup on its root");
    // Without a popup component nothing could fill in this object, so it is removed again.
    engine::Destroy(go);
}

}  // namespace game
