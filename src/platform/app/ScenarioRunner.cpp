// Each scenario step as a tester would do it: advance frames, press, call, and compare.
#include "platform/app/ScenarioRunner.h"

#include "platform/core/Engine.h"
#include "platform/core/Registry.h"
#include "platform/input/Input.h"
#include "platform/store/PreferenceStore.h"

#include <cmath>
#include <cstdlib>
#include <ostream>
#include <sstream>

namespace moto {
namespace {

std::vector<std::string> split(const std::string& s, char sep) {
    std::vector<std::string> out;
    std::stringstream in(s);
    for (std::string part; std::getline(in, part, sep);) out.push_back(part);
    return out;
}

std::optional<double> number(const std::string& s) {
    if (s.empty()) return std::nullopt;
    char* end = nullptr;
    const double v = std::strtod(s.c_str(), &end);
    if (*end != '\0' || !std::isfinite(v)) return std::nullopt;
    return v;
}

template <class T>
bool ordered(const T& a, const std::string& op, const T& b) {
    if (op == "=") return a == b;
    if (op == "!=") return !(a == b);
    if (op == "<") return a < b;
    if (op == "<=") return a <= b;
    if (op == ">") return a > b;
    return a >= b;
}

bool numbersMatch(double seen, const std::string& op, double want) {
    const double tolerance = 1e-4 * std::max(1.0, std::abs(want));
    if (op == "=") return std::abs(seen - want) <= tolerance;
    if (op == "!=") return std::abs(seen - want) > tolerance;
    return ordered(seen, op, want);
}

std::string prefText(const PrefValue& v) {
    if (auto* i = std::get_if<std::int32_t>(&v)) return std::to_string(*i);
    if (auto* f = std::get_if<float>(&v)) {
        std::ostringstream out;
        out << *f;
        return out.str();
    }
    return "\"" + std::get<std::string>(v) + "\"";
}

void dumpTree(const GameObject& o, int depth, std::ostringstream& out) {
    out << std::string(static_cast<std::size_t>(depth) * 2, ' ') << o.name()
        << (o.activeSelf() ? "" : " (inactive)");
    for (const auto& c : o.components())
        out << " [" << c->typeName() << (c->enabled() ? "" : " disabled") << "]";
    out << "\n";
    for (const GameObject* child : o.children()) dumpTree(*child, depth + 1, out);
}

}  // namespace

ScenarioRunner::ScenarioRunner(Engine& engine, Input& input, PreferenceStore& store, float frameDelta)
    : engine_(engine), input_(input), store_(store), dt_(frameDelta) {}

void ScenarioRunner::frame() {
    if (frameStep_) {
        frameStep_(dt_);
    } else {
        engine_.tick(dt_);
    }
}

void ScenarioRunner::waitSeconds(double seconds) {
    // Game time, frame by frame; while the game is paused the frames count their real time instead.
    double passed = 0.0;
    const double cap = seconds / std::max(dt_, 1e-4f) * 4.0 + 10.0;
    for (int n = 0; passed + 1e-6 < seconds && n < cap; ++n) {
        frame();
        const double d = engine_.time().deltaTime();
        passed += d > 0.0 ? d : engine_.time().unscaledDeltaTime();
    }
}

GameObject* ScenarioRunner::resolveObject(const std::string& target, std::string& error) const {
    Object* o = resolveTarget(target, error);
    if (!o) return nullptr;
    if (auto* go = dynamic_cast<GameObject*>(o)) return go;
    return &static_cast<Component*>(o)->gameObject();
}

Object* ScenarioRunner::resolveTarget(const std::string& target, std::string& error) const {
    if (target.starts_with("@")) {
        const std::string typeName = target.substr(1);
        const TypeInfo* type = Registry::global().find(typeName);
        if (!type) {
            error = "no component type \"" + typeName + "\"";
            return nullptr;
        }
        for (Component* c : engine_.components()) {
            if (c->type() && c->type()->isA(*type)) return c;
        }
        error = "no " + typeName + " in the loaded scenes";
        return nullptr;
    }
    if (target.find('/') != std::string::npos) {
        if (GameObject* o = engine_.findByPath(target)) return o;
        error = "no object at path \"" + target + "\"";
        return nullptr;
    }
    std::vector<GameObject*> all = engine_.findAllByName(target);
    if (all.size() == 1) return all[0];
    error = all.empty() ? "no object named \"" + target + "\""
                        : std::to_string(all.size()) + " objects are named \"" + target + "\"; give a path";
    return nullptr;
}

ScenarioResult ScenarioRunner::run(const ScenarioScript& script, std::ostream& out, std::ostream& err) {
    for (const ScenarioStep& step : script.steps()) {
        std::string failure = runStep(step, out);
        if (!failure.empty()) {
            err << script.label() << ":" << step.line << ": " << step.text << "\n  " << failure << "\n";
            return ScenarioResult::Failed;
        }
    }
    out << "scenario passed: " << script.label() << " (" << script.steps().size() << " steps)\n";
    return ScenarioResult::Passed;
}

std::string ScenarioRunner::runStep(const ScenarioStep& s, std::ostream& out) {
    const auto& a = s.args;
    const std::string& v = s.verb;
    std::string error;
    if (v == "wait") {
        waitSeconds(std::strtod(a[0].c_str(), nullptr));
        return {};
    }
    if (v == "frames") {
        for (int i = 0, n = std::atoi(a[0].c_str()); i < n; ++i) frame();
        return {};
    }
    if (v == "tap" || v == "hold" || v == "release") {
        if (!ui_) return v + " is not available in this build (no user interface layer)";
        GameObject* target = resolveObject(a[0], error);
        if (!target) return error;
        error = v == "tap" ? ui_->tap(*target) : v == "hold" ? ui_->hold(*target) : ui_->release(*target);
        if (error.empty() && v == "tap") frame();
        return error;
    }
    if (v == "screenshot") {
        if (!ui_) return "screenshot is not available in this build (no renderer)";
        return ui_->screenshot(a[0]);
    }
    if (v == "key") {
        if (a[0] == "down" || a[0] == "press") input_.queueKey(a[1], true);
        if (a[0] == "up") input_.queueKey(a[1], false);
        frame();
        if (a[0] == "press") input_.queueKey(a[1], false);
        return {};
    }
    if (v == "back") {
        input_.queueKey("Escape", true);
        frame();
        input_.queueKey("Escape", false);
        return {};
    }
    if (v == "call") {
        Object* target = resolveTarget(a[0], error);
        if (!target) return error;
        const Value arg = a.size() > 2 ? Value(ScenarioScript::rest(s, 2)) : Value();
        if (!engine_.callOperation(*target, a[1], arg))
            return "the operation could not run (see the error line)";
        return {};
    }
    if (v == "host") {
        if (host_) {
            host_->sendToGame("AndroidObj", a[0], ScenarioScript::rest(s, 1));
            frame();
            return {};
        }
        if (!engine_.sendMessage("AndroidObj", a[0], ScenarioScript::rest(s, 1))) {
            return "the message was not delivered (see the error line)";
        }
        return {};
    }
    if (v == "set-pref") {
        const std::string value = ScenarioScript::rest(s, 2);
        if (a[0] == "int") store_.setInt(a[1], std::atoi(value.c_str()));
        if (a[0] == "float") store_.setFloat(a[1], std::strtof(value.c_str(), nullptr));
        if (a[0] == "string") store_.setString(a[1], value);
        return {};
    }
    if (v == "dump") {
        out << dump(a[0]);
        return {};
    }
    return expect(s);
}

std::string ScenarioRunner::expect(const ScenarioStep& s) {
    const std::string& what = s.args[0];
    std::string error;
    if (what == "pref") return expectPref(s);
    if (what == "field") return expectField(s);
    if (what == "text") return expectText(s);
    if (what == "host-call") return expectHostCall(s);
    if (what == "scene") {
        const std::string& seen = engine_.scenes().activeSceneName();
        return seen == s.args[1] ? "" : "saw scene \"" + seen + "\"";
    }
    // active: the object's own switch, which is what showing and hiding a panel sets; whether
    // it is visible through its parents is the field activeInHierarchy.
    GameObject* o = resolveObject(s.args[1], error);
    if (!o) return error;
    const bool want = s.args[2] == "true";
    if (o->activeSelf() == want) return {};
    return std::string("saw ") + (o->activeSelf() ? "active" : "inactive");
}

std::string ScenarioRunner::expectPref(const ScenarioStep& s) {
    const std::string& key = s.args[1];
    const std::string want = ScenarioScript::rest(s, 2);
    const std::optional<PrefValue> seen = store_.get(key);
    if (want == "missing") return seen ? "saw " + prefText(*seen) : "";
    if (!seen) return "saw the key missing";
    if (auto* i = std::get_if<std::int32_t>(&*seen)) {
        auto n = number(want);
        if (!n) return "the key holds an integer; \"" + want + "\" is not a number";
        return static_cast<double>(*i) == *n ? "" : "saw " + prefText(*seen);
    }
    if (auto* f = std::get_if<float>(&*seen)) {
        auto n = number(want);
        if (!n) return "the key holds a number; \"" + want + "\" is not a number";
        return numbersMatch(*f, "=", *n) ? "" : "saw " + prefText(*seen);
    }
    return std::get<std::string>(*seen) == want ? "" : "saw " + prefText(*seen);
}

std::string ScenarioRunner::expectField(const ScenarioStep& s) {
    std::string error;
    Object* target = resolveTarget(s.args[1], error);
    if (!target) return error;
    const std::vector<std::string> parts = split(s.args[2], '.');
    const std::string& op = s.args[3];
    const std::string want = ScenarioScript::rest(s, 4);
    const Registry& reg = Registry::global();

    Object* receiver = nullptr;
    const FieldInfo* field = nullptr;
    std::size_t used = 1;
    if (auto* c = dynamic_cast<Component*>(target)) {
        receiver = c;
        field = c->type() ? c->type()->field(parts[0]) : nullptr;
    } else if (auto* go = dynamic_cast<GameObject*>(target)) {
        if (const TypeInfo* type = parts.size() >= 2 ? reg.find(parts[0]) : nullptr) {
            for (const auto& comp : go->components()) {
                if (comp->type() && comp->type()->isA(*type)) {
                    receiver = comp.get();
                    field = type->field(parts[1]);
                    used = 2;
                    break;
                }
            }
            if (!receiver) return s.args[1] + " has no " + parts[0];
        } else {
            field = reg.typeOf<GameObject>()->field(parts[0]);
            receiver = go;
            for (std::size_t i = 0; !field && i < go->components().size(); ++i) {
                Component* comp = go->components()[i].get();
                if (comp->type() && (field = comp->type()->field(parts[0]))) receiver = comp;
            }
        }
    }
    if (!field) return "no field \"" + s.args[2] + "\" on " + s.args[1];
    Value value = field->get(*receiver);
    for (; used < parts.size(); ++used) {
        const std::string& p = parts[used];
        static const std::string axes = "xyzw";
        if (p == "count" && value.kind() == Value::Kind::List) {
            value = Value(static_cast<int>(value.asList().size()));
        } else if (p.size() == 1 && axes.find(p) != std::string::npos &&
                   (value.kind() == Value::Kind::Vec2 || value.kind() == Value::Kind::Vec3 ||
                    value.kind() == Value::Kind::Vec4 || value.kind() == Value::Kind::Quat)) {
            value = Value(value.asVec4()[static_cast<int>(axes.find(p))]);
        } else {
            return "\"" + p + "\" is not a part of " + value.toString();
        }
    }
    const std::string seen = "saw " + value.toString();
    switch (value.kind()) {
        case Value::Kind::Bool:
            if (want != "true" && want != "false")
                return "the field is a boolean; compare with true or false";
            if (op != "=" && op != "!=") return "a boolean compares only with = or !=";
            return ordered(value.asBool(), op, want == "true") ? "" : seen;
        case Value::Kind::Int:
        case Value::Kind::Float: {
            auto n = number(want);
            if (!n) return "the field is a number; \"" + want + "\" is not one";
            const double got =
                value.kind() == Value::Kind::Int ? static_cast<double>(value.asInt()) : value.asFloat();
            return numbersMatch(got, op, *n) ? "" : seen;
        }
        case Value::Kind::String:
            return ordered(value.asString(), op, want) ? "" : seen;
        default: {
            std::string got = value.toString();
            if (op != "=" && op != "!=") return "this field compares only with = or !=";
            return ordered(got, op, want) ? "" : seen;
        }
    }
}

std::string ScenarioRunner::expectText(const ScenarioStep& s) {
    std::string error;
    GameObject* o = resolveObject(s.args[1], error);
    if (!o) return error;
    const std::string want = ScenarioScript::rest(s, 2);
    for (const auto& c : o->components()) {
        const FieldInfo* f = c->type() ? c->type()->field("text") : nullptr;
        if (!f || f->kind != Value::Kind::String) continue;
        const std::string seen = f->get(*c).asString();
        return seen == want ? "" : "saw \"" + seen + "\"";
    }
    return s.args[1] + " shows no text";
}

std::string ScenarioRunner::expectHostCall(const ScenarioStep& s) {
    if (!host_) return "host calls are not available in this build (no host layer)";
    const std::string& method = s.args[1];
    const bool withArg = s.args.size() > 2;
    const std::string arg = ScenarioScript::rest(s, 2);
    const std::vector<HostCall> calls = host_->calls();
    host_->clearCalls();
    std::string seen;
    for (const HostCall& c : calls) {
        if (c.method == method && (!withArg || (!c.args.empty() && ScenarioScript::join(c.args) == arg))) {
            return {};
        }
        seen += (seen.empty() ? "" : ", ") + c.method;
    }
    return "saw " + (seen.empty() ? std::string("no host calls") : "only " + seen);
}

std::string ScenarioRunner::dump(const std::string& what) const {
    std::ostringstream out;
    if (what == "prefs") {
        for (const PrefEntry& e : store_.entries()) out << e.key << " = " << prefText(e.value) << "\n";
    } else if (what == "scene") {
        out << "scene " << engine_.scenes().activeSceneName() << "\n";
        for (const GameObject* root : engine_.roots()) dumpTree(*root, 1, out);
    } else if (host_) {
        for (const HostCall& c : host_->calls())
            out << c.method << " " << ScenarioScript::join(c.args) << "\n";
    } else {
        out << "(no host layer in this build)\n";
    }
    return out.str();
}

}  // namespace moto
