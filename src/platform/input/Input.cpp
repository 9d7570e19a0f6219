// Turns queued key events into this frame's held, down and up sets.
#include "platform/input/Input.h"

#include "platform/core/Engine.h"

#include <cctype>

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

bool Input::getKey(std::string_view name) const { return held_.count(canonicalKey(name)) > 0; }

bool Input::getKeyDown(std::string_view name) const { return down_.count(canonicalKey(name)) > 0; }

bool Input::getKeyUp(std::string_view name) const { return up_.count(canonicalKey(name)) > 0; }

void Input::queueKey(std::string_view name, bool down) { queued_.push_back({canonicalKey(name), down}); }

void Input::frameBegin(Engine&) {
    down_.clear();
    up_.clear();
    for (const KeyEvent& e : queued_) {
        if (e.down) {
            if (held_.insert(e.key).second) down_.insert(e.key);
        } else if (held_.erase(e.key) > 0) {
            up_.insert(e.key);
        }
    }
    queued_.clear();
}

}  // namespace moto
