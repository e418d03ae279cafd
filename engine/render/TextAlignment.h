// How lines of text line up with each other (alignment) and where a text block hangs from its position (anchor).
#pragma once
#include "engine/core/Math.h"

namespace engine {

/// Horizontal alignment of the lines of a block of text.
enum class TextAlignment { Left, Center, Right };

/// The point of the text block that sits at the text's position.
enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

/// The anchor as a normalised point of the block: (0, 0) bottom-left, (1, 1) top-right.
constexpr Vec2 AnchorPivot(TextAnchor a) {
    int i = int(a);
    return {float(i % 3) * 0.5f, 1.0f - float(i / 3) * 0.5f};
}

}  // namespace engine
