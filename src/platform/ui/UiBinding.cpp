// Reads event bindings from scene values and runs them through the engine's operations by name.
#include "platform/ui/UiBinding.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace moto {
namespace {

// Turns scene values into bindings and, when an event fires, finds each binding's target and calls
// the named operation on it. ValueCodec checks the shape while reading, whereas targets are looked
// up anew on every run, so a path may name an object created after loading. An empty path or "."
// means the owner's object, other relative paths are walked part by part, and the rest go to the
// engine's lookup.
GameObject* resolveTarget(GameObject& from, const std::string& path) {
    if (path.empty() || path == ".") return &from;
    if (path.starts_with("./") || path.starts_with("..")) {
        GameObject* at = &from;
        std::size_t start = 0;
        while (at && start <= path.size()) {
            std::size_t end = path.find('/', start);
            if (end == std::string::npos) end = path.size();
            const std::string part = path.substr(start, end - start);
            // "../Panel/Title" goes to the parent, then finds Panel from there, then Title from
            // Panel. Empty parts, as from a doubled or trailing slash, stay where they are, and a
            // step that finds nothing ends the walk with null.
            if (part == "..") {
                at = at->parent();
            } else if (!part.empty() && part != ".") {
                at = at->find(part);
            }
            start = end + 1;
        }
        return at;
    }
    Engine& engine = from.engine();
    if (GameObject* o = engine.findByPath(path)) return o;
    if (path.find('/') == std::string::npos) {
        auto all = engine.findAllByName(path);
        // A bare name counts only when exactly one object bears it; with two of the same name the
        // target stays unresolved instead of depending on search order.
        if (all.size() == 1) return all[0];
    }
    return nullptr;
}

}  // namespace

void runBindings(Component& owner, const std::vector<UiBinding>& bindings, const Value& eventValue,
                 const char* eventName) {
    // Copied: an operation may change the owner's list (or destroy the owner) while it runs.
    const std::vector<UiBinding> list = bindings;
    const Handle<GameObject> self(&owner.gameObject());
    for (const UiBinding& b : list) {
        // Tested before each binding, since the one before may have destroyed the object; the
        // remaining bindings are then dropped.
        if (!self) return;
        GameObject* target = resolveTarget(*self, b.target);
        // An element torn down with its scene (an edit ended by the unload) finds its targets gone
        // with it; that is no broken binding.
        if (!target && self->isDestroying()) continue;
        if (!target) {
            Log::error(self->path(), ": ", eventName, " binding: no object at \"", b.target, "\"");
            continue;
        }
        // A fixed argument wins over the event's value: a slider moved to 0.5 passes 0.5 to a
        // binding without one, but false to a binding that fixes false.
        owner.engine().callOperation(*target, b.operation, b.argument.isNone() ? eventValue : b.argument);
    }
}

Value ValueCodec<UiBinding>::to(const UiBinding& b) {
    std::vector<Value> parts{Value(b.target), Value(b.operation)};
    if (!b.argument.isNone()) parts.push_back(b.argument);
    return Value(std::move(parts));
}

// Returns an empty string on success and otherwise the message to report. out is written only
// after all checks pass, so a rejected value leaves it unchanged.
std::string ValueCodec<UiBinding>::from(const Value& v, UiBinding& out) {
    const char* shape = "a binding is [target path, operation] or [target path, operation, argument]";
    if (v.kind() != Value::Kind::List) return shape;
    const auto& parts = v.asList();
    if (parts.size() < 2 || parts.size() > 3) return shape;
    if (parts[0].kind() != Value::Kind::String || parts[1].kind() != Value::Kind::String) return shape;
    if (parts[1].asString().empty()) return "a binding needs an operation name";
    if (parts.size() == 3 &&
        (parts[2].kind() == Value::Kind::List || parts[2].kind() == Value::Kind::Object)) {
        return "a binding's argument is a number, a text or true/false";
    }
    out.target = parts[0].asString();
    out.operation = parts[1].asString();
    // Resetting the argument keeps a reused out from holding on to an earlier one.
    out.argument = parts.size() == 3 ? parts[2] : Value();
    return {};
}

}  // namespace moto
