// Delayed "tap to continue".
#include "game/shell/uikit/ShowTapContinue.h"

#include "game/shell/core/TaskUtil.h"

namespace game {

void ShowTapContinue::Start() {
    TaskUtil::Schedule(
        this, [this] { Show(); }, delay);
}

void ShowTapContinue::Show() {
    if (auto* b = btn.get()) b->SetActive(true);
}

}  // namespace game
