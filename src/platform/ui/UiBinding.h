// An event binding set in a scene: run an operation by name on a target object, with an argument.
#pragma once

#include "platform/core/Registry.h"
#include "platform/core/Value.h"

#include <string>
#include <vector>

namespace moto {

class Component;

/// One entry of a control's event list. In a scene file a binding is a list of two or three
/// values, `["Canvas/Menu", "Play_button"]` or `["..", "SetActive", false]`: the target object's
/// path (from a root, or from the control's own object when it starts with "." or ".."), the
/// operation's name and an optional fixed argument. Without a fixed argument the operation gets
/// the event's value (the drop-down's index, the slider's value, the input field's text); an
/// operation without a parameter ignores it.
struct UiBinding {
    std::string target;
    std::string operation;
    Value argument;
};

/// Runs each binding of the list in order; a missing target or operation is one error line.
void runBindings(Component& owner, const std::vector<UiBinding>& bindings, const Value& eventValue = {},
                 const char* eventName = "event");

template <>
struct ValueCodec<UiBinding> {
    static constexpr Value::Kind kind = Value::Kind::List;
    static Value to(const UiBinding& b);
    static std::string from(const Value& v, UiBinding& out);
};

}  // namespace moto
