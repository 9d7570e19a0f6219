// Keys, the back key, touches, the mouse, gamepads and the tilt reading, per frame; fed by the window or
// scenarios.
#pragma once

#include "platform/core/EngineModule.h"

#include <glm/glm.hpp>

#include <array>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace moto {

class Engine;

/// Where the game runs; some settings differ on a web player.
enum class PlatformKind { Desktop, WebPlayer, Android };

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

/// A gamepad's buttons by their place on the common layout: A at the bottom of the four face
/// buttons, B on the right, X on the left, Y at the top.
enum class PadButton {
    A,
    B,
    X,
    Y,
    Back,
    Guide,
    Start,
    LeftStick,
    RightStick,
    LeftShoulder,
    RightShoulder,
    DPadUp,
    DPadDown,
    DPadLeft,
    DPadRight
};
inline constexpr int kPadButtonCount = 15;

/// Sticks read -1..1 with +1 to the right and up; triggers read 0..1.
enum class PadAxis { LeftX, LeftY, RightX, RightY, LeftTrigger, RightTrigger };
inline constexpr int kPadAxisCount = 6;

/// One finger on the screen. Positions are in screen pixels with the origin at the bottom left.
struct Touch {
    int fingerId = 0;
    glm::vec2 position{0.0f};
    glm::vec2 deltaPosition{0.0f};
    TouchPhase phase = TouchPhase::Began;
};

class Input final : public EngineModule {
public:
    /// Installs itself as the engine's Input service and frame module.
    explicit Input(Engine& engine);
    ~Input() override;
    Input(const Input&) = delete;
    Input& operator=(const Input&) = delete;

    /// The Input of the current engine; null when none was installed.
    static Input* current();

    // ---- keys ----
    /// Key names are case-insensitive: "W", "S", "A", "D", "C", "Escape", "Space", "Left" ...
    bool getKey(std::string_view name) const;
    /// Pressed during this frame.
    bool getKeyDown(std::string_view name) const;
    bool getKeyUp(std::string_view name) const;
    /// The device's back key (Escape on the desktop, B on a gamepad) was pressed during this frame.
    bool backKeyDown() const { return getKeyDown("Escape") || padButtonDown(PadButton::B); }

    // ---- touches and mouse ----
    const std::vector<Touch>& touches() const { return touches_; }
    int touchCount() const { return static_cast<int>(touches_.size()); }
    /// Buttons: 0 left, 1 right, 2 middle.
    bool mouseButton(int button) const;
    bool mouseButtonDown(int button) const;
    bool mouseButtonUp(int button) const;
    glm::vec2 mousePosition() const { return mousePosition_; }
    /// The wheel's turn during this frame in notches: x to the right, y away from the user.
    glm::vec2 mouseWheel() const { return mouseWheel_; }
    /// Mouse button presses and releases and wheel turns received since the start: what a mouse
    /// acts with. A pointer's moves are not counted: a window gets the system pointer's without
    /// anyone touching a mouse.
    long mouseActions() const { return mouseActions_; }

    // ---- typed text ----
    /// The UTF-8 text typed during this frame (from the platform's text input), empty when none.
    const std::string& typedText() const { return typed_; }
    /// Whether an input field wants text; the backend starts or stops the platform's text input
    /// (and the on-screen keyboard on a phone) to match.
    bool textInputActive() const { return textInputActive_; }
    void setTextInputActive(bool active) { textInputActive_ = active; }

    // ---- gamepads ----
    /// Gamepads connected now. Their buttons and axes read as one pad: a button is held while any
    /// pad holds it, an axis is the one pushed furthest.
    int padCount() const;
    bool padButton(PadButton button) const { return (padHeld_ >> static_cast<int>(button)) & 1u; }
    /// Pressed during this frame.
    bool padButtonDown(PadButton button) const { return (padDown_ >> static_cast<int>(button)) & 1u; }
    bool padButtonUp(PadButton button) const { return (padUp_ >> static_cast<int>(button)) & 1u; }
    /// After the dead zone: a stick resting near its centre, or a trigger barely touched, reads 0.
    float padAxis(PadAxis axis) const { return padAxes_[static_cast<std::size_t>(axis)]; }
    /// Pressed this frame and not yet taken: the first control to take a press acts on it, so a
    /// press that opens a panel is not also the press of a button on the panel it opened.
    bool takePadButtonDown(PadButton button);
    static constexpr float kStickDeadZone = 0.2f;
    static constexpr float kTriggerDeadZone = 0.05f;
    /// At most this many pads at once; a further one is ignored with a log line.
    static constexpr int kMaxPads = 4;
    /// "A", "Start", "DPadLeft" ... (case-insensitive); none for another name.
    static std::optional<PadButton> padButtonNamed(std::string_view name);
    static std::string_view padButtonName(PadButton button);
    /// "LeftX", "LeftY", "RightX", "RightY", "LeftTrigger", "RightTrigger" (case-insensitive).
    static std::optional<PadAxis> padAxisNamed(std::string_view name);

    // ---- tilt ----
    /// The acceleration reading in g, device axes (x to the right, y up the screen, z out of it).
    /// Until a sensor reports (setAcceleration), a stand-in reads the Left and Right arrow keys,
    /// the tilt axis and a gamepad's left stick: fully left or right is a sideways reading of
    /// -/+ kStandInTilt g.
    glm::vec3 acceleration() const { return acceleration_; }
    static constexpr float kStandInTilt = 0.5f;
    /// True once a real sensor has reported; the keys and the axis no longer tilt then.
    bool hasTiltSensor() const { return hasSensor_; }

    PlatformKind platform() const { return platform_; }
    void setPlatform(PlatformKind kind) { platform_ = kind; }

    // ---- events from the backend or a scenario; they take effect at the start of the next frame ----
    void queueKey(std::string_view name, bool down);
    /// Began, Moved, Ended or Canceled; a finger that does not move is Stationary in later frames.
    void queueTouch(int fingerId, glm::vec2 position, TouchPhase phase);
    void queueMouseButton(int button, bool down);
    void queueMouseMove(glm::vec2 position);
    void queueMouseWheel(glm::vec2 notches) {
        queuedWheel_ += notches;
        ++mouseActions_;
    }
    /// A reading from the device's sensor; from now on it is the tilt.
    void setAcceleration(glm::vec3 reading) {
        acceleration_ = reading;
        hasSensor_ = true;
    }
    /// UTF-8 text from the platform's text input event.
    void queueText(std::string_view utf8) { queuedText_ += utf8; }
    /// A sideways axis, -1 (left) .. 1 (right), for the tilt stand-in; 0 when released.
    void setTiltAxis(float axis);
    /// A gamepad came or went; `pad` is the backend's id for it. A pad that goes lets go of
    /// everything it held.
    void queuePadConnected(int pad, bool connected);
    void queuePadButton(int pad, PadButton button, bool down);
    /// Raw readings, -1..1 for sticks (+1 right and up) and 0..1 for triggers.
    void queuePadAxis(int pad, PadAxis axis, float value);

    /// A layer drawn above the interface (the host's overlays) takes this frame's pointers: the
    /// interface starts no presses and ends those in progress without a click.
    void capturePointers() { pointersCaptured_ = true; }
    bool pointersCaptured() const { return pointersCaptured_; }

    void frameBegin(Engine& engine) override;
    void frameEnd(Engine& engine) override;

    static std::string canonicalKey(std::string_view name);

private:
    struct KeyEvent {
        std::string key;
        bool down;
    };
    struct TouchEvent {
        int fingerId;
        glm::vec2 position;
        TouchPhase phase;
    };
    struct MouseEvent {
        int button;
        bool down;
    };
    struct PadEvent {
        enum class Kind { Connected, Disconnected, Button, Axis } kind;
        int pad;
        int index;
        float value;
    };
    struct PadState {
        bool connected = false;
        int id = 0;
        std::uint32_t held = 0;
        std::array<float, kPadAxisCount> axes{};
    };

    void updateTouches();
    void updatePads();
    void updateStandInTilt();
    PadState* padById(int id);
    std::uint32_t heldByAnyPad() const;

    Engine& engine_;
    std::vector<KeyEvent> queuedKeys_;
    std::vector<TouchEvent> queuedTouches_;
    std::vector<MouseEvent> queuedMouse_;
    std::vector<PadEvent> queuedPads_;
    std::set<std::string, std::less<>> held_;
    std::set<std::string, std::less<>> down_;
    std::set<std::string, std::less<>> up_;
    std::vector<Touch> touches_;
    unsigned mouseHeld_ = 0;
    unsigned mouseDown_ = 0;
    unsigned mouseUp_ = 0;
    glm::vec2 mousePosition_{0.0f};
    glm::vec2 mouseWheel_{0.0f};
    glm::vec2 queuedWheel_{0.0f};
    long mouseActions_ = 0;
    glm::vec3 acceleration_{0.0f, -1.0f, 0.0f};
    bool hasSensor_ = false;
    float tiltAxis_ = 0.0f;
    std::array<PadState, kMaxPads> pads_{};
    std::uint32_t padHeld_ = 0;
    std::uint32_t padDown_ = 0;
    std::uint32_t padUp_ = 0;
    std::uint32_t padTaken_ = 0;
    std::array<float, kPadAxisCount> padAxes_{};
    bool warnedTooManyPads_ = false;
    std::string queuedText_;
    std::string typed_;
    bool textInputActive_ = false;
    PlatformKind platform_ = PlatformKind::Desktop;
    bool pointersCaptured_ = false;
};

}  // namespace moto
