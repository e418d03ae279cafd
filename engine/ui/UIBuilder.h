// Short-hands for building screens and popups in code: each makes an object (with its parts) under a parent,
// laid out with RectTransform defaults that callers adjust (Place, Stretch ...). Sizes are canvas units.
#pragma once
#include <string>

#include "engine/core/Math.h"
#include "engine/render/TextAlignment.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/Scrollbar.h"

namespace engine {

class Canvas;
class RectTransform;
class Image;
class Text;
class Button;
class Toggle;
class Slider;
class InputField;
class ScrollRect;
class Transform;

class UIBuilder {
public:
    /// A root object with a canvas (and its RectTransform).
    static Canvas* CreateCanvas(const std::string& name, int sortingOrder = 0);
    /// An empty UI object (100 x 100, centred in its parent).
    static RectTransform* CreateRect(const std::string& name, Transform* parent);
    /// A picture or, without a sprite path, a plain rectangle of `color`.
    static Image* CreateImage(const std::string& name, Transform* parent, Color color = Color::White(),
                              const std::string& spritePath = "");
    /// A full-screen image that catches the pointer: what lies under it cannot be pressed.
    static Image* CreateBlocker(const std::string& name, Transform* parent, Color color = {0, 0, 0, 0.5f});
    /// A 160 x 30 text.
    static Text* CreateText(const std::string& name, Transform* parent, const std::string& text, int fontSize = 36,
                            TextAnchor alignment = TextAnchor::MiddleCenter, Color color = Color::Black());
    /// A 320 x 100 button: an image (its target graphic) with a child "Text" label filling it.
    static Button* CreateButton(const std::string& name, Transform* parent, const std::string& label);
    /// A 320 x 60 toggle: "Background" box (target graphic) with a "Checkmark" inside, and a "Label".
    static Toggle* CreateToggle(const std::string& name, Transform* parent, const std::string& label, bool isOn = true);
    /// A 400 x 40 slider: "Background", "Fill Area"/"Fill" and "Handle Slide Area"/"Handle" (target graphic).
    static Slider* CreateSlider(const std::string& name, Transform* parent, float minValue = 0, float maxValue = 1,
                                float value = 0, bool wholeNumbers = false);
    /// A bar (its image the track) with "Sliding Area"/"Handle"; 400 x 30 across, 30 x 400 upright.
    static Scrollbar* CreateScrollbar(const std::string& name, Transform* parent,
                                      ScrollbarDirection direction = ScrollbarDirection::BottomToTop);
    /// A 480 x 80 text field: an image (masking its children) with "Placeholder" and "Text" children.
    static InputField* CreateInputField(const std::string& name, Transform* parent, const std::string& placeholder = "");
    /// A 600 x 400 scroll view: "Viewport" (masked) holding "Content" (anchored to the top for vertical lists,
    /// to the left for horizontal ones). Callers size the content and fill it.
    static ScrollRect* CreateScrollView(const std::string& name, Transform* parent, bool horizontal, bool vertical);
    /// An on-screen stick at the bottom corner of a side: a square touch area with a "Background" ring of
    /// `radius` and a "Handle" knob.
    static Joystick* CreateJoystick(const std::string& name, Transform* parent, float radius = 150,
                                    JoystickSide side = JoystickSide::Left);
};

}  // namespace engine
