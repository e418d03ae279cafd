// The paged tutorial hints.
#include "game/shell/uikit/Step4Tutorial.h"

#include "game/shell/core/TaskUtil.h"

namespace game {

namespace {
// Switches tutorial parts on and off through this helper, which ignores empty references, so a
// template may leave parts out. In Step4Tutorial, Start and Next both go through ShowButtonLater
// for the delayed button; StepTutorial swaps its parts at once.
void Show(engine::Ref<engine::GameObject>& go, bool on) {
    if (auto* g = go.get()) g->SetActive(on);
}
}  // namespace

void Step4Tutorial::Start() {
    Show(btns[0], false);
    Show(btns[1], false);
    ShowButtonLater(0);
}

void Step4Tutorial::Next() {
    Show(rects[0], false);
    Show(rects[1], true);
    ShowButtonLater(1);
}

void Step4Tutorial::ShowButtonLater(size_t index) {
    // The delayed task holds a Ref and checks it when it runs, because the hint may be gone by
    // then.
    engine::Ref<Step4Tutorial> self(this);
    TaskUtil::Schedule(
        this,
        [self, index] {
            if (auto* p = self.get()) Show(p->btns[index], true);
        },
        kButtonDelay);
}

void StepTutorial::Next() {
    Show(rectSub[0], false);
    Show(rectSub[1], false);
    Show(rectSub[2], true);
    Show(rectSub[3], true);
}

}  // namespace game
