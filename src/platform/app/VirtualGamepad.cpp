// SDL's virtual joystick described as a game controller, with our pad's buttons and axes.
#include "platform/app/VirtualGamepad.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <utility>

namespace moto {
namespace {

// Makes a virtual joystick inside SDL whose button and axis numbers are SDL's own controller
// enums, so the two switch tables are all that is needed to turn a pad value into a joystick
// index. attach() starts the joystick subsystem, registers and opens the device, and leaves the
// open handle in Impl. setButton() and setAxis() write through that handle; detach() or
// destruction takes the device out and clears it, after which both setters do nothing.
SDL_GameControllerButton sdlButton(PadButton button) {
    switch (button) {
        case PadButton::A:
            return SDL_CONTROLLER_BUTTON_A;
        case PadButton::B:
            return SDL_CONTROLLER_BUTTON_B;
        case PadButton::X:
            return SDL_CONTROLLER_BUTTON_X;
        case PadButton::Y:
            return SDL_CONTROLLER_BUTTON_Y;
        case PadButton::Back:
            return SDL_CONTROLLER_BUTTON_BACK;
        case PadButton::Guide:
            return SDL_CONTROLLER_BUTTON_GUIDE;
        case PadButton::Start:
            return SDL_CONTROLLER_BUTTON_START;
        case PadButton::LeftStick:
            return SDL_CONTROLLER_BUTTON_LEFTSTICK;
        case PadButton::RightStick:
            return SDL_CONTROLLER_BUTTON_RIGHTSTICK;
        case PadButton::LeftShoulder:
            return SDL_CONTROLLER_BUTTON_LEFTSHOULDER;
        case PadButton::RightShoulder:
            return SDL_CONTROLLER_BUTTON_RIGHTSHOULDER;
        case PadButton::DPadUp:
            return SDL_CONTROLLER_BUTTON_DPAD_UP;
        case PadButton::DPadDown:
            return SDL_CONTROLLER_BUTTON_DPAD_DOWN;
        case PadButton::DPadLeft:
            return SDL_CONTROLLER_BUTTON_DPAD_LEFT;
        case PadButton::DPadRight:
            return SDL_CONTROLLER_BUTTON_DPAD_RIGHT;
    }
    return SDL_CONTROLLER_BUTTON_INVALID;
}

SDL_GameControllerAxis sdlAxis(PadAxis axis) {
    switch (axis) {
        case PadAxis::LeftX:
            return SDL_CONTROLLER_AXIS_LEFTX;
        case PadAxis::LeftY:
            return SDL_CONTROLLER_AXIS_LEFTY;
        case PadAxis::RightX:
            return SDL_CONTROLLER_AXIS_RIGHTX;
        case PadAxis::RightY:
            return SDL_CONTROLLER_AXIS_RIGHTY;
        case PadAxis::LeftTrigger:
            return SDL_CONTROLLER_AXIS_TRIGGERLEFT;
        case PadAxis::RightTrigger:
            return SDL_CONTROLLER_AXIS_TRIGGERRIGHT;
    }
    return SDL_CONTROLLER_AXIS_INVALID;
}

}  // namespace

// Stands for one started joystick subsystem as well as the device: the destructor gives one start
// back, so make an Impl only after SDL_InitSubSystem has succeeded.
struct VirtualGamepad::Impl {
    SDL_Joystick* joystick = nullptr;
    // The instance id stays the same while the device is in, unlike its index, so detach() can
    // find the device by it.
    SDL_JoystickID id = -1;
    bool attached = false;

    ~Impl() {
        // The device has to go while the subsystem still runs. SDL counts subsystem starts, so
        // quitting here leaves it running for others who started it.
        detach();
        SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
    }

    void detach() {
        // Makes a second call harmless, such as the destructor's after an explicit detach(), and
        // skips an Impl whose device was never made.
        if (!attached) return;
        attached = false;
        // SDL detaches by device index, which moves as other devices come and go.
        for (int i = 0; i < SDL_NumJoysticks(); ++i) {
            if (SDL_JoystickGetDeviceInstanceID(i) == id) {
                SDL_JoystickDetachVirtual(i);
                break;
            }
        }
        if (joystick) SDL_JoystickClose(joystick);
        joystick = nullptr;
    }
};

VirtualGamepad::VirtualGamepad(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

VirtualGamepad::~VirtualGamepad() = default;

std::unique_ptr<VirtualGamepad> VirtualGamepad::attach(const std::string& name, std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_JOYSTICK) != 0) {
        error = std::string("SDL's joysticks cannot start: ") + SDL_GetError();
        return nullptr;
    }
    // From here on an early return destroys impl, which undoes whatever was done so far; a failed
    // start above has nothing to undo.
    auto impl = std::make_unique<Impl>();
    SDL_VirtualJoystickDesc desc;
    // Fields not set below, the callbacks among them, must be zero rather than stack leftovers.
    SDL_zero(desc);
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.name = name.c_str();
    const int index = SDL_JoystickAttachVirtualEx(&desc);
    if (index < 0) {
        error = std::string("SDL cannot make a virtual gamepad: ") + SDL_GetError();
        return nullptr;
    }
    // Set before opening, so that a failed open still pulls the device out when impl is destroyed.
    impl->attached = true;
    impl->id = SDL_JoystickGetDeviceInstanceID(index);
    impl->joystick = SDL_JoystickOpen(index);
    if (!impl->joystick) {
        error = std::string("the virtual gamepad cannot be opened: ") + SDL_GetError();
        return nullptr;
    }
    // Triggers rest at the bottom of their range, not in the middle as sticks do.
    SDL_JoystickSetVirtualAxis(impl->joystick, SDL_CONTROLLER_AXIS_TRIGGERLEFT, SDL_JOYSTICK_AXIS_MIN);
    SDL_JoystickSetVirtualAxis(impl->joystick, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, SDL_JOYSTICK_AXIS_MIN);
    // The constructor is private, which std::make_unique cannot reach.
    return std::unique_ptr<VirtualGamepad>(new VirtualGamepad(std::move(impl)));
}

bool VirtualGamepad::attached() const {
    return impl_->attached;
}

void VirtualGamepad::setButton(PadButton button, bool down) {
    if (impl_->joystick) SDL_JoystickSetVirtualButton(impl_->joystick, sdlButton(button), down ? 1 : 0);
}

void VirtualGamepad::setAxis(PadAxis axis, float value) {
    if (!impl_->joystick) return;
    const bool trigger = axis == PadAxis::LeftTrigger || axis == PadAxis::RightTrigger;
    // NaN and both infinities become 0, a centred stick or a released trigger; std::clamp would
    // let NaN through to lround.
    const float v = std::isfinite(value) ? std::clamp(value, trigger ? 0.0f : -1.0f, 1.0f) : 0.0f;
    // SDL's controller layer reads a trigger from the joystick's whole range, and sticks +1 down.
    const float raw =
        trigger ? v * 2.0f - 1.0f : (axis == PadAxis::LeftY || axis == PadAxis::RightY ? -v : v);
    // A trigger at 0.25 becomes raw -0.5 and is sent as -16384; LeftY at 1 becomes -32767. Raw
    // stays within -1..1, so the cast cannot overflow.
    SDL_JoystickSetVirtualAxis(impl_->joystick, sdlAxis(axis),
                               static_cast<Sint16>(std::lround(raw * 32767.0f)));
}

void VirtualGamepad::detach() {
    impl_->detach();
}

}  // namespace moto
