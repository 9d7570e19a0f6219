// Turns queued events into this frame's keys, touches, mouse buttons and gamepads.
#include "platform/input/Input.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace moto {
namespace {

constexpr std::array<std::string_view, kPadButtonCount> kPadButtonNames{"A",
                                                                        "B",
                                                                        "X",
                                                                        "Y",
                                                                        "Back",
                                                                        "Guide",
                                                                        "Start",
                                                                        "LeftStick",
                                                                        "RightStick",
                                                                        "LeftShoulder",
                                                                        "RightShoulder",
                                                                        "DPadUp",
                                                                        "DPadDown",
                                                                        "DPadLeft",
                                                                        "DPadRight"};

// padAxisNamed turns a name's position into the enum value, so the order must follow PadAxis; the
// button names above are tied to PadButton likewise.
constexpr std::array<std::string_view, kPadAxisCount> kPadAxisNames{"LeftX",  "LeftY",       "RightX",
                                                                    "RightY", "LeftTrigger", "RightTrigger"};

/// Readings inside the dead zone are 0; the rest is stretched so that the edge of the zone is 0
/// and full travel is still 1.
float afterDeadZone(float value, float zone) {
    // With a zone of 0.2, 0.6 becomes (0.6 - 0.2) / 0.8 = 0.5, and -0.6 becomes -0.5 because the
    // sign is put back last.
    const float size = std::abs(value);
    if (size <= zone) return 0.0f;
    return std::copysign(std::min((size - zone) / (1.0f - zone), 1.0f), value);
}

}  // namespace

Input::Input(Engine& engine) : engine_(engine) {
    // Room for a busy frame of pad events, so that a steady frame does not allocate.
    queuedPads_.reserve(64);
    engine_.setService<Input>(this);
    engine_.addModule(*this);
}

Input::~Input() {
    engine_.removeModule(*this);
    // The service is cleared only while it still points here, so an Input installed later is not
    // taken away with this one.
    if (engine_.service<Input>() == this) engine_.setService<Input>(nullptr);
}

Input* Input::current() {
    Engine* e = Engine::currentOrNull();
    return e ? e->service<Input>() : nullptr;
}

// Lookups, queued keys and pad names all pass through here, so both sides of a comparison are
// folded alike. "Esc" and "Back" end up as the key that backKeyDown asks for.
std::string Input::canonicalKey(std::string_view name) {
    std::string out;
    for (char c : name) out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (out == "esc" || out == "back") out = "escape";
    return out;
}

bool Input::getKey(std::string_view name) const {
    return held_.count(canonicalKey(name)) > 0;
}

bool Input::getKeyDown(std::string_view name) const {
    return down_.count(canonicalKey(name)) > 0;
}

bool Input::getKeyUp(std::string_view name) const {
    return up_.count(canonicalKey(name)) > 0;
}

bool Input::mouseButton(int button) const {
    return button >= 0 && button < 8 && (mouseHeld_ >> button) & 1u;
}

bool Input::mouseButtonDown(int button) const {
    return button >= 0 && button < 8 && (mouseDown_ >> button) & 1u;
}

bool Input::mouseButtonUp(int button) const {
    return button >= 0 && button < 8 && (mouseUp_ >> button) & 1u;
}

void Input::queueKey(std::string_view name, bool down) {
    queuedKeys_.push_back({canonicalKey(name), down});
}

void Input::queueTouch(int fingerId, glm::vec2 position, TouchPhase phase) {
    queuedTouches_.push_back({fingerId, position, phase});
}

// A button outside 0..7 is dropped, since frameBegin shifts by it unchecked, yet it still counts
// as a mouse action.
void Input::queueMouseButton(int button, bool down) {
    if (button >= 0 && button < 8) queuedMouse_.push_back({button, down});
    ++mouseActions_;
}

void Input::queueMouseMove(glm::vec2 position) {
    mousePosition_ = position;
}

std::optional<PadButton> Input::padButtonNamed(std::string_view name) {
    const std::string wanted = canonicalKey(name);
    for (int i = 0; i < kPadButtonCount; ++i) {
        // Both names are folded, so "Back" still finds its button although canonicalKey turns it
        // into "escape" on either side.
        if (canonicalKey(kPadButtonNames[static_cast<std::size_t>(i)]) == wanted)
            return static_cast<PadButton>(i);
    }
    return std::nullopt;
}

std::string_view Input::padButtonName(PadButton button) {
    const auto i = static_cast<std::size_t>(button);
    return i < kPadButtonNames.size() ? kPadButtonNames[i] : std::string_view("?");
}

std::optional<PadAxis> Input::padAxisNamed(std::string_view name) {
    const std::string wanted = canonicalKey(name);
    for (int i = 0; i < kPadAxisCount; ++i) {
        if (canonicalKey(kPadAxisNames[static_cast<std::size_t>(i)]) == wanted)
            return static_cast<PadAxis>(i);
    }
    return std::nullopt;
}

int Input::padCount() const {
    return static_cast<int>(
        std::count_if(pads_.begin(), pads_.end(), [](const PadState& p) { return p.connected; }));
}

// The taken bit is kept apart from padDown_, so padButtonDown goes on reporting the press after it
// was taken. updatePads clears both.
bool Input::takePadButtonDown(PadButton button) {
    const std::uint32_t bit = 1u << static_cast<int>(button);
    if (!(padDown_ & bit) || (padTaken_ & bit)) return false;
    padTaken_ |= bit;
    return true;
}

void Input::queuePadConnected(int pad, bool connected) {
    queuedPads_.push_back(
        {connected ? PadEvent::Kind::Connected : PadEvent::Kind::Disconnected, pad, 0, 0.0f});
}

void Input::queuePadButton(int pad, PadButton button, bool down) {
    const int index = static_cast<int>(button);
    // updatePads uses the index as a shift count without checking it again, so a bad one must stop
    // here.
    if (index < 0 || index >= kPadButtonCount) return;
    queuedPads_.push_back({PadEvent::Kind::Button, pad, index, down ? 1.0f : 0.0f});
}

void Input::queuePadAxis(int pad, PadAxis axis, float value) {
    const int index = static_cast<int>(axis);
    if (index < 0 || index >= kPadAxisCount) return;
    const bool trigger = axis == PadAxis::LeftTrigger || axis == PadAxis::RightTrigger;
    // clamp would let a NaN through to the comparisons in updatePads. Infinity reads as 0 too, not
    // as full travel, while a stick's 1.2 becomes 1.
    const float clean = std::isfinite(value) ? std::clamp(value, trigger ? 0.0f : -1.0f, 1.0f) : 0.0f;
    queuedPads_.push_back({PadEvent::Kind::Axis, pad, index, clean});
}

Input::PadState* Input::padById(int id) {
    for (PadState& p : pads_) {
        // An empty slot has id 0, so the connected test keeps it from being mistaken for a pad
        // whose id really is 0.
        if (p.connected && p.id == id) return &p;
    }
    return nullptr;
}

std::uint32_t Input::heldByAnyPad() const {
    std::uint32_t held = 0;
    for (const PadState& p : pads_) {
        if (p.connected) held |= p.held;
    }
    return held;
}

// Presses and releases are judged on the merged buttons: if one pad holds A and another presses
// it, no new press is reported, and the release comes only when the last of them lets go.
void Input::updatePads() {
    padDown_ = 0;
    padUp_ = 0;
    padTaken_ = 0;
    for (const PadEvent& e : queuedPads_) {
        const std::uint32_t before = heldByAnyPad();
        PadState* pad = padById(e.pad);
        switch (e.kind) {
            case PadEvent::Kind::Connected: {
                if (pad) break;
                auto free =
                    std::find_if(pads_.begin(), pads_.end(), [](const PadState& p) { return !p.connected; });
                if (free == pads_.end()) {
                    if (!warnedTooManyPads_) {
                        Log::warn("input: more than ", kMaxPads, " gamepads; the further ones are ignored");
                        warnedTooManyPads_ = true;
                    }
                    break;
                }
                *free = PadState{};
                free->connected = true;
                free->id = e.pad;
                break;
            }
            case PadEvent::Kind::Disconnected:
                // Emptying the slot drops its held bits, so the comparison after the switch
                // reports them as released unless another pad still holds them.
                if (pad) *pad = PadState{};
                break;
            case PadEvent::Kind::Button:
                if (!pad) break;
                if (e.value > 0.5f) {
                    pad->held |= 1u << e.index;
                } else {
                    pad->held &= ~(1u << e.index);
                }
                break;
            case PadEvent::Kind::Axis:
                if (pad) pad->axes[static_cast<std::size_t>(e.index)] = e.value;
                break;
        }
        // Event by event, so a press and release within one frame still counts as a press.
        const std::uint32_t after = heldByAnyPad();
        padDown_ |= after & ~before;
        padUp_ |= before & ~after;
    }
    queuedPads_.clear();
    padHeld_ = heldByAnyPad();
    for (int a = 0; a < kPadAxisCount; ++a) {
        const auto i = static_cast<std::size_t>(a);
        const bool trigger =
            a == static_cast<int>(PadAxis::LeftTrigger) || a == static_cast<int>(PadAxis::RightTrigger);
        float furthest = 0.0f;
        // The dead zone is applied after the merge: stick readings of -0.6 and 0.3 give -0.6 as
        // the furthest, then -0.5.
        for (const PadState& p : pads_) {
            if (p.connected && std::abs(p.axes[i]) > std::abs(furthest)) furthest = p.axes[i];
        }
        padAxes_[i] = afterDeadZone(furthest, trigger ? kTriggerDeadZone : kStickDeadZone);
    }
}

void Input::setTiltAxis(float axis) {
    tiltAxis_ = std::isfinite(axis) ? std::clamp(axis, -1.0f, 1.0f) : 0.0f;
}

void Input::updateStandInTilt() {
    if (hasSensor_) return;
    // The sources add up before the clamp: the Left key with the stick fully left gives -2, held
    // to -1, so x is -0.5 and y about -0.866.
    float side = tiltAxis_ + padAxis(PadAxis::LeftX);
    if (getKey("Left")) side -= 1.0f;
    if (getKey("Right")) side += 1.0f;
    const float x = std::clamp(side, -1.0f, 1.0f) * kStandInTilt;
    // The phone held upright and turned sideways: gravity keeps its length.
    acceleration_ = glm::vec3(x, -std::sqrt(1.0f - x * x), 0.0f);
}

// An ended touch stays in the list for the frame in which it ended, so readers can see its last
// phase before it is removed here.
void Input::updateTouches() {
    // Fingers that ended last frame are gone; the others are stationary until an event says more.
    std::erase_if(touches_, [](const Touch& t) {
        return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
    });
    for (Touch& t : touches_) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = glm::vec2(0.0f);
    }
    for (const TouchEvent& e : queuedTouches_) {
        auto it = std::find_if(touches_.begin(), touches_.end(),
                               [&](const Touch& t) { return t.fingerId == e.fingerId; });
        // A second Began for a known finger replaces the old touch, and a Moved for an unknown one
        // starts a new touch, so a missed Began does not lose the finger.
        if (e.phase == TouchPhase::Began || it == touches_.end()) {
            if (it != touches_.end()) touches_.erase(it);
            if (e.phase == TouchPhase::Ended || e.phase == TouchPhase::Canceled) continue;  // never began
            touches_.push_back({e.fingerId, e.position, glm::vec2(0.0f), TouchPhase::Began});
            continue;
        }
        // Several moves in a frame add up: x going from 10 to 12 to 15 gives a delta of 5.
        it->deltaPosition += e.position - it->position;
        it->position = e.position;
        // A finger that began this frame stays Began even if it also moved.
        if (it->phase != TouchPhase::Began || e.phase != TouchPhase::Moved) it->phase = e.phase;
    }
    queuedTouches_.clear();
}

void Input::frameBegin(Engine&) {
    down_.clear();
    up_.clear();
    for (const KeyEvent& e : queuedKeys_) {
        if (e.down) {
            // insert tells whether the key was new, so a repeat while it is held gives no second
            // press. A press and release in one frame leave the key in both down_ and up_.
            if (held_.insert(e.key).second) down_.insert(e.key);
        } else if (held_.erase(e.key) > 0) {
            up_.insert(e.key);
        }
    }
    queuedKeys_.clear();

    mouseDown_ = 0;
    mouseUp_ = 0;
    for (const MouseEvent& e : queuedMouse_) {
        const unsigned bit = 1u << e.button;
        if (e.down && !(mouseHeld_ & bit)) {
            mouseHeld_ |= bit;
            mouseDown_ |= bit;
        } else if (!e.down && (mouseHeld_ & bit)) {
            mouseHeld_ &= ~bit;
            mouseUp_ |= bit;
        }
    }
    queuedMouse_.clear();
    mouseWheel_ = queuedWheel_;
    queuedWheel_ = glm::vec2(0.0f);
    updateTouches();
    updatePads();
    // The swap leaves last frame's text in the queue, which is why the queue is cleared afterwards
    // and not before.
    typed_.swap(queuedText_);
    queuedText_.clear();
    updateStandInTilt();
}

void Input::frameEnd(Engine&) {
    pointersCaptured_ = false;
}

}  // namespace moto
