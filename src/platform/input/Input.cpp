// Turns queued events into this frame's keys, touches and mouse buttons.
#include "platform/input/Input.h"

#include "platform/core/Engine.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace moto {

Input::Input(Engine& engine) : engine_(engine) {
    engine_.setService<Input>(this);
    engine_.addModule(*this);
}

Input::~Input() {
    engine_.removeModule(*this);
    if (engine_.service<Input>() == this) engine_.setService<Input>(nullptr);
}

Input* Input::current() {
    Engine* e = Engine::currentOrNull();
    return e ? e->service<Input>() : nullptr;
}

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

void Input::queueMouseButton(int button, bool down) {
    if (button >= 0 && button < 8) queuedMouse_.push_back({button, down});
}

void Input::queueMouseMove(glm::vec2 position) {
    mousePosition_ = position;
}

void Input::setTiltAxis(float axis) {
    tiltAxis_ = std::isfinite(axis) ? std::clamp(axis, -1.0f, 1.0f) : 0.0f;
}

void Input::updateStandInTilt() {
    if (hasSensor_) return;
    float side = tiltAxis_;
    if (getKey("Left")) side -= 1.0f;
    if (getKey("Right")) side += 1.0f;
    const float x = std::clamp(side, -1.0f, 1.0f) * kStandInTilt;
    // The phone held upright and turned sideways: gravity keeps its length.
    acceleration_ = glm::vec3(x, -std::sqrt(1.0f - x * x), 0.0f);
}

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
        if (e.phase == TouchPhase::Began || it == touches_.end()) {
            if (it != touches_.end()) touches_.erase(it);
            if (e.phase == TouchPhase::Ended || e.phase == TouchPhase::Canceled) continue;  // never began
            touches_.push_back({e.fingerId, e.position, glm::vec2(0.0f), TouchPhase::Began});
            continue;
        }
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
    updateTouches();
    typed_.swap(queuedText_);
    queuedText_.clear();
    updateStandInTilt();
}

void Input::frameEnd(Engine&) {
    pointersCaptured_ = false;
}

}  // namespace moto
