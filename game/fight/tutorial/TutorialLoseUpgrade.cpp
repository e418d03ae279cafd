// The lose screen's inert tutorial hook and its skip panels.
#include "game/fight/tutorial/TutorialLoseUpgrade.h"

#include <spdlog/spdlog.h>

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIBuilder.h"
#include "game/fight/levels/LevelData.h"
#include "game/fight/results/ScreenKit.h"
#include "game/shell/saved/CharacterData.h"
#include "game/shell/uikit/UIButton.h"

namespace game {

// Decides whether a lost fight gets a tutorial object and supplies the skip panels that talk to
// it. CreateFor builds the object only when Due agrees: iIDMap and Level must both be at least 3
// and C6 still locked, so map 4 with Level 2 gives null. Awake publishes the first instance, and a
// SubUpgrade panel's button reaches it there to run the _SkipTutorial callback.
bool TutorialLoseUpgrade::Due(const LEVEL* level) {
    return level && level->iIDMap >= 3 && level->Level >= 3 && !CharacterData::GetCharacterUnlock("C6");
}

TutorialLoseUpgrade* TutorialLoseUpgrade::CreateFor(const LEVEL* level) {
    if (!Due(level)) return nullptr;
    return engine::GameObject::Create(kName)->AddComponent<TutorialLoseUpgrade>();
}

void TutorialLoseUpgrade::Awake() {
    if (!instance_) instance_ = this;
}

void TutorialLoseUpgrade::SkipTutorial() {
    // With no callback set, a skip has no effect here.
    if (_SkipTutorial) _SkipTutorial();
}

void TutorialLoseUpgrade::OnDestroy() {
    _SkipTutorial = nullptr;
    // Only the published instance clears the pointer, so destroying a duplicate leaves the first
    // one reachable.
    if (instance_.get() == this) instance_.reset();
}

void SubUpgrade::Start() {
    engine::Ref<SubUpgrade> self(this);
    if (auto* b = GetComponentInChildren<UIButton>())
        b->Register([self] {
            if (auto* p = self.get()) p->ClickSkip();
        });
}

void SubUpgrade::ClickSkip() {
    if (auto* hook = TutorialLoseUpgrade::Instance()) hook->SkipTutorial();
    // Comes after the callback and doesn't depend on it: the panel goes even when no hook exists.
    engine::Destroy(gameObject());
}

namespace {
engine::GameObject* BuildSkip(const char* name) {
    engine::World::Batch batch;
    auto* root = engine::UIBuilder::CreateRect(name, nullptr);
    root->Place({1, 1}, {-140, -330}, {200, 90});
    root->gameObject()->AddComponent<SubUpgrade>();
    auto* b = ScreenKit::Button("BtnSkip", root->transform(), "SKIP", "ui/ButtonOrange", {0, 0}, {200, 90});
    // Replaces the size given above, so the button follows the root's area.
    engine::RectTransform::Of(b)->Stretch();
    return root->gameObject();
}
}  // namespace

void SubUpgrade::RegisterTemplates() {
    engine::Resources::RegisterTemplate(kBuyHero, [] { return BuildSkip("rectSubBuyHero"); });
    engine::Resources::RegisterTemplate(kUpgrade, [] { return BuildSkip("rectSubUpgrade"); });
}

}  // namespace game
