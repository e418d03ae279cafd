// Page dots.
#include "game/shell/uikit/StatusBar.h"

namespace game {

// Index passes true to the dot whose position equals id and false to the others, skipping empty
// references; Status then switches that dot's marker.
void StatusDot::Status(bool s) {
    if (auto* m = rectActive.get()) m->SetActive(s);
}

void StatusBar::Index(int id) {
    for (size_t i = 0; i < statusDots.size(); ++i)
        if (auto* d = statusDots[i].get()) d->Status(int(i) == id);
}

}  // namespace game
