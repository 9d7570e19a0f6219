// A one-line text entry: typed text from the platform's text input, with end-of-edit bindings.
#pragma once

#include "platform/core/Handle.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiBinding.h"

#include <string>
#include <vector>

namespace moto {

class GameObject;
class Text;

/// A click starts editing (Input::textInputActive turns on so the backend shows the keyboard);
/// typed text is added, Backspace removes the last character, Return ends the edit, and so does
/// pressing anywhere else. Ending runs onEndEdit with the text; every change of the text runs
/// onValueChanged with it. The text component shows the text (with a caret while editing), the
/// placeholder object shows while the text is empty.
class InputField : public Selectable {
public:
    enum class ContentType { Standard = 0, IntegerNumber = 2, DecimalNumber = 3 };

    std::string text;
    /// At most this many characters; 0 for no limit.
    int characterLimit = 0;
    ContentType contentType = ContentType::Standard;
    Handle<Text> textComponent;
    Handle<GameObject> placeholder;
    std::vector<UiBinding> onValueChanged;
    std::vector<UiBinding> onEndEdit;

    bool isFocused() const { return focused_; }
    void activate();
    void deactivate();
    /// Sets the text as if typed, then ends the edit (scenarios type through this).
    void submitText(const std::string& typed);

    void onPointerClick(const PointerEvent& event) override;
    void onDeselect() override;
    void onFrameStep() override;
    void onDisabled() override;

private:
    /// Adds typed text that the content type and the limit allow; true when something changed.
    bool append(const std::string& typed);
    void changed();
    void updateDisplay();

    bool focused_ = false;
};

}  // namespace moto
