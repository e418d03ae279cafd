// A UI picture: a sprite (or a plain colour) stretched over its rectangle, optionally filled part way
// (horizontal, vertical or radial), optionally keeping the sprite's aspect.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Sprite.h"
#include "engine/ui/Graphic.h"

namespace engine {

class Image : public Graphic {
public:
    enum class Type { Simple, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial360 };
    /// Where the fill starts. Horizontal: Left, Right. Vertical: Bottom, Top. Radial360: Bottom, Right, Top, Left.
    enum Origin { Left = 0, Right = 1, Bottom = 0, Top = 1, RadialBottom = 0, RadialRight = 1, RadialTop = 2, RadialLeft = 3 };

    /// The picture; null draws a solid rectangle of `color`.
    std::shared_ptr<Sprite> sprite;
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Radial360;
    /// Part shown when filled, 0..1.
    float fillAmount = 1;
    /// See Origin; the value is read for the fill method in use.
    int fillOrigin = 0;
    /// Radial fills turn clockwise when set, counter-clockwise otherwise.
    bool fillClockwise = true;
    /// Draws the sprite at its own width to height ratio, as large as fits, placed by the rectangle's pivot.
    bool preserveAspect = false;

    /// Sets the sprite by resource path (see Sprite::Load).
    void SetSprite(const std::string& path) { sprite = Sprite::Load(path); }
    /// Sizes the rectangle to the sprite's pixels (at Canvas::kReferencePixelsPerUnit); anchors collapse to anchorMin.
    void SetNativeSize();

    /// The filled part as a polygon in 0..1 coordinates of the drawn rectangle (x right, y up), fan order;
    /// empty when nothing shows.
    static std::vector<Vec2> FillPolygon(FillMethod method, int origin, float amount, bool clockwise);

    void DrawGraphic(const UIDrawContext& ctx) override;

private:
    Rect DrawnRect(const Rect& r) const;
};

}  // namespace engine
