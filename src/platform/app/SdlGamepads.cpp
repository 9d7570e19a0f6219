// SDL game controller events to Input's pads: device arrivals and departures, buttons, axes.
#include "platform/app/SdlGamepads.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"

#include <SDL.h>

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace moto {
namespace {

// Translates SDL controller events into queued calls on the engine's Input. Events enter through
// handle, either one at a time from a caller or in batches from pump, which takes them off SDL's
// queue itself. Arrivals and departures keep a list of open controllers in step with the connected
// devices, and each pad is known to Input by its SDL instance id. Buttons and axes pass through
// two lookup functions whose empty result means the event is consumed without being queued. If the
// SDL subsystem did not start, handle and pump do nothing.
std::optional<PadButton> padButtonOf(Uint8 button) {
    switch (static_cast<SDL_GameControllerButton>(button)) {
        case SDL_CONTROLLER_BUTTON_A:
            return PadButton::A;
        case SDL_CONTROLLER_BUTTON_B:
            return PadButton::B;
        case SDL_CONTROLLER_BUTTON_X:
            return PadButton::X;
        case SDL_CONTROLLER_BUTTON_Y:
            return PadButton::Y;
        case SDL_CONTROLLER_BUTTON_BACK:
            return PadButton::Back;
        case SDL_CONTROLLER_BUTTON_GUIDE:
            return PadButton::Guide;
        case SDL_CONTROLLER_BUTTON_START:
            return PadButton::Start;
        case SDL_CONTROLLER_BUTTON_LEFTSTICK:
            return PadButton::LeftStick;
        case SDL_CONTROLLER_BUTTON_RIGHTSTICK:
            return PadButton::RightStick;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
            return PadButton::LeftShoulder;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
            return PadButton::RightShoulder;
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            return PadButton::DPadUp;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            return PadButton::DPadDown;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            return PadButton::DPadLeft;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            return PadButton::DPadRight;
        default:
            return std::nullopt;  // paddles, touchpad, misc: not used by the game
    }
}

std::optional<PadAxis> padAxisOf(Uint8 axis) {
    switch (static_cast<SDL_GameControllerAxis>(axis)) {
        case SDL_CONTROLLER_AXIS_LEFTX:
            return PadAxis::LeftX;
        case SDL_CONTROLLER_AXIS_LEFTY:
            return PadAxis::LeftY;
        case SDL_CONTROLLER_AXIS_RIGHTX:
            return PadAxis::RightX;
        case SDL_CONTROLLER_AXIS_RIGHTY:
            return PadAxis::RightY;
        case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
            return PadAxis::LeftTrigger;
        case SDL_CONTROLLER_AXIS_TRIGGERRIGHT:
            return PadAxis::RightTrigger;
        default:
            return std::nullopt;
    }
}

}  // namespace

// Owns every controller in `open`: each one is closed once, by removed when the device goes or by
// the destructor. It keeps a reference to the engine, which must outlive it.
struct SdlGamepads::Impl {
    struct Open {
        SDL_GameController* controller;
        SDL_JoystickID id;
        std::string name;
    };

    Engine& engine;
    bool started = false;
    std::vector<Open> open;

    explicit Impl(Engine& e) : engine(e) {}

    // Controllers are closed before the subsystem that serves them is shut down. `started` ensures
    // that only a successful SDL_InitSubSystem is matched by a quit, as SDL counts these calls.
    ~Impl() {
        for (const Open& o : open) SDL_GameControllerClose(o.controller);
        if (started) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    }

    // Looked up afresh on each use and possibly null, so callers test the result before queuing.
    Input* input() const { return engine.service<Input>(); }

    // Takes a device index, which is what SDL sends with an arrival. Indexes shift as devices come
    // and go, so the stable instance id is used for comparing and storing.
    void added(int deviceIndex) {
        const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(deviceIndex);
        for (const Open& o : open) {
            if (o.id == id) return;  // already open: SDL reports pads present at start once more
        }
        SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
        if (!controller) {
            Log::warn("gamepad ", deviceIndex, " cannot be opened: ", SDL_GetError());
            return;
        }
        // SDL may have no name for a controller and return null, which must not reach std::string.
        const char* name = SDL_GameControllerName(controller);
        open.push_back({controller, SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller)),
                        name ? name : "unnamed gamepad"});
        Log::info("gamepad connected: ", open.back().name);
        if (Input* in = input()) in->queuePadConnected(open.back().id, true);
    }

    // Takes an instance id, unlike added. An id that was never opened, for example after a failed
    // open, matches nothing and Input hears nothing.
    void removed(SDL_JoystickID id) {
        for (auto it = open.begin(); it != open.end(); ++it) {
            if (it->id != id) continue;
            Log::info("gamepad disconnected: ", it->name);
            SDL_GameControllerClose(it->controller);
            // Erasing invalidates `it`, so the name is logged and the controller closed
            // beforehand, and the function returns instead of continuing the loop.
            open.erase(it);
            if (Input* in = input()) in->queuePadConnected(id, false);
            return;
        }
    }
};

// A failed start is only logged: the object stays usable, with no pads and a count of 0.
SdlGamepads::SdlGamepads(Engine& engine) : impl_(std::make_unique<Impl>(engine)) {
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        Log::warn("gamepads are off: ", SDL_GetError());
        return;
    }
    impl_->started = true;
}

// Defined here because unique_ptr needs the complete Impl to delete it.
SdlGamepads::~SdlGamepads() = default;

int SdlGamepads::count() const {
    return static_cast<int>(impl_->open.size());
}

// Returns whether the event belongs to the controller family, not whether it had an effect: an
// unmapped button or an absent Input still gives true.
bool SdlGamepads::handle(const SDL_Event& e) {
    Impl& m = *impl_;
    if (!m.started) return false;
    Input* in = m.input();
    switch (e.type) {
        case SDL_CONTROLLERDEVICEADDED:
            m.added(e.cdevice.which);
            return true;
        case SDL_CONTROLLERDEVICEREMOVED:
            m.removed(e.cdevice.which);
            return true;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            if (const auto button = padButtonOf(e.cbutton.button); button && in) {
                in->queuePadButton(e.cbutton.which, *button, e.type == SDL_CONTROLLERBUTTONDOWN);
            }
            return true;
        case SDL_CONTROLLERAXISMOTION:
            if (const auto axis = padAxisOf(e.caxis.axis); axis && in) {
                // Scales SDL's 16-bit reading to a fraction: 16384 becomes about 0.5. A stick
                // pushed fully down reads 32767, so 1.0, and leaves the next step as -1.0.
                float value = static_cast<float>(e.caxis.value) / 32767.0f;
                // SDL's sticks read +1 downwards; the game's read +1 up.
                if (axis == PadAxis::LeftY || axis == PadAxis::RightY) value = -value;
                in->queuePadAxis(e.caxis.which, *axis, value);
            }
            return true;
        default:
            // Claims the remaining controller events in this range, such as touchpad and sensor
            // ones, without acting on them.
            return e.type >= SDL_CONTROLLERAXISMOTION && e.type <= SDL_CONTROLLERSENSORUPDATE;
    }
}

// SDL_PumpEvents first gathers device input into the queue; the loop then removes controller
// events in batches of up to 32 until none are left. Events outside the controller range are not
// taken by the loop.
void SdlGamepads::pump() {
    if (!impl_->started) return;
    SDL_PumpEvents();
    std::array<SDL_Event, 32> events;
    int got = 0;
    while ((got = SDL_PeepEvents(events.data(), static_cast<int>(events.size()), SDL_GETEVENT,
                                 SDL_CONTROLLERAXISMOTION, SDL_CONTROLLERSENSORUPDATE)) > 0) {
        for (int i = 0; i < got; ++i) handle(events[static_cast<std::size_t>(i)]);
    }
    // SDL also reports the same devices as raw joystick events, which nothing here reads; dropping
    // them keeps them from piling up in the queue.
    SDL_FlushEvents(SDL_JOYAXISMOTION, SDL_JOYBATTERYUPDATED);
}

}  // namespace moto
