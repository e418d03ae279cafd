// The not-enough popup opener.
#include "game/shell/uikit/PopupManager.h"

#include <charconv>

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"

namespace game {

// Callers must be ready for null, which comes back when there is no world or it is quitting.
// Otherwise the new component's Awake registers it, which is why the result is read from instance
// and not from AddComponent.
PopupManager* PopupManager::Instance() {
    if (auto* m = instance.get()) return m;
    auto* w = engine::World::Current();
    if (!w || w->IsQuitting()) return nullptr;
    engine::GameObject::Create("Singleton - PopupManager")->AddComponent<PopupManager>();
    return instance.get();
}

bool PopupManager::HasInstance() { return bool(instance); }

void PopupManager::Awake() {
    if (instance && instance.get() != this) {
        // Only this component goes: it may sit on an object that carries other services.
        engine::Destroy(this);
        return;
    }
    instance = this;
    engine::DontDestroyOnLoad(gameObject());
    // Only the manager that became the instance gets this far, so one shortage event does not open
    // two popups. The listener captures this and must be cleared in OnDestroy.
    _NotEnoughCoin.Add(EventID::NotEnoughCoin, [this](const EventParam& p) { NotEnoughCoin(p.Text()); });
}

void PopupManager::OnDestroy() {
    _NotEnoughCoin.Clear();
    // A duplicate that removes itself also passes through here and must not reset the first
    // manager's registration.
    if (instance.get() == this) instance.reset();
}

void PopupManager::NotEnoughCoin(const std::string& text) {
    std::vector<std::string> fields;
    for (size_t from = 0;;) {
        // "GOLD_1,250_+750_750" splits into "GOLD", "1,250", "+750" and "750". Text without a
        // separator becomes a single field.
        size_t at = text.find('_', from);
        fields.push_back(text.substr(from, at == std::string::npos ? std::string::npos : at - from));
        if (at == std::string::npos) break;
        from = at + 1;
    }
    // Padding with empty strings makes the indexes up to 3 valid for short texts. Surplus fields
    // are kept but not read.
    fields.resize(std::max<size_t>(fields.size(), 4));
    bool gem = fields[0] == "GEM";
    int e = -1;
    const std::string& n = fields[3];
    auto [end, ec] = std::from_chars(n.data(), n.data() + n.size(), e);
    // The number must fill the whole field. For "750x" from_chars succeeds and stores 750 but
    // stops before the end, so e has to be put back to -1.
    if (ec != std::errc() || end != n.data() + n.size()) {
        spdlog::warn("not-enough text \"{}\" has no shortfall number: the popup opens without the top-up video", text);
        e = -1;
    }
    auto* popup = CreateNotEnough();
    if (!popup) return;
    popup->Show(gem, fields[1], fields[2], e);
}

NotEnoughCoinPopup* PopupManager::CreateNotEnough() {
    engine::GameObject* manager = engine::GameObject::FindWithTag("Manager");
    engine::GameObject* go = engine::Instantiate(pathPrefixNotEnough, manager ? manager->transform() : nullptr);
    if (!go) return nullptr;
    // The popup interface is not a component type, so it is found by casting each component on the
    // root, skipping those no longer alive.
    for (auto& c : go->Components())
        if (auto* p = dynamic_cast<NotEnoughCoinPopup*>(c.get()); p && c->IsAlive()) return p;
    spdlog::warn("template \"{}\" has no not-enough popup on its root", pathPrefixNotEnough);
    // A template without the popup component is removed again, so that no unusable object stays on
    // screen.
    engine::Destroy(go);
    return nullptr;
}

}  // namespace game
