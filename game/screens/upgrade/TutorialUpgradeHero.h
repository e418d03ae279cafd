// The upgrade screen's tutorial: pages that walk the player through buying an attack level for coins and then for
// gems. It starts only when the lose screen's upgrade button asks for it (`BadLogic::bTutorialUpgrade`), which
// that screen never does: the hooks are here, idle.
#pragma once
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

namespace game {

class UIButton;

class TutorialUpgradeHero : public engine::Behaviour {
public:
    static constexpr const char* kOverlay = "Tutorial/UITutorialUpgrade";
    static TutorialUpgradeHero* Instance() { return instance_.get(); }

    /// The ATK row's two tutorial purchases, handed over by the row.
    std::function<void()> ClickGold, ClickGem;

    /// On the upgrade screen `screen` while the tutorial is asked for: adds the hook, puts the pages over the
    /// screen and clears the request. Nothing otherwise.
    static void Begin(engine::GameObject& screen);
    void CallGold();
    void CallGem();

    void Awake() override;
    void OnDestroy() override;

private:
    static inline engine::Ref<TutorialUpgradeHero> instance_;
};

class UITutorialUpgrade : public engine::Behaviour {
public:
    /// The pages (template) and the button that turns them.
    std::vector<engine::Ref<engine::GameObject>> rects;
    engine::Ref<UIButton> btn;
    /// The page shown.
    int count = 0;

    void Start() override;
    void Click();
    static void RegisterTemplate();
};

}  // namespace game
