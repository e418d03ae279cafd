// Base of every drawn UI element (Image, Text): colour, whether it catches the pointer, and its draw call.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"
#include "engine/render/Colorable.h"

namespace engine {

class RectTransform;

/// What a graphic needs to draw itself once.
struct UIDrawContext {
    /// The element's rectangle relative to its pivot, canvas units.
    Rect rect;
    /// The element's own space (canvas units) to screen pixels (y up).
    Affine toScreen;
    /// Screen pixels per canvas unit at this element (canvas scale times the element's own scale).
    float pixelsPerUnit = 1;
};

class Graphic : public Behaviour, public Colorable {
public:
    /// Colour and alpha (0..1) the element is drawn with.
    Color color = Color::White();
    /// When set, the element catches the pointer (and blocks what lies under it).
    bool raycastTarget = true;
    /// Multiplied into `color` when drawing: set by controls for their colour states (Button, Toggle ...).
    Color tint = Color::White();
    /// 0..1 multiplied into the alpha when drawing: a Toggle shows and hides its check mark with it.
    float visibility = 1;

    Graphic();

    RectTransform* rectTransform() const;
    /// The colour actually drawn: color times tint, alpha times visibility.
    Color DrawColor() const;

    /// Draws the element; called by its canvas in drawing order.
    virtual void DrawGraphic(const UIDrawContext& ctx) = 0;

    Color GetColor() const override { return color; }
    void SetColor(Color c) override { color = c; }
};

}  // namespace engine
