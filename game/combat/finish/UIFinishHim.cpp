// The finish banner's variants, hint and timed removal.
#include "game/combat/finish/UIFinishHim.h"

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIBuilder.h"
#include "game/shell/core/TaskUtil.h"

namespace game {

// Picks one of two banner wordings and decides how the banner leaves the screen. Outside the
// tutorial `SetUp` schedules `Off` after `kUp`; in the tutorial no timer runs and the banner waits
// for the function `SetUp` returns. That function leads to `OnLastHit`, which either removes the
// banner or brings up its hint.
std::function<void(bool)> UIFinishHim::SetUp(bool female, bool bTutorial) {
    if (bTutorial) {
        if (transform()->ChildCount() > 0) transform()->GetChild(0)->gameObject()->SetActive(false);
    } else {
        off_ = TaskUtil::Schedule(
            this, [this] { Off(); }, kUp);
    }
    if (rectHer) rectHer->gameObject()->SetActive(female);
    if (rectHim) rectHim->gameObject()->SetActive(!female);
    // The returned function may be kept longer than the banner, which can destroy itself after
    // `kUp`. Holding a `Ref` makes a late call do nothing.
    engine::Ref<UIFinishHim> self(this);
    return [self](bool clear) {
        if (self) self->OnLastHit(clear);
    };
}

void UIFinishHim::OnLastHit(bool clear) {
    if (!enabled) return;
    if (clear) {
        // The pending timer is stopped first, so `Off` is not run a second time by the schedule.
        off_.Stop();
        Off();
    } else if (transform()->ChildCount() > 0) {
        // Child 0 is the hint, the same object that `SetUp` hides in the tutorial.
        transform()->GetChild(0)->gameObject()->SetActive(true);
    }
}

void UIFinishHim::Off() { engine::Destroy(gameObject()); }

void UIFinishHim::RegisterTemplate() {
    engine::Resources::RegisterTemplate(kTemplate, [] {
        engine::World::Batch batch;
        auto* root = engine::UIBuilder::CreateRect("UIFinishHim", nullptr);
        root->Stretch();
        auto* banner = root->gameObject()->AddComponent<UIFinishHim>();
        // The hint must be created before the variants: `SetUp` and `OnLastHit` find it by its
        // place as child 0, not by name.
        auto* hint = engine::UIBuilder::CreateText("Hint", root->transform(), "Tap the button to finish!", 56,
                                                   engine::TextAnchor::MiddleCenter, engine::Color::White());
        hint->rectTransform()->Place({0.5f, 0.5f}, {0, -170}, {1200, 90});
        // The texts take no pointer hits, so these wide rectangles do not catch taps meant for
        // controls behind them.
        hint->raycastTarget = false;
        auto variant = [&](const char* name, const char* words) {
            auto* t = engine::UIBuilder::CreateText(name, root->transform(), words, 160, engine::TextAnchor::MiddleCenter,
                                                    engine::Color{0.95f, 0.15f, 0.1f, 1});
            // Both variants occupy the same spot and are built switched on; `SetUp` leaves exactly
            // one showing.
            t->rectTransform()->Place({0.5f, 0.5f}, {0, 60}, {1600, 220});
            t->raycastTarget = false;
            return t->transform();
        };
        banner->rectHim = variant("Him", "FINISH HIM!");
        banner->rectHer = variant("Her", "FINISH HER!");
        return root->gameObject();
    });
}

}  // namespace game
