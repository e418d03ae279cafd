// Text field editing: UTF-8 aware insert and delete at the caret, the limit, focus and the shown label.
#include "engine/ui/InputField.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"

namespace engine {
namespace {
// Edits a one-line UTF-8 string whose caret counts code points, while the string is cut and joined
// at byte offsets; the helpers here convert between the two. Typing and the deleting keys build a
// whole new string and hand it to Change, which applies the limit, stores it, clamps the caret,
// refreshes the label and then notifies. Focus normally comes through the event system's
// selection, which calls back into OnSelect, and ends in DeactivateInputField, which reports the
// final text.
bool IsContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

/// Number of code points in UTF-8 text.
int CodePoints(const std::string& s) {
    int n = 0;
    for (unsigned char c : s)
        if (!IsContinuation(c)) ++n;
    return n;
}

/// Byte offset of code point `index` (the end when past it).
size_t ByteOf(const std::string& s, int index) {
    size_t i = 0;
    // Each pass steps over one lead byte and its continuation bytes, so the offset stays on a
    // character boundary: in "aéb" (4 bytes) index 2 gives byte 3.
    for (int k = 0; k < index && i < s.size(); ++k) {
        ++i;
        while (i < s.size() && IsContinuation(static_cast<unsigned char>(s[i]))) ++i;
    }
    return i;
}

/// The first `limit` code points of s (all of it when limit <= 0).
std::string Cut(const std::string& s, int limit) { return limit > 0 ? s.substr(0, ByteOf(s, limit)) : s; }
}  // namespace

void InputField::SetText(const std::string& value) { Change(value, true); }
void InputField::SetTextWithoutNotify(const std::string& value) { Change(value, false); }

void InputField::Change(const std::string& value, bool notify) {
    std::string v = Cut(value, characterLimit);
    // Compared after the cut, so a value that differs only beyond the limit raises no event.
    if (v == text_) return;
    text_ = v;
    caret_ = std::min(caret_, CodePoints(text_));
    UpdateVisuals();
    // Comes last, so a handler finds the text, caret and label already updated.
    if (notify) onValueChanged.Invoke(text_);
}

void InputField::SetCaretPosition(int position) { caret_ = std::clamp(position, 0, CodePoints(text_)); }

void InputField::ActivateInputField() {
    if (!IsInteractable()) return;
    if (EventSystem* es = EventSystem::Get(); es && es->selectedGameObject() != gameObject()) {
        es->SetSelectedGameObject(gameObject());  // selects, which focuses through OnSelect
        return;
    }
    // A field that already has the focus keeps its caret; only a new focus moves it to the end.
    if (!focused_) {
        focused_ = true;
        focusedAt_ = Time::realtimeSinceStartup;
        caret_ = CodePoints(text_);
    }
    UpdateVisuals();
}

void InputField::DeactivateInputField() {
    if (!focused_) return;
    // Cleared before the event, so a handler that leads back here returns at once and the edit
    // ends only once.
    focused_ = false;
    UpdateVisuals();
    onEndEdit.Invoke(text_);
}

void InputField::OnPointerDown(PointerEventData& e) {
    Selectable::OnPointerDown(e);  // selects the field, which focuses it
    // Enter ends the edit but leaves the selection alone, so a press on the still selected field
    // has to focus it here.
    if (IsInteractable() && !focused_) ActivateInputField();
}

void InputField::OnSelect() { ActivateInputField(); }
void InputField::OnDeselect() { DeactivateInputField(); }

void InputField::OnDisable() {
    DeactivateInputField();
    Selectable::OnDisable();
}

void InputField::Insert(const std::string& typed) {
    std::string clean;
    for (unsigned char c : typed)
        if (c >= 0x20 && c != 0x7F) clean += char(c);  // no control characters in a one-line field
    if (clean.empty()) return;
    if (characterLimit > 0) {
        // With a limit of 10 and 8 characters present, room is 2 and "abc" goes in as "ab". A full
        // field must return here, since Cut takes 0 as no limit.
        int room = characterLimit - CodePoints(text_);
        if (room <= 0) return;
        clean = Cut(clean, room);
    }
    size_t at = ByteOf(text_, caret_);
    std::string v = text_.substr(0, at) + clean + text_.substr(at);
    // Moved before Change, which draws the caret and clamps it against the new text.
    caret_ += CodePoints(clean);
    Change(v, true);
}

void InputField::ProcessKey(const KeyboardEvent& e) {
    if (!focused_) return;
    focusedAt_ = Time::realtimeSinceStartup;  // the caret shows while typing
    if (!e.text.empty()) {
        Insert(e.text);
        return;
    }
    int count = CodePoints(text_);
    switch (e.key) {
        case SDL_SCANCODE_BACKSPACE:
            if (caret_ > 0) {
                size_t a = ByteOf(text_, caret_ - 1), b = ByteOf(text_, caret_);
                // Both offsets must be taken before this step, and the step made before Change
                // shows the caret.
                --caret_;
                Change(text_.substr(0, a) + text_.substr(b), true);
            }
            break;
        case SDL_SCANCODE_DELETE:
            if (caret_ < count) {
                size_t a = ByteOf(text_, caret_), b = ByteOf(text_, caret_ + 1);
                Change(text_.substr(0, a) + text_.substr(b), true);
            }
            break;
        case SDL_SCANCODE_LEFT:
            caret_ = std::max(0, caret_ - 1);
            break;
        case SDL_SCANCODE_RIGHT:
            caret_ = std::min(count, caret_ + 1);
            break;
        case SDL_SCANCODE_HOME:
            caret_ = 0;
            break;
        case SDL_SCANCODE_END:
            caret_ = count;
            break;
        case SDL_SCANCODE_RETURN:
        case SDL_SCANCODE_KP_ENTER:
            DeactivateInputField();
            break;
        default:
            break;
    }
    // Caret moves do not pass through Change, so the label is refreshed here.
    UpdateVisuals();
}

void InputField::UpdateVisuals() {
    if (Text* t = textComponent.get()) {
        t->supportRichText = false;
        t->text = text_;
        bool on = focused_;
        if (on && caretBlinkRate > 0) {
            // Fraction of the current blink cycle: at 0.85 blinks per second a cycle lasts about
            // 1.18 s and the caret shows for the first 0.59 s.
            double phase = std::fmod((Time::realtimeSinceStartup - focusedAt_) * caretBlinkRate, 1.0);
            on = phase < 0.5;
        }
        t->caretIndex = on ? caret_ : -1;
    }
    if (Graphic* p = placeholder.get()) p->visibility = text_.empty() ? 1.f : 0.f;
}

}  // namespace engine
