// The finish banner ("FINISH HIM" / "FINISH HER") over the fight HUD, with its hint for the skill tutorial.
#pragma once
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace game {

class UIFinishHim : public engine::Behaviour {
public:
    static constexpr const char* kTemplate = "UI/UIFinishHim";
    /// Real seconds the banner stays up outside the tutorial.
    static constexpr float kUp = 3;

    /// The two banner variants.
    engine::Ref<engine::Transform> rectHim, rectHer;

    /// Shows the variant for the enemy's sex (`female`); in the tutorial the hint is hidden, otherwise the banner
    /// goes after 3 s of real time. Returns the banner's reaction to the finish (`OnLastHit`).
    std::function<void(bool)> SetUp(bool female, bool bTutorial);
    /// True: the banner goes at once; false: its hint shows. Nothing while the component is disabled.
    void OnLastHit(bool clear);
    void Off();

    static void RegisterTemplate();

private:
    engine::RoutineHandle off_;
};

}  // namespace game
