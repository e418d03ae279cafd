// The persistent manager.
#include "game/shell/scenes/Manager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIBuilder.h"
#include "game/shell/core/BadLogic.h"
#include "game/shell/uikit/PopupManager.h"
#include "game/shell/uikit/RoAnim.h"
#include "game/shell/uikit/UIToast.h"

namespace game {

void Manager::Awake() {
    if (instance_ && instance_.get() != this) {
        engine::Destroy(gameObject());
        return;
    }
    instance_ = this;
    gameObject()->tag = "Manager";
    engine::DontDestroyOnLoad(gameObject());
    BuildOverlay();
    // The not-enough popup opener lives with the manager, so it listens before the first shortage.
    if (!PopupManager::HasInstance()) gameObject()->AddComponent<PopupManager>();
}

void Manager::BuildOverlay() {
    using engine::UIBuilder;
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
        spinner->raycastTarget = false;
        auto* spin = spinner->gameObject()->AddComponent<RoAnim>();
        spin->speed = 1;
        spin->angle = {0, 0, -300};
        auto* label = UIBuilder::CreateText("Label", blocker->transform(), "Loading...", 44, engine::TextAnchor::MiddleCenter,
                                            engine::Color::White());
        label->rectTransform()->SetSize({600, 60}).SetPosition({0, -80});
        label->raycastTarget = false;
        waiting = blocker->gameObject();
    }
    waiting->SetActive(bWaiting);
}

void Manager::ShowWaitingOverlay(bool show) {
    bWaiting = show;
    if (auto* w = waiting.get()) {
        w->SetActive(show);
        if (show) w->transform()->SetAsLastSibling();
    }
}

void Manager::OnDestroy() {
    if (instance_.get() == this) instance_.reset();
}

Manager* Manager::Instance() {
    if (auto* m = instance_.get()) return m;
    auto* w = engine::World::Current();
    if (!w || w->IsQuitting()) return nullptr;
    if (auto* found = w->FindObjectOfType<Manager>()) return instance_ = found, found;
    engine::GameObject* go = engine::Resources::HasTemplate("Manager/Manager") ? engine::Instantiate("Manager/Manager") : nullptr;
    if (!go) {
        go = engine::GameObject::Create("Manager");
        go->AddComponent<Manager>();
    }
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
    if (auto* m = Instance()) m->ShowWaitingOverlay(true);
}

void Manager::HideWaiting() {
    if (auto* m = Instance()) m->ShowWaitingOverlay(false);
}

bool Manager::IsWaiting() {
    auto* m = instance_.get();
    return m && m->bWaiting;
}

void Manager::ShowToast_TypeReward(TypeReward type, const std::string& text, bool plus) {
    if (type != TypeReward::Gold && type != TypeReward::Health && type != TypeReward::Shield && type != TypeReward::Attack)
        return;
    auto* m = Instance();
    if (!m) return;
    m->toasts.push_back({type, text, plus});
    while (m->toasts.size() > kMaxToastRecord) m->toasts.pop_front();
    spdlog::info("toast {} {}{}", Name(type), plus ? "+" : "-", text);
    auto* ui = m->uiToast.get();
    if (!ui) return;
    switch (type) {
        case TypeReward::Gold:
            ui->AddCoin(text, plus);
            break;
        case TypeReward::Health:
            ui->AddHealth(text, plus);
            break;
        case TypeReward::Shield:
            ui->AddShield(text, plus);
            break;
        default:
            ui->AddAttack(text, plus);
            break;
    }
}

void Manager::LoadVideoReward() {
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
