// The rate-us popup "UI/UIRateUS": five star buttons, confirm (the analytics event "user_rate_" + stars, and
// the store page for 4 or 5 stars), close and the community page. Once closed it saves "RateUSNow" and goes.
// The settings screen opens it from its rating button; the pre-fight popup offers it by its rule:
//     if (UIRateUS::ShouldOffer(LevelData::LevelPlay())) UIRateUS::Open(parent);
#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "game/services/btnStar.h"

namespace game {

class AnimatorPopUpScript;

class UIRateUS : public engine::Behaviour {
public:
    static constexpr const char* kTemplate = "UI/UIRateUS";
    /// Stars from which confirming also opens the store page.
    static constexpr int kStoreFromStars = 4;

    engine::Ref<AnimatorPopUpScript> animpop;
    std::vector<engine::Ref<btnStar>> listBtn;
    /// Stars chosen, 1..5; 0 until a star is chosen.
    int starRate = 0;

    /// Plays "UI_Popup_Open" and the opening.
    void Show();
    /// Star `index` (0..4) chosen: stars 0..index lit, the others unlit.
    void RateUS(int index);
    void Confirm();
    /// Plays "UI_Back" and the closing.
    void Exit();
    void JointUS();

    /// Sets the stars up and opens the popup.
    void Start() override;

    /// The pre-fight popup's rule: the remote configuration allows it, it was never closed ("RateUSNow"), and
    /// the chosen level is above 4.
    static bool ShouldOffer(int level);
    /// Makes the popup under `parent` (none: on its own canvas); null when it cannot be made.
    static UIRateUS* Open(engine::Transform* parent);
    static void RegisterTemplate();

private:
    /// Runs once the closing has ended: saves "RateUSNow" and removes the popup.
    void Closed();
    bool closing_ = false;
};

}  // namespace game
