// The star tutorial on the first campaign win screen: three pages about the stars, shown once the stars have
// played, while the screen's buttons stay covered; its end uncovers Next. Saved as done at its end, or when the
// win screen's scene goes, whichever comes first.
#pragma once
#include <array>
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

namespace game {

class UIButton;
class UIWin;

class TutorialStar : public engine::Behaviour {
public:
    static constexpr const char* kOverlay = "Tutorial/UITutorialStar";
    /// Real seconds between one star and the next.
    static constexpr float kStarStep = 0.25f;
    /// The live one; a destroyed one counts as none.
    static TutorialStar* Instance() { return instance_.get(); }
    /// The pages are up or still to come on this win screen.
    static bool Running() { return instance_ && !instance_->ended_; }

    /// The win screen's hook run when the pages are done.
    std::function<void()> _EndTutorial;

    /// On a win screen while the star tutorial is pending: covers its buttons, and once its `stars` have played
    /// puts the pages beside it. Does nothing once the tutorial is done.
    static void Begin(UIWin& win, int stars);
    void RegisterEndTutorial(std::function<void()> hook) { _EndTutorial = std::move(hook); }
    void OnSkipTutorial();

    void Awake() override;
    void OnDestroy() override;

private:
    static inline engine::Ref<TutorialStar> instance_;
    bool ended_ = false;
};

class UITutorialStar : public engine::Behaviour {
public:
    /// The three pages (template) and the button that turns them.
    std::array<engine::Ref<engine::GameObject>, 3> rects;
    engine::Ref<UIButton> btn;
    int count = 0;

    void Click();
    void EndTutorial();

    void Start() override;
    /// With --autoplay: turns the page once it has been up a second.
    void Update() override;
    static void RegisterTemplate();

private:
    float botLook_ = 0;
};

}  // namespace game
