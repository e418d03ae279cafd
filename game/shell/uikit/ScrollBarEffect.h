// The press effect of a scroll bar handle: a little taller and 2 units lower while pressed.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/RectTransform.h"

namespace game {

class ScrollBarEffect : public engine::Behaviour, public engine::PointerDownHandler, public engine::PointerUpHandler {
public:
    /// The handle (this object's rectangle when unset).
    engine::Ref<engine::RectTransform> rect;
    /// The handle's scale and position (canvas units) when it started.
    engine::Vec2 originalScale{1, 1}, originalPos{};

    void Start() override;
    /// Pressed: the recorded scale with y + 0.05, the recorded position with y - 2.
    void PointerDown();
    /// Released: the recorded scale and position.
    void PointerUp();
    void OnPointerDown(engine::PointerEventData&) override { PointerDown(); }
    void OnPointerUp(engine::PointerEventData&) override { PointerUp(); }
};

}  // namespace game
