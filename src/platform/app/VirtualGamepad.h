// A gamepad made by SDL itself: plugged in, pressed and pulled out by code, seen like a real one.
#pragma once

#include "platform/input/Input.h"

#include <memory>
#include <string>

namespace moto {

/// SDL's virtual joystick with the game controller layout, so that SdlGamepads meets it as it
/// would meet a pad on a cable; tests and demos use it where no pad is plugged in. Its changes
/// reach SDL's event queue at the next event pump.
class VirtualGamepad {
public:
    /// Plugs one in; null and a message when SDL cannot make one.
    static std::unique_ptr<VirtualGamepad> attach(const std::string& name, std::string& error);
    /// Pulls it out if it is still in.
    ~VirtualGamepad();
    VirtualGamepad(const VirtualGamepad&) = delete;
    VirtualGamepad& operator=(const VirtualGamepad&) = delete;

    void setButton(PadButton button, bool down);
    /// -1..1 for sticks (+1 right and up), 0..1 for triggers.
    void setAxis(PadAxis axis, float value);
    /// Pulls it out, as a cable that comes loose.
    void detach();
    bool attached() const;

private:
    struct Impl;
    explicit VirtualGamepad(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace moto
