// Breathing scale.
#include "game/shell/uikit/UIScaler.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace game {

void UIScaler::Update() {
    float s;
    if (!(duration > 0)) {
        // A breath of no length has nowhere to go: it rests at its top.
        s = normalScale + rateScale;
    } else {
        timer += engine::Time::unscaledDeltaTime * direcion;
        if (std::fabs(timer) >= duration) {
            timer = duration * direcion;
            direcion = -direcion;
        }
        s = normalScale + rateScale * std::fabs(timer) / duration;
    }
    transform()->SetLocalScale({s, s});
}

}  // namespace game
