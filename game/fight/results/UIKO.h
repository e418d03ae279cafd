// The K.O. banner at the end of a fight: up for 3 s of real time after it has popped in, then gone.
#pragma once
#include "engine/core/Component.h"

namespace game {

class UIKO : public engine::Behaviour {
public:
    static constexpr const char* kTemplate = "UI/UIK.O";
    /// Real seconds the banner stays up.
    static constexpr float kUp = 3.f;
    void Start() override;
    static void RegisterTemplate();
};

}  // namespace game
