// A gamepad button that clicks the button it sits on, as a tap would.
#pragma once

#include "platform/core/Component.h"

#include <string>

namespace moto {

/// On an object with a Button: a press of the named pad button clicks it while it is shown and
/// interactable. The first shortcut to take a press uses it up, so the press that opens a panel
/// does not also click a button of that panel. Registered as "PadShortcut" with the field
/// `button` ("Start", "A", "B" ... as Input::padButtonNamed reads them).
class PadShortcut final : public Component {
public:
    std::string button;

    void onFrameStep() override;

private:
    bool warned_ = false;
};

}  // namespace moto
