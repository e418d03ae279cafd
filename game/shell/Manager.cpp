// The persistent manager.
#include "game/shell/Manager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "game/shell/BadLogic.h"

namespace game {

// Keeps one manager object alive across scene changes and offers static calls that reach it.
// Instance() finds or creates the object, Awake records it in instance_ and OnDestroy clears that
// again. The waiting flag and the toast queue live on the object, while scene changes go straight
// to the scene manager and need no instance.
void Manager::Awake() {
    if (instance_ && instance_.get() != this) {
        engine::Destroy(gameObject());
        return;
    }
    instance_ = this;
    gameObject()->tag = "Manager";
    engine::DontDestroyOnLoad(gameObject());
}

void Manager::OnDestroy() {
    // The check keeps a duplicate turned away by Awake from clearing the reference to the live
    // manager.
    if (instance_.get() == this) instance_.reset();
}

Manager* Manager::Instance() {
    if (auto* m = instance_.get()) return m;
    auto* w = engine::World::Current();
    // Nothing is created while the world quits, so callers must be ready for null.
    if (!w || w->IsQuitting()) return nullptr;
    if (auto* found = w->FindObjectOfType<Manager>()) return instance_ = found, found;
    engine::GameObject* go = engine::Resources::HasTemplate("Manager/Manager") ? engine::Instantiate("Manager/Manager") : nullptr;
    if (!go) {
        go = engine::GameObject::Create("Manager");
        go->AddComponent<Manager>();
    }
    // The new component registers itself in Awake, so the reference is read back here instead of
    // being assigned.
    return instance_.get();
}

void Manager::LoadScene(SceneName scene, bool preload) {
    const char* name = Name(scene);
    if (preload && engine::SceneManager::IsRegistered("Preload")) {
        CacheScene::indexScene = int(scene);
        engine::SceneManager::LoadScene(int(SceneName::Preload));
        return;
    }
    CacheScene::indexScene = int(scene);
    if (OpenedByIndex(scene))
        engine::SceneManager::LoadScene(int(scene));
    else
        engine::SceneManager::LoadScene(name);
}

void Manager::ShowWaiting() {
    if (auto* m = Instance()) m->bWaiting = true;
}

void Manager::HideWaiting() {
    if (auto* m = Instance()) m->bWaiting = false;
}

bool Manager::IsWaiting() {
    // Reads instance_ directly so that a mere query does not create a manager.
    auto* m = instance_.get();
    return m && m->bWaiting;
}

void Manager::ShowToast_TypeReward(TypeReward type, const std::string& text, bool plus) {
    if (type != TypeReward::Gold && type != TypeReward::Health && type != TypeReward::Shield && type != TypeReward::Attack) return;
    auto* m = Instance();
    if (!m) return;
    m->toasts.push_back({type, text, plus});
    spdlog::info("toast {} {}{}", Name(type), plus ? "+" : "-", text);
}

void Manager::LoadVideoReward() {
    // Nothing in this method lowers the flag again; that takes a HideWaiting call.
    ShowWaiting();
    engine::SceneManager::LoadScene(Name(SceneName::Video), engine::LoadSceneMode::Additive);
}

void Manager::NotEnoughStamina(const std::string& text) {
    if (!engine::Resources::HasTemplate("UI/UINotEnoughStamina")) {
        spdlog::info("not enough stamina ({}): the stamina popup is not part of this build", text);
        return;
    }
    engine::Instantiate("UI/UINotEnoughStamina");
}

}  // namespace game
