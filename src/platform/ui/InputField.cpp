// Editing an input field from the frame's typed text and keys.
#include "platform/ui/InputField.h"

#include "platform/core/Engine.h"
#include "platform/core/Utf8.h"
#include "platform/input/Input.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Text.h"

namespace moto {

// Edits the text one frame at a time while the field is focused. This method filters typed
// characters into the text, changed() shows and reports the result, and activate() and
// deactivate() switch the platform's text input along with the focus. A pointer click starts an
// edit; Return, deselection or disabling ends it through deactivate().
bool InputField::append(const std::string& typed) {
    bool any = false;
    std::size_t count = utf8::length(text);
    for (char32_t c : utf8::decode(typed)) {
        if (c < 0x20 || c == 0x7F) continue;  // control characters are keys, not text
        if (characterLimit > 0 && count >= static_cast<std::size_t>(characterLimit)) break;
        if (contentType == ContentType::IntegerNumber) {
            const bool sign = c == U'-' && text.empty();
            if (!(c >= U'0' && c <= U'9') && !sign) continue;
        } else if (contentType == ContentType::DecimalNumber) {
            const bool sign = c == U'-' && text.empty();
            // A comma counts as the decimal point and only the first point is kept, so typing
            // "1,5.2" into an empty field gives "1.52".
            const bool point = (c == U'.' || c == U',') && text.find('.') == std::string::npos;
            if (!(c >= U'0' && c <= U'9') && !sign && !point) continue;
            if (point) c = U'.';
        }
        utf8::append(text, c);
        ++count;
        any = true;
    }
    return any;
}

// The display is refreshed before the bindings run, so they find the new text already shown.
void InputField::changed() {
    updateDisplay();
    runBindings(*this, onValueChanged, Value(text), "onValueChanged");
}

void InputField::activate() {
    if (focused_ || !isInteractable()) return;
    focused_ = true;
    if (Input* input = engine().service<Input>()) input->setTextInputActive(true);
    if (EventSystem* events = engine().service<EventSystem>()) events->setSelected(this);
    updateDisplay();
}

// Clearing the focus first means a binding that calls this again returns at once, so onEndEdit
// runs once per edit.
void InputField::deactivate() {
    if (!focused_) return;
    focused_ = false;
    if (Input* input = engine().service<Input>()) input->setTextInputActive(false);
    updateDisplay();
    runBindings(*this, onEndEdit, Value(text), "onEndEdit");
}

// Replaces the text under the same filter and limit as typing. onValueChanged runs only if the
// result differs, but onEndEdit runs in either case, even if the field was not being edited.
void InputField::submitText(const std::string& typed) {
    const std::string before = text;
    text.clear();
    append(typed);
    if (text != before) changed();
    focused_ = true;  // so that ending the edit reports it
    deactivate();
}

void InputField::onPointerClick(const PointerEvent&) {
    activate();
}

void InputField::onDeselect() {
    deactivate();
}

void InputField::onDisabled() {
    Selectable::onDisabled();
    deactivate();
}

// Typed text goes in before Backspace and Return are read, so characters arriving in the same
// frame as Return are part of what onEndEdit receives. Typing and Backspace in one frame give a
// single onValueChanged.
void InputField::onFrameStep() {
    Selectable::onFrameStep();
    if (focused_) {
        if (Input* input = engine().service<Input>()) {
            bool edited = append(input->typedText());
            if (input->getKeyDown("Backspace") && !text.empty()) {
                text = utf8::dropLast(text);
                edited = true;
            }
            if (edited) changed();
            if (input->getKeyDown("Return") || input->getKeyDown("Enter") ||
                input->getKeyDown("Keypad Enter")) {
                deactivate();
            }
        }
    }
    // Runs even without an edit, so text assigned directly to the field shows up on the next frame
    // step.
    updateDisplay();
}

void InputField::updateDisplay() {
    if (Text* t = textComponent.get()) t->text = focused_ ? text + "|" : text;
    if (GameObject* p = placeholder.get()) {
        const bool show = text.empty() && !focused_;
        if (p->activeSelf() != show) p->setActive(show);
    }
}

}  // namespace moto
