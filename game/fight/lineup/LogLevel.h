// The HUD strip with the previous, current and next level numbers.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Text;
}

namespace game {

class LogLevel : public engine::Behaviour {
public:
    engine::Ref<engine::Text> textlate, textCur, textNext;
    void SetLevel(int l, int c, int n);
};

}  // namespace game
