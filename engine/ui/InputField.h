// A one-line text field: focused by a press (or ActivateInputField), it takes typed text (SDL text input) at
// its caret, keeps to characterLimit, and ends the edit on Enter or when it loses the focus (onEndEdit).
#pragma once
#include <string>

#include "engine/core/Object.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace engine {

class Text;
class Graphic;

class InputField final : public Selectable {
public:
    /// Shows the field's text (its rich text is switched off).
    Ref<Text> textComponent;
    /// Shown while the text is empty.
    Ref<Graphic> placeholder;
    /// Most characters (code points) the text may hold; 0 for no limit.
    int characterLimit = 0;
    /// Caret blinks per real second (0: always shown).
    float caretBlinkRate = 0.85f;
    /// Called with the new text after each change by typing or SetText.
    UIEvent<std::string> onValueChanged;
    /// Called with the text when an edit ends (Enter, or the focus moved away).
    UIEvent<std::string> onEndEdit;

    const std::string& text() const { return text_; }
    /// Sets the text (cut to characterLimit) and tells onValueChanged when it changed.
    void SetText(const std::string& value);
    void SetTextWithoutNotify(const std::string& value);
    bool isFocused() const { return focused_; }
    /// Caret position in code points (0: before the first character).
    int caretPosition() const { return caret_; }
    void SetCaretPosition(int position);

    /// Focuses the field (selects it) and puts the caret at the end.
    void ActivateInputField();
    /// Ends the edit: onEndEdit hears the text when the field was focused.
    void DeactivateInputField();

    /// Engine hook: one typed text or key press while focused (the event system sends them in order).
    void ProcessKey(const KeyboardEvent& e);

    void OnPointerDown(PointerEventData& e) override;
    void OnSelect() override;
    void OnDeselect() override;
    void OnDisable() override;
    void UpdateVisuals() override;

private:
    void Insert(const std::string& typed);
    void Change(const std::string& value, bool notify);
    std::string text_;
    int caret_ = 0;
    bool focused_ = false;
    double focusedAt_ = 0;  // real seconds, for the blink
};

}  // namespace engine
