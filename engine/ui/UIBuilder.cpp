// The standard make-up of each control, built from objects, rectangles and graphics.
#include "engine/ui/UIBuilder.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

namespace engine {
namespace {
// Assembles each control as a small tree of objects: the root carries the control's component,
// child images and texts are its parts, and the component's fields are pointed at them. Objects
// come from MakeObject, which gives them a RectTransform before any other component is added.
// Where a control has a value or visuals to refresh, that is done last, once its parts are wired.
// Callers get the component back and reach the object through it.
GameObject* MakeObject(const std::string& name, Transform* parent) {
    auto* go = GameObject::Create(name, parent);
    go->AddComponent<RectTransform>();
    return go;
}
}  // namespace

Canvas* UIBuilder::CreateCanvas(const std::string& name, int sortingOrder) {
    World::Batch batch;
    auto* go = MakeObject(name, nullptr);
    auto* c = go->AddComponent<Canvas>();
    c->sortingOrder = sortingOrder;
    return c;
}

RectTransform* UIBuilder::CreateRect(const std::string& name, Transform* parent) {
    return MakeObject(name, parent)->GetComponent<RectTransform>();
}

Image* UIBuilder::CreateImage(const std::string& name, Transform* parent, Color color, const std::string& spritePath) {
    auto* img = MakeObject(name, parent)->AddComponent<Image>();
    img->color = color;
    // Without a path the image keeps no sprite and shows as a plain rectangle.
    if (!spritePath.empty()) img->SetSprite(spritePath);
    return img;
}

Image* UIBuilder::CreateBlocker(const std::string& name, Transform* parent, Color color) {
    Image* img = CreateImage(name, parent, color);
    // It covers its parent's rectangle, so it spans the screen only under a parent that does.
    img->rectTransform()->Stretch();
    return img;
}

Text* UIBuilder::CreateText(const std::string& name, Transform* parent, const std::string& text, int fontSize,
                            TextAnchor alignment, Color color) {
    auto* go = MakeObject(name, parent);
    // Only a starting size: the controls below stretch their labels over it afterwards.
    go->GetComponent<RectTransform>()->SetSize({160, 30});
    auto* t = go->AddComponent<Text>();
    t->text = text;
    t->fontSize = fontSize;
    t->alignment = alignment;
    t->color = color;
    return t;
}

Button* UIBuilder::CreateButton(const std::string& name, Transform* parent, const std::string& label) {
    World::Batch batch;
    Image* img = CreateImage(name, parent, Color::White());
    img->rectTransform()->SetSize({320, 100});
    // The button sits on the image's own object, so the picture and the control share one
    // rectangle.
    auto* b = img->gameObject()->AddComponent<Button>();
    b->targetGraphic = img;
    Text* t = CreateText("Text", img->transform(), label, 36, TextAnchor::MiddleCenter, Color{0.2f, 0.2f, 0.2f, 1});
    t->rectTransform()->Stretch();
    return b;
}

Toggle* UIBuilder::CreateToggle(const std::string& name, Transform* parent, const std::string& label, bool isOn) {
    World::Batch batch;
    auto* go = MakeObject(name, parent);
    go->GetComponent<RectTransform>()->SetSize({320, 60});
    auto* toggle = go->AddComponent<Toggle>();
    Image* bg = CreateImage("Background", go->transform(), Color::White());
    bg->rectTransform()->Place({0, 0.5f}, {5, 0}, {50, 50});
    Image* check = CreateImage("Checkmark", bg->transform(), Color{0.2f, 0.6f, 0.25f, 1});
    // Inset by 8 on each side, the mark is 34 x 34 inside the 50 x 50 box.
    check->rectTransform()->Stretch({8, 8}, {-8, -8});
    Text* t = CreateText("Label", go->transform(), label, 32, TextAnchor::MiddleLeft, Color{0.2f, 0.2f, 0.2f, 1});
    // The left inset of 70 keeps the label clear of the 50-unit box at the left edge.
    t->rectTransform()->Stretch({70, 0}, {0, 0});
    toggle->targetGraphic = bg;
    toggle->graphic = check;
    // Must follow the assignment of graphic, or the check mark would not be updated. SetIsOn would
    // not do here: a toggle starts on, so SetIsOn(true) returns before touching the visuals.
    toggle->SetIsOnWithoutNotify(isOn);
    return toggle;
}

Slider* UIBuilder::CreateSlider(const std::string& name, Transform* parent, float minValue, float maxValue, float value,
                                bool wholeNumbers) {
    World::Batch batch;
    auto* go = MakeObject(name, parent);
    go->GetComponent<RectTransform>()->SetSize({400, 40});
    auto* slider = go->AddComponent<Slider>();
    // Insets of 10 above and below leave a bar 20 high in the 40-unit control.
    CreateImage("Background", go->transform(), Color{0.75f, 0.75f, 0.75f, 1})->rectTransform()->Stretch({0, 10}, {0, -10});
    RectTransform* fillArea = CreateRect("Fill Area", go->transform());
    // Insets of 5 and 25 make the area 370 wide at the default width of 400.
    fillArea->Stretch({5, 10}, {-25, -10});
    Image* fill = CreateImage("Fill", fillArea->transform(), Color{0.3f, 0.6f, 1, 1});
    // The fill reaches 10 units past its right anchor, so it keeps some width even when its
    // anchors meet.
    fill->rectTransform()->SetOffsets({0, 0}, {10, 0});
    RectTransform* handleArea = CreateRect("Handle Slide Area", go->transform());
    // The inset is half the handle's width of 40, so a handle centred on either end (20 or 380 of
    // 400) stays within the control.
    handleArea->Stretch({20, 0}, {-20, 0});
    Image* handle = CreateImage("Handle", handleArea->transform(), Color::White(), "ui/Circle");
    handle->rectTransform()->sizeDelta = {40, 0};
    slider->fillRect = fill->rectTransform();
    slider->handleRect = handle->rectTransform();
    slider->targetGraphic = handle;
    slider->minValue = minValue;
    slider->maxValue = maxValue;
    slider->wholeNumbers = wholeNumbers;
    // The value goes in last, when the range, whole-number mode and both rectangles are set;
    // earlier it would meet the slider's defaults.
    slider->SetValueWithoutNotify(value);
    return slider;
}

Scrollbar* UIBuilder::CreateScrollbar(const std::string& name, Transform* parent, ScrollbarDirection direction) {
    World::Batch batch;
    Image* track = CreateImage(name, parent, Color{0.85f, 0.85f, 0.85f, 1});
    // Only LeftToRight lies flat; any other direction gets the upright shape.
    bool across = direction == ScrollbarDirection::LeftToRight;
    track->rectTransform()->SetSize(across ? Vec2{400, 30} : Vec2{30, 400});
    auto* bar = track->gameObject()->AddComponent<Scrollbar>();
    RectTransform* area = CreateRect("Sliding Area", track->transform());
    // The margin of 4 leaves 392 x 22 for the handle to move in when the bar lies across.
    area->Stretch({4, 4}, {-4, -4});
    Image* handle = CreateImage("Handle", area->transform(), Color{0.5f, 0.5f, 0.5f, 1});
    // With zero offsets the handle's rectangle is exactly what its anchors span.
    handle->rectTransform()->SetOffsets({0, 0}, {0, 0});
    bar->direction = direction;
    bar->handleRect = handle->rectTransform();
    bar->targetGraphic = handle;
    // Comes after direction and handleRect are set, since the handle is laid out from them.
    bar->UpdateVisuals();
    return bar;
}

InputField* UIBuilder::CreateInputField(const std::string& name, Transform* parent, const std::string& placeholder) {
    World::Batch batch;
    Image* bg = CreateImage(name, parent, Color::White());
    bg->rectTransform()->SetSize({480, 80});
    auto* field = bg->gameObject()->AddComponent<InputField>();
    bg->gameObject()->AddComponent<Mask>();  // long text is cut at the field's edge
    Text* ph = CreateText("Placeholder", bg->transform(), placeholder, 32, TextAnchor::MiddleLeft, Color{0.5f, 0.5f, 0.5f, 1});
    // The same insets as the typed text below, 450 x 64 in all, so typing starts where the
    // placeholder stood.
    ph->rectTransform()->Stretch({15, 8}, {-15, -8});
    // Neither text takes pointer hits, so a press lands on the background, which carries the
    // field.
    ph->raycastTarget = false;
    Text* t = CreateText("Text", bg->transform(), "", 32, TextAnchor::MiddleLeft, Color{0.1f, 0.1f, 0.1f, 1});
    t->rectTransform()->Stretch({15, 8}, {-15, -8});
    // Keeps a long entry on one line instead of wrapping it; the mask cuts off what runs over.
    t->horizontalOverflow = HorizontalWrapMode::Overflow;
    t->raycastTarget = false;
    field->targetGraphic = bg;
    field->textComponent = t;
    field->placeholder = ph;
    field->UpdateVisuals();
    return field;
}

ScrollRect* UIBuilder::CreateScrollView(const std::string& name, Transform* parent, bool horizontal, bool vertical) {
    World::Batch batch;
    Image* bg = CreateImage(name, parent, Color{1, 1, 1, 0.4f});
    bg->rectTransform()->SetSize({600, 400});
    auto* scroll = bg->gameObject()->AddComponent<ScrollRect>();
    Image* viewport = CreateImage("Viewport", bg->transform(), Color::White());
    viewport->rectTransform()->Stretch();
    // The viewport's image gives the mask its shape but is not drawn itself.
    viewport->gameObject()->AddComponent<Mask>()->showMaskGraphic = false;
    RectTransform* content = CreateRect("Content", viewport->transform());
    // When both directions are on, the vertical layout is used: content hangs from the top edge.
    if (vertical) {
        // The anchors span the full width, so the size of 0 adds nothing to the viewport's width;
        // only the height of 400 is a real length.
        content->SetAnchors({0, 1}, {1, 1}).SetPivot({0, 1}).SetSize({0, 400}).SetPosition({0, 0});
    } else {
        // The same the other way round: full height, with a starting width of 600 from the left
        // edge.
        content->SetAnchors({0, 0}, {0, 1}).SetPivot({0, 0.5f}).SetSize({600, 0}).SetPosition({0, 0});
    }
    scroll->content = content;
    scroll->viewport = viewport->rectTransform();
    scroll->horizontal = horizontal;
    scroll->vertical = vertical;
    return scroll;
}

Joystick* UIBuilder::CreateJoystick(const std::string& name, Transform* parent, float radius, JoystickSide side) {
    World::Batch batch;
    // Invisible, yet still an image, so it can take the touches that the ring and knob below give
    // up.
    Image* area = CreateImage(name, parent, Color::Clear());
    // For a radius of 150 the touch area is 450 wide, the ring 300 and the knob 135.
    float areaSize = radius * 3;
    area->rectTransform()->Place({0, 0}, {40, 40}, {areaSize, areaSize});
    auto* stick = area->gameObject()->AddComponent<Joystick>();
    Image* ring = CreateImage("Background", area->transform(), Color{1, 1, 1, 0.6f}, "ui/Ring");
    ring->rectTransform()->SetSize({radius * 2, radius * 2});
    ring->raycastTarget = false;
    Image* knob = CreateImage("Handle", ring->transform(), Color{1, 1, 1, 0.85f}, "ui/Circle");
    knob->rectTransform()->SetSize({radius * 0.9f, radius * 0.9f});
    knob->raycastTarget = false;
    stick->background = ring->rectTransform();
    stick->handle = knob->rectTransform();
    stick->SetSide(side);
    return stick;
}

}  // namespace engine
