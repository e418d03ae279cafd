// The lose screen's tutorial hook and the skip button of its hint panels. The lose screen creates the hook on a
// lost level of map 3 or later while hero C6 is not owned; its hint never shows (the lose screen's tutorial flag
// is always off), so the hook stays inert: nothing registers a skip action and no skip button is made.
#pragma once
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace game {

struct LEVEL;

class TutorialLoseUpgrade : public engine::Behaviour {
public:
    static constexpr const char* kName = "TutorialLoseUpgrade";
    static TutorialLoseUpgrade* Instance() { return instance_.get(); }

    /// The hint's skip action; none until registered.
    std::function<void()> _SkipTutorial;

    /// The hook belongs on the lose screen of `level`: map 3 or later, level 3 or later, hero C6 not owned.
    static bool Due(const LEVEL* level);
    /// Creates the hook object when `Due`; the hook, or null.
    static TutorialLoseUpgrade* CreateFor(const LEVEL* level);
    void RegisterSkip(std::function<void()> action) { _SkipTutorial = std::move(action); }
    void SkipTutorial();

    void Awake() override;
    void OnDestroy() override;

private:
    static inline engine::Ref<TutorialLoseUpgrade> instance_;
};

/// The skip button on the hint panels "Tutorial/rectSubBuyHero" and "Tutorial/rectSubUpgrade".
class SubUpgrade : public engine::Behaviour {
public:
    static constexpr const char* kBuyHero = "Tutorial/rectSubBuyHero";
    static constexpr const char* kUpgrade = "Tutorial/rectSubUpgrade";

    void Start() override;
    /// Runs the hook's skip action, then removes the button.
    void ClickSkip();
    static void RegisterTemplates();
};

}  // namespace game
