// The gamepads SDL's game controller layer knows, opened as they come and go, fed into Input.
#pragma once

#include <memory>

union SDL_Event;

namespace moto {

class Engine;

/// While it lives, every game controller plugged in (at the start or later) is opened and its
/// buttons and axes go to the engine's Input as an abstract pad; each arrival and departure is
/// one log line. Joysticks without a controller mapping are left alone.
class SdlGamepads {
public:
    /// Starts SDL's game controller layer; without it (one warning line) there are no pads.
    explicit SdlGamepads(Engine& engine);
    ~SdlGamepads();
    SdlGamepads(const SdlGamepads&) = delete;
    SdlGamepads& operator=(const SdlGamepads&) = delete;

    /// Handles one event from the window's loop; false when it is not a controller event.
    bool handle(const SDL_Event& event);
    /// Without a window loop: takes only the controller events from SDL's queue and drops the raw
    /// joystick events that come with them.
    void pump();
    /// Controllers open now.
    int count() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace moto
