// Each scenario step as a tester would do it: advance frames, press, call, and compare.
#include "platform/app/ScenarioRunner.h"

#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"
#include "platform/core/Registry.h"
#include "platform/gallery/Gallery.h"
#include "platform/gallery/PictureLoader.h"
#include "platform/input/Input.h"
#include "platform/store/PreferenceStore.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <sstream>

namespace moto {
namespace {

// A trailing separator leaves no empty last piece, while a leading or doubled one does: "a.b."
// gives a and b, "a..b" gives a, an empty piece and b, and an empty text gives no pieces.
// findField has to test for a final dot itself because of this.
std::vector<std::string> split(const std::string& s, char sep) {
    std::vector<std::string> out;
    std::stringstream in(s);
    for (std::string part; std::getline(in, part, sep);) out.push_back(part);
    return out;
}

// The whole text must be one finite number. Trailing characters, as in "3px" or "3 ", leave end
// short of the terminator, and "inf", "nan" or an overflowing "1e999" fail the finite test.
std::optional<double> number(const std::string& s) {
    if (s.empty()) return std::nullopt;
    char* end = nullptr;
    const double v = std::strtod(s.c_str(), &end);
    if (*end != '\0' || !std::isfinite(v)) return std::nullopt;
    return v;
}

// The last return takes every operator not named above it, so callers must pass only the six
// comparison operators. Strings compare character by character here, which makes "10" less than
// "9".
template <class T>
bool ordered(const T& a, const std::string& op, const T& b) {
    if (op == "=") return a == b;
    if (op == "!=") return !(a == b);
    if (op == "<") return a < b;
    if (op == "<=") return a <= b;
    if (op == ">") return a > b;
    return a >= b;
}

// The tolerance grows with the wanted value but never falls below 0.0001: a want of 2000 allows
// 0.2 either way, a want of 0.5 allows 0.0001. The ordering operators are exact, so 0.99995 is
// both = 1 and < 1.
bool numbersMatch(double seen, const std::string& op, double want) {
    const double tolerance = 1e-4 * std::max(1.0, std::abs(want));
    if (op == "=") return std::abs(seen - want) <= tolerance;
    if (op == "!=") return std::abs(seen - want) > tolerance;
    return ordered(seen, op, want);
}

// Quotes mark a string, so a failure message shows the text "5" apart from the integer 5. Floats
// print with the stream's default six significant digits, so a close miss can look equal to the
// wanted number.
std::string prefText(const PrefValue& v) {
    if (auto* i = std::get_if<std::int32_t>(&v)) return std::to_string(*i);
    if (auto* f = std::get_if<float>(&v)) {
        std::ostringstream out;
        out << *f;
        return out.str();
    }
    return "\"" + std::get<std::string>(v) + "\"";
}

// Zero means the kind has no numeric parts. numbersOf then returns an empty list and axisOf finds
// no axis, so a new vector kind must be added here before either can handle it.
std::size_t dimension(Value::Kind kind) {
    switch (kind) {
        case Value::Kind::Int:
        case Value::Kind::Float:
            return 1;
        case Value::Kind::Vec2:
            return 2;
        case Value::Kind::Vec3:
            return 3;
        case Value::Kind::Vec4:
        case Value::Kind::Quat:
            return 4;
        default:
            return 0;
    }
}

/// The index of ".x" ... ".w" in a vector of that kind, or -1.
int axisOf(const std::string& part, Value::Kind kind) {
    // The length test comes first because find would return 0 for an empty part and for "xy". A
    // letter past the kind's size is refused as well: "z" has index 2, which is valid in a Vec3
    // but not in a Vec2.
    static const std::string axes = "xyzw";
    const std::size_t i = part.size() == 1 ? axes.find(part) : std::string::npos;
    return kind != Value::Kind::Int && kind != Value::Kind::Float && i < dimension(kind) ? static_cast<int>(i)
                                                                                         : -1;
}

/// A number's or a vector's parts; empty for anything else.
std::vector<double> numbersOf(const Value& v) {
    if (v.kind() == Value::Kind::Int) return {static_cast<double>(v.asInt())};
    if (v.kind() == Value::Kind::Float) return {v.asFloat()};
    std::vector<double> out;
    // asVec4 serves every vector kind here; only the components that belong to the kind are read,
    // two for a Vec2 and three for a Vec3.
    for (std::size_t i = 0; i < dimension(v.kind()); ++i) out.push_back(v.asVec4()[static_cast<int>(i)]);
    return out;
}

/// Part by part within the tolerance (negative: the tolerance of `=`). A quaternion and its
/// negation are the same rotation.
bool matches(Value::Kind kind, const std::vector<double>& got, const std::vector<double>& want,
             double tolerance) {
    // want is indexed by the positions of got, so callers check that both lists have the same
    // length before coming here.
    const auto within = [&](double sign) {
        for (std::size_t i = 0; i < got.size(); ++i) {
            const double w = sign * want[i];
            // The field holds a float; its rounding must not fail a value written at the limit.
            const double slack = 1e-6 * std::max(1.0, std::abs(w));
            // With a want of 1 and a tolerance of 0.1, a stored 1.1f is really about 1.10000002
            // and misses the plain limit by a hair; the slack of 0.000001 lets it pass.
            if (tolerance < 0 ? !numbersMatch(got[i], "=", w) : std::abs(got[i] - w) > tolerance + slack)
                return false;
        }
        return true;
    };
    // The signs flip for all four parts together. A quaternion matching in some parts directly and
    // in others only when negated is a different rotation and fails both passes.
    return within(1.0) || (kind == Value::Kind::Quat && within(-1.0));
}

// A null receiver is how findField reports a class-wide field that it found without any loaded
// instance.
Value fieldValue(const FieldInfo& field, Object* receiver) {
    if (receiver) return field.get(*receiver);
    Object classWide;  // class-wide fields ignore their receiver
    return field.get(classWide);
}

/// The field's value with its vector part or list count taken.
Value partOf(Value value, const std::vector<std::string>& parts, std::string& error) {
    // Each part applies to the result of the one before. "position.x" reads the vector and then
    // its first number; a further part would fail, since a plain number has neither axes nor a
    // count. On failure the returned value is empty, so callers must test error first.
    for (const std::string& p : parts) {
        if (p == "count" && value.kind() == Value::Kind::List) {
            value = Value(static_cast<int>(value.asList().size()));
        } else if (const int axis = axisOf(p, value.kind()); axis >= 0) {
            value = Value(value.asVec4()[axis]);
        } else {
            error = "\"" + p + "\" is not a part of " + value.toString() + " (" +
                    Value::kindName(value.kind()) + ")";
            return {};
        }
    }
    return value;
}

// Writes the object before its children, two spaces per level. An inactive Panel at depth 2 with a
// disabled Button component gives "    Panel (inactive) [Button disabled]".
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

ScenarioRunner::~ScenarioRunner() {
    // The clock step hands out a pointer to this runner's own clock_, so it must be withdrawn
    // before that member goes away. A runner that never fixed the clock leaves the current one
    // alone.
    if (clockFixed_) Clock::setCurrent(nullptr);
}

void ScenarioRunner::frame() {
    // Once stopped_ is set, further calls do nothing. Steps can therefore finish their remaining
    // work without moving the game, and run reports the stop afterwards.
    if (stopped_) return;
    if (frameStep_) {
        // A frame step supplied from outside replaces the plain tick, and its false result is what
        // stops the run.
        stopped_ = !frameStep_(dt_);
    } else {
        engine_.tick(dt_);
    }
}

void ScenarioRunner::waitSeconds(double seconds) {
    // Game time, frame by frame; while the game is paused the frames count their real time instead.
    double passed = 0.0;
    // The cap keeps a wait from running forever when time advances slowly or not at all. One
    // second at a delta of 0.02 gives 50 * 4 + 10, about 210 frames; the floor of 0.0001 keeps a
    // zero delta from dividing by zero. Reaching the cap ends the wait without an error.
    const double cap = seconds / std::max(dt_, 1e-4f) * 4.0 + 10.0;
    // The small 0.000001 margin absorbs rounding in the sum, so fifty frames of 0.02 count as a
    // full second and no extra frame runs. A wait of zero runs no frame at all.
    for (int n = 0; passed + 1e-6 < seconds && n < cap && !stopped_; ++n) {
        frame();
        const double d = engine_.time().deltaTime();
        passed += d > 0.0 ? d : engine_.time().unscaledDeltaTime();
    }
}

// A component target stands for the object it sits on. The static cast holds because resolveTarget
// returns nothing but game objects and components; a new kind of target there would break it.
GameObject* ScenarioRunner::resolveObject(const std::string& target, std::string& error) const {
    Object* o = resolveTarget(target, error);
    if (!o) return nullptr;
    if (auto* go = dynamic_cast<GameObject*>(o)) return go;
    return &static_cast<Component*>(o)->gameObject();
}

// Three forms, tried in this order: "@Type" for a component, anything with a slash for a path, and
// otherwise a plain name. On a null result, error says why.
Object* ScenarioRunner::resolveTarget(const std::string& target, std::string& error) const {
    if (target.starts_with("@")) {
        const std::string typeName = target.substr(1);
        const TypeInfo* type = Registry::global().find(typeName);
        if (!type) {
            error = "no component type \"" + typeName + "\"";
            return nullptr;
        }
        // The first component whose type is the named one or derives from it wins, in the engine's
        // order, even if more of them are loaded. A script that needs a particular one has to name
        // its object.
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
    // A plain name must be unique. Two objects called "Button" give an error asking for a path, so
    // a step never acts on whichever one happened to come first.
    std::vector<GameObject*> all = engine_.findAllByName(target);
    if (all.size() == 1) return all[0];
    error = all.empty() ? "no object named \"" + target + "\""
                        : std::to_string(all.size()) + " objects are named \"" + target + "\"; give a path";
    return nullptr;
}

ScenarioResult ScenarioRunner::run(const ScenarioScript& script, std::ostream& out, std::ostream& err) {
    for (const ScenarioStep& step : script.steps()) {
        // An empty string means the step passed; any other text is printed beneath the step. The
        // stop is tested before the failure, so a step that fails while the run is being stopped
        // gives Stopped, not Failed.
        std::string failure = runStep(step, out);
        if (stopped_) {
            // What the step saw after the stop is not the game's doing.
            err << script.label() << ":" << step.line << ": " << step.text << "\n  the run was stopped here\n";
            return ScenarioResult::Stopped;
        }
        if (!failure.empty()) {
            // The first failure ends the script, because the later steps build on the state this
            // one should have left behind.
            err << script.label() << ":" << step.line << ": " << step.text << "\n  " << failure << "\n";
            return ScenarioResult::Failed;
        }
    }
    out << "scenario passed: " << script.label() << " (" << script.steps().size() << " steps)\n";
    return ScenarioResult::Passed;
}

// ---- the app's life cycle and its GL context ----

bool ScenarioRunner::runLifeCycleStep(const ScenarioStep& s, std::string& failure) {
    // The return value says only whether the step was handled here. Its outcome is in failure,
    // which stays empty when the step passed, so runStep returns failure as the step's result once
    // this gives true.
    const auto& a = s.args;
    if (s.verb == "app") {
        // As a phone sends them, with no frame between the two halves of a trip.
        if (a[0] == "background") {
            engine_.appEvent(AppEvent::WillEnterBackground);
            engine_.appEvent(AppEvent::DidEnterBackground);
        } else if (a[0] == "foreground") {
            engine_.appEvent(AppEvent::WillEnterForeground);
            engine_.appEvent(AppEvent::DidEnterForeground);
        } else if (a[0] == "low-memory") {
            engine_.appEvent(AppEvent::LowMemory);
        } else {
            // Any word other than the three above lands here, so an unknown one must be rejected
            // before the step runs.
            engine_.appEvent(AppEvent::Terminating);
        }
        return true;
    }
    if (s.verb == "gl") {
        failure =
            replaceContext_ ? replaceContext_() : "gl lose-context needs a window: run without --headless";
        return true;
    }
    // Only the audio and store expectations are answered here. Giving false for the rest lets
    // runStep pass them on to expect.
    if (s.verb != "expect" || a.empty()) return false;
    // Only "paused" asks for paused sound; any other word asks for running sound.
    if (a[0] == "audio") {
        AudioSystem* audio = AudioSystem::current();
        if (!audio) {
            failure = "expect audio is not available in this build (no audio system)";
        } else if (audio->device().paused() != (a[1] == "paused")) {
            failure = std::string("saw the sound ") + (audio->device().paused() ? "paused" : "running");
        }
        return true;
    }
    // Passes only when the store is open and has no changes waiting to be written. It does not
    // write anything itself, so a script has to cause the save first.
    if (a[0] == "store") {
        if (!store_.isOpen()) {
            failure = "the store is not open";
        } else if (store_.hasPendingChanges()) {
            failure = "saw changes not yet written to the store's file";
        }
        return true;
    }
    return false;
}

std::string ScenarioRunner::runStep(const ScenarioStep& s, std::ostream& out) {
    const auto& a = s.args;
    const std::string& v = s.verb;
    std::string error;
    // This goes first because "expect audio" and "expect store" share their verb with the
    // expectations at the end; expect would take either word for the object check. The code below
    // indexes its arguments directly and relies on their number having been checked already.
    if (runLifeCycleStep(s, error)) return error;
    if (v == "wait") {
        if (a[0] == "pictures") {
            // The decodes run on their own thread: wait for it, then one frame hands them over.
            if (PictureLoader* pictures = PictureLoader::current()) pictures->waitUntilDecoded();
            // The frame runs even without a loader, so the step costs one frame either way.
            frame();
            return {};
        }
        waitSeconds(std::strtod(a[0].c_str(), nullptr));
        return {};
    }
    if (v == "frames") {
        // Zero or a negative count runs nothing, and a stop ends the loop early.
        for (int i = 0, n = std::atoi(a[0].c_str()); i < n && !stopped_; ++i) frame();
        return {};
    }
    if (v == "tap" || v == "hold" || v == "release") {
        if (!ui_) return v + " is not available in this build (no user interface layer)";
        GameObject* target = resolveObject(a[0], error);
        if (!target) return error;
        error = v == "tap" ? ui_->tap(*target) : v == "hold" ? ui_->hold(*target) : ui_->release(*target);
        // Only a successful tap runs a frame. After hold or release the script decides how much
        // time passes, so a hold followed directly by a release has no frame between them.
        if (error.empty() && v == "tap") frame();
        return error;
    }
    if (v == "drag") {
        if (!ui_) return "drag is not available in this build (no user interface layer)";
        GameObject* target = resolveObject(a[0], error);
        if (!target) return error;
        // A finger slides over a few frames, not in one jump.
        constexpr int kSteps = 6;
        const glm::vec2 by(std::strtof(a[1].c_str(), nullptr), std::strtof(a[2].c_str(), nullptr));
        // The distance is shared evenly: a drag by 60 and 0 becomes six moves of 10 and 0 with a
        // frame after each. An error on the way ends the step, and the moves already made stay
        // made.
        for (int i = 0; i < kSteps; ++i) {
            if (error = ui_->drag(*target, by / static_cast<float>(kSteps)); !error.empty()) return error;
            frame();
        }
        return {};
    }
    if (v == "screenshot") {
        if (!ui_) return "screenshot is not available in this build (no renderer)";
        return ui_->screenshot(a[0]);
    }
    if (v == "key") {
        if (a[0] == "down" || a[0] == "press") input_.queueKey(a[1], true);
        if (a[0] == "up") input_.queueKey(a[1], false);
        frame();
        // The release is queued after the frame, so the key is down for one whole frame and the
        // release waits for the next. Queued before it, press and release would reach the same
        // frame.
        if (a[0] == "press") input_.queueKey(a[1], false);
        return {};
    }
    if (v == "pad") {
        // One pad of its own, apart from SDL's, whose ids are 0 and up.
        constexpr int kPad = -1;
        if (a[0] == "plug" || a[0] == "unplug") input_.queuePadConnected(kPad, a[0] == "plug");
        if (a[0] == "axis")
            input_.queuePadAxis(kPad, *Input::padAxisNamed(a[1]), std::strtof(a[2].c_str(), nullptr));
        // The button stays empty for plug, unplug and axis, which skips both button calls below.
        // The name is looked up only for the three words that carry one.
        const auto button =
            a[0] == "down" || a[0] == "up" || a[0] == "press" ? Input::padButtonNamed(a[1]) : std::nullopt;
        // Both down and press send true here; press then gets its release after the frame, in the
        // same way as a key.
        if (button) input_.queuePadButton(kPad, *button, a[0] != "up");
        frame();
        if (button && a[0] == "press") input_.queuePadButton(kPad, *button, false);
        return {};
    }
    if (v == "finger") return fingerStep(s);
    // The same sequence as "key press Escape": down, one frame, then up for the next frame.
    if (v == "back") {
        input_.queueKey("Escape", true);
        frame();
        input_.queueKey("Escape", false);
        return {};
    }
    if (v == "call") {
        Object* target = resolveTarget(a[0], error);
        if (!target) return error;
        // Everything from the third word on becomes one text argument, spaces included; with only
        // two words the operation gets an empty value. No frame runs afterwards, so effects that
        // need a tick show only after a later step.
        const Value arg = a.size() > 2 ? Value(ScenarioScript::rest(s, 2)) : Value();
        if (!engine_.callOperation(*target, a[1], arg))
            return "the operation could not run (see the error line)";
        return {};
    }
    if (v == "host") {
        // With a host layer the message goes through its channel and a frame follows. Without one
        // it is sent straight to the object, with no frame, and a failed delivery is known at
        // once.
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
    if (v == "drop") {
        // As if the file were dragged onto the window; relative paths start where the game runs.
        Gallery* gallery = engine_.service<Gallery>();
        if (!gallery) return "drop is not available in this build (no gallery)";
        const std::filesystem::path file = ScenarioScript::rest(s, 0);
        std::error_code ec;
        const std::filesystem::path absolute = std::filesystem::absolute(file, ec);
        // If the absolute path cannot be worked out, the path is queued as written.
        gallery->queuePicked(ec ? file : absolute);
        frame();
        return {};
    }
    if (v == "clock") {
        // The local clock stands at this moment until the next clock step or the script's end.
        clock_.moment = *ScenarioScript::moment(s);
        Clock::setCurrent(&clock_);
        clockFixed_ = true;
        return {};
    }
    if (v == "set-pref") {
        // The type word decides how the value is stored, and expect pref later compares by that
        // stored type. A string keeps the whole rest of the step, spaces included.
        const std::string value = ScenarioScript::rest(s, 2);
        if (a[0] == "int") store_.setInt(a[1], std::atoi(value.c_str()));
        if (a[0] == "float") store_.setFloat(a[1], std::strtof(value.c_str(), nullptr));
        if (a[0] == "string") store_.setString(a[1], value);
        return {};
    }
    if (v == "set") return setField(s);
    if (v == "dump") {
        // At once, so someone watching a long run (or a program reading it) sees it when it happens.
        out << dump(a[0]) << std::flush;
        return {};
    }
    // Every verb not handled above arrives here, so a new verb needs its own branch before this
    // line or it will be read as an expectation.
    return expect(s);
}

// ---- fingers on the screen ----

void ScenarioRunner::sendFinger(int id, glm::vec2 point, TouchPhase phase) {
    // The sink takes the place of the input queue; a touch goes to one or the other, never both.
    if (fingerSink_) {
        fingerSink_(id, point, phase);
        return;
    }
    input_.queueTouch(id, point, phase);
}

std::string ScenarioRunner::fingerStep(const ScenarioStep& s) {
    const auto& a = s.args;
    const int id = std::atoi(a[1].c_str());
    // An id is in fingers_ exactly while that finger is down, and its entry is the last point
    // sent. The two checks below keep this true: down needs an absent id, and up or a move needs a
    // present one.
    const auto held = fingers_.find(id);
    if (a[0] == "down" && held != fingers_.end())
        return "finger " + a[1] + " is already down (lift it first)";
    if (a[0] != "down" && held == fingers_.end()) return "finger " + a[1] + " is not down (put it down first)";
    if (a[0] == "up") {
        // It lifts where it last touched, as a real finger does.
        sendFinger(id, held->second, TouchPhase::Ended);
        // The entry is erased only after the touch has been sent, because held->second supplies
        // the point.
        fingers_.erase(held);
        frame();
        return {};
    }
    glm::vec2 point(0.0f);
    // Three arguments name a target, as in "down 0 Panel", and four give pixels, as in "down 0 100
    // 200". Every failure in either form returns before a touch is sent, so fingers_ still matches
    // what the game has seen.
    if (a.size() == 3) {
        if (!ui_) return "a finger on a target needs the user interface layer";
        std::string error;
        GameObject* target = resolveObject(a[2], error);
        if (!target) return error;
        if (error = ui_->pointOn(*target, point); !error.empty()) return error;
    } else {
        point = glm::vec2(std::strtof(a[2].c_str(), nullptr), std::strtof(a[3].c_str(), nullptr));
        const glm::vec2 screen(static_cast<float>(engine_.screen().width()),
                               static_cast<float>(engine_.screen().height()));
        // Zero is on the screen and the full width or height is not: at 1920 pixels wide, 1919.5
        // passes and 1920 fails.
        if (point.x < 0.0f || point.y < 0.0f || point.x >= screen.x || point.y >= screen.y) {
            std::ostringstream why;
            why << "(" << point.x << ", " << point.y << ") is off the screen of " << screen.x << " x "
                << screen.y << " pixels";
            return why.str();
        }
    }
    sendFinger(id, point, a[0] == "down" ? TouchPhase::Began : TouchPhase::Moved);
    // Adds the finger on down and overwrites its point on a move, so a later lift happens at the
    // latest place.
    fingers_[id] = point;
    frame();
    return {};
}

std::string ScenarioRunner::expect(const ScenarioStep& s) {
    const std::string& what = s.args[0];
    std::string error;
    if (what == "pref") return expectPref(s);
    if (what == "field") return expectField(s);
    if (what == "text") return expectText(s);
    if (what == "host-call") return expectHostCall(s);
    if (what == "mouse-actions") {
        const long seen = input_.mouseActions();
        // The count must match exactly; more actions than expected fail as surely as fewer.
        return seen == std::atol(s.args[1].c_str()) ? "" : "saw " + std::to_string(seen);
    }
    if (what == "reachable") {
        if (!ui_) return "expect reachable is not available in this build (no user interface layer)";
        GameObject* root = resolveObject(s.args[1], error);
        if (!root) return error;
        return ui_->reachable(*root);
    }
    if (what == "scene") {
        const std::string& seen = engine_.scenes().activeSceneName();
        return seen == s.args[1] ? "" : "saw scene \"" + seen + "\"";
    }
    // active: the object's own switch, which is what showing and hiding a panel sets; whether
    // it is visible through its parents is the field activeInHierarchy.
    GameObject* o = resolveObject(s.args[1], error);
    if (!o) return error;
    // Any word other than "true" asks for an inactive object.
    const bool want = s.args[2] == "true";
    if (o->activeSelf() == want) return {};
    return std::string("saw ") + (o->activeSelf() ? "active" : "inactive");
}

std::string ScenarioRunner::expectPref(const ScenarioStep& s) {
    const std::string& key = s.args[1];
    const std::string want = ScenarioScript::rest(s, 2);
    const std::optional<PrefValue> seen = store_.get(key);
    // The word "missing" is tested before the stored type, so it always asks for an absent key,
    // even when the key holds a string with that very text.
    if (want == "missing") return seen ? "saw " + prefText(*seen) : "";
    if (!seen) return "saw the key missing";
    if (auto* i = std::get_if<std::int32_t>(&*seen)) {
        auto n = number(want);
        if (!n) return "the key holds an integer; \"" + want + "\" is not a number";
        // Integers compare without tolerance, as doubles, which hold every 32-bit integer exactly.
        // "5.0" therefore matches a stored 5, and "5.00001" does not.
        return static_cast<double>(*i) == *n ? "" : "saw " + prefText(*seen);
    }
    if (auto* f = std::get_if<float>(&*seen)) {
        auto n = number(want);
        if (!n) return "the key holds a number; \"" + want + "\" is not a number";
        return numbersMatch(*f, "=", *n) ? "" : "saw " + prefText(*seen);
    }
    return std::get<std::string>(*seen) == want ? "" : "saw " + prefText(*seen);
}

std::string ScenarioRunner::findField(const std::string& target, const std::string& name,
                                      FieldPath& out) const {
    const std::vector<std::string> parts = split(name, '.');
    // The final dot needs its own test because split drops an empty last piece; without it
    // "position." would pass as "position".
    if (parts.empty() || name.ends_with('.') || std::find(parts.begin(), parts.end(), "") != parts.end())
        return "\"" + name + "\" is not a field name";
    std::string error;
    Object* o = resolveTarget(target, error);
    if (!o) {
        // A class-wide field needs no instance: a ride can check a flag the menu reads.
        if (const TypeInfo* type =
                target.starts_with("@") ? Registry::global().find(target.substr(1)) : nullptr) {
            // Tried only for "@Type" targets that have no loaded instance. If the first part is
            // not a class-wide field, the error from resolveTarget stands, since an ordinary field
            // does need an instance.
            if (const FieldInfo* f = type->field(parts[0]); f && f->isStatic) {
                out = {nullptr, f, {parts.begin() + 1, parts.end()}};
                return {};
            }
        }
        return error;
    }
    return findFieldOn(*o, target, parts, 0, out);
}

// Turns the parts from index from onward into a receiver, a field and the leftover parts. For
// "gameObject.position.y" on a component, the receiver is its object, the field is position and y
// is left for partOf or setField.
std::string ScenarioRunner::findFieldOn(Object& target, const std::string& where,
                                        const std::vector<std::string>& parts, std::size_t from,
                                        FieldPath& out) const {
    const Registry& reg = Registry::global();
    const auto tail = [&](std::size_t next) {
        return std::vector<std::string>(parts.begin() + static_cast<std::ptrdiff_t>(next), parts.end());
    };
    // This also guards the index: below, a leading gameObject is stepped over without a further
    // check that another part follows.
    if (parts[from] == "gameObject" && from + 1 == parts.size())
        return "gameObject needs a field after it, like gameObject.position";
    if (auto* c = dynamic_cast<Component*>(&target)) {
        // The call goes from a component to its object, and the object branch below makes no
        // further call, so the recursion is one level deep.
        if (parts[from] == "gameObject") return findFieldOn(c->gameObject(), where, parts, from + 1, out);
        const FieldInfo* f = c->type() ? c->type()->field(parts[from]) : nullptr;
        if (!f) return "no field \"" + parts[from] + "\" on " + c->typeName() + " (" + where + ")";
        out = {c, f, tail(from + 1)};
        return {};
    }
    auto& go = static_cast<GameObject&>(target);
    if (parts[from] == "gameObject") ++from;
    // A type name counts only when a field follows it, as in "Button.enabled". For "position.x" no
    // type is called position, so the search moves on to plain fields.
    if (const TypeInfo* type = from + 1 < parts.size() ? reg.find(parts[from]) : nullptr) {
        for (const auto& comp : go.components()) {
            if (!comp->type() || !comp->type()->isA(*type)) continue;
            // The field is looked up on the type as named, not on the component's own type. Naming
            // a base type finds a derived component but not the fields that only the derived type
            // adds.
            const FieldInfo* f = type->field(parts[from + 1]);
            if (!f) return "no field \"" + parts[from + 1] + "\" on " + parts[from] + " (" + where + ")";
            out = {comp.get(), f, tail(from + 2)};
            return {};
        }
        return where + " has no " + parts[from];
    }
    const std::string& name = parts[from];
    const TypeInfo* objectType = reg.typeOf<GameObject>();
    Object* receiver = &go;
    const FieldInfo* f = objectType ? objectType->field(name) : nullptr;
    // The object's own field wins, then the first component that has one of that name. When two
    // components share a field name, only the "Type.field" form reaches the second one.
    for (std::size_t i = 0; !f && i < go.components().size(); ++i) {
        Component* comp = go.components()[i].get();
        if (comp->type() && (f = comp->type()->field(name))) receiver = comp;
    }
    if (!f && objectType) {
        // The names testers reach for, after the object's own and its components' fields.
        const std::string_view alias = name == "active"          ? "activeSelf"
                                       : name == "rotation"      ? "eulerAngles"
                                       : name == "localRotation" ? "localEulerAngles"
                                                                 : "";
        // With no field called rotation on the object or its components, "rotation" reads
        // eulerAngles. If a component does have one, that field was already taken above.
        if (!alias.empty() && (f = objectType->field(alias))) receiver = &go;
    }
    if (!f) return "no field \"" + name + "\" on " + where + " or its components";
    out = {receiver, f, tail(from + 1)};
    return {};
}

// On failure error is filled and the returned value is empty, so callers must look at error before
// using the value.
Value ScenarioRunner::parseValue(const std::string& text, Value::Kind kind, std::string& error) const {
    const std::string what =
        std::string("the field is ") + Value::kindName(kind) + "; \"" + text + "\" is not ";
    switch (kind) {
        case Value::Kind::Bool:
            if (text == "true" || text == "false") return Value(text == "true");
            error = what + "true or false";
            return {};
        case Value::Kind::Int: {
            char* end = nullptr;
            errno = 0;
            const long long v = std::strtoll(text.c_str(), &end, 10);
            // The wide parse lets 2147483648 be read and then refused instead of wrapping. errno
            // catches numbers too long even for that, and "12.0" fails because parsing stops at
            // the dot.
            if (!text.empty() && *end == '\0' && errno == 0 && v >= INT32_MIN && v <= INT32_MAX)
                return Value(static_cast<int>(v));
            error = what + "one";
            return {};
        }
        case Value::Kind::Float:
            if (auto n = number(text)) return Value(*n);
            error = what + "one";
            return {};
        case Value::Kind::String:
            return Value(text);
        case Value::Kind::Vec2:
        case Value::Kind::Vec3:
        case Value::Kind::Vec4:
        case Value::Kind::Quat: {
            const auto n = ScenarioScript::numbers(text);
            const std::size_t size = dimension(kind);
            // A rotation takes Euler degrees as well as a quaternion; the field's codec tells them apart.
            if (n && (n->size() == size || (kind == Value::Kind::Quat && n->size() == 3))) {
                std::vector<Value> list;
                for (double d : *n) list.emplace_back(d);
                return Value(std::move(list));
            }
            error =
                what + (kind == Value::Kind::Vec2   ? "[x, y]"
                        : kind == Value::Kind::Vec3 ? "[x, y, z]"
                        : kind == Value::Kind::Vec4 ? "[x, y, z, w]"
                                                    : "Euler degrees [x, y, z] or a quaternion [x, y, z, w]");
            return {};
        }
        case Value::Kind::Object: {
            // "none" always means a null reference, so an object with that plain name can only be
            // given by a path.
            if (text == "none") return Value::object(nullptr);
            std::string why;
            if (Object* o = resolveTarget(text, why)) return Value::object(o);
            error = "the field is an object reference; " + why;
            return {};
        }
        default:
            error = std::string("the field is ") + Value::kindName(kind) + ", which scenarios cannot write";
            return {};
    }
}

std::string ScenarioRunner::expectField(const ScenarioStep& s) {
    FieldPath path;
    if (std::string e = findField(s.args[1], s.args[2], path); !e.empty()) return e;
    std::string error;
    const Value value = partOf(fieldValue(*path.field, path.receiver), path.parts, error);
    if (!error.empty()) return error;
    const std::string& op = s.args[3];
    const std::string want = ScenarioScript::rest(s, 4);
    const std::string seen = "saw " + value.toString();
    // Empty for kinds that are not numeric, which is what the ~ branch tests. The Int and Float
    // case below can read got[0] without a check because those kinds always give one number.
    const std::vector<double> got = numbersOf(value);

    if (op == "~") {
        const std::optional<ScenarioApproximate> near = ScenarioScript::approximate(s, error);
        if (!near) return error;
        if (got.empty())
            return std::string("~ compares numbers and vectors; the field is ") +
                   Value::kindName(value.kind());
        // The lengths must agree before matches runs, since it reads one wanted number for each
        // number seen.
        if (got.size() != near->value.size())
            return std::string("the field is ") + Value::kindName(value.kind()) + "; compare with " +
                   std::to_string(got.size()) + " number(s)";
        if (matches(value.kind(), got, near->value, near->tolerance)) return {};
        std::ostringstream text;
        text << seen << ", not within " << near->tolerance << " of ";
        for (std::size_t i = 0; i < near->value.size(); ++i)
            text << (i ? ", " : near->value.size() > 1 ? "[" : "") << near->value[i];
        text << (near->value.size() > 1 ? "]" : "");
        return text.str();
    }
    switch (value.kind()) {
        case Value::Kind::Bool: {
            const Value b = parseValue(want, Value::Kind::Bool, error);
            if (!error.empty()) return error;
            if (op != "=" && op != "!=") return "a boolean compares only with = or !=";
            return ordered(value.asBool(), op, b.asBool()) ? "" : seen;
        }
        case Value::Kind::Int:
        case Value::Kind::Float: {
            const auto n = number(want);
            if (!n) return "the field is a number; \"" + want + "\" is not one";
            return numbersMatch(got[0], op, *n) ? "" : seen;
        }
        case Value::Kind::String:
            return ordered(value.asString(), op, want) ? "" : seen;
        case Value::Kind::Vec2:
        case Value::Kind::Vec3:
        case Value::Kind::Vec4:
        case Value::Kind::Quat: {
            if (op != "=" && op != "!=") return "a vector compares only with =, != or ~";
            const auto n = ScenarioScript::numbers(want);
            if (!n || n->size() != got.size())
                return std::string("the field is ") + Value::kindName(value.kind()) + "; compare with " +
                       std::to_string(got.size()) + " numbers like " + value.toString();
            // The two sides must agree: = passes when all parts match and != passes when they do
            // not. One differing part out of three is therefore enough for !=.
            return matches(value.kind(), got, *n, -1.0) == (op == "=") ? "" : seen;
        }
        default: {
            if (op != "=" && op != "!=") return "this field compares only with = or !=";
            // Other kinds, such as lists and object references, are compared by their printed
            // text, so the script must write the value just as toString does.
            return ordered(value.toString(), op, want) ? "" : seen;
        }
    }
}

std::string ScenarioRunner::setField(const ScenarioStep& s) {
    FieldPath path;
    if (std::string e = findField(s.args[0], s.args[1], path); !e.empty()) return e;
    const std::string cannot = "cannot set " + s.args[1] + " on " + s.args[0] + ": ";
    const std::string text = ScenarioScript::rest(s, 2);
    std::string error;
    Value value;
    if (path.parts.empty()) {
        value = parseValue(text, path.field->kind, error);
    } else {
        // One part of a vector: the rest of it stays as it is.
        const Value whole = fieldValue(*path.field, path.receiver);
        // Just one part may follow the field, and it must be an axis. "count" or a longer chain
        // leaves -1 and gets the message below.
        const int axis = path.parts.size() == 1 ? axisOf(path.parts[0], whole.kind()) : -1;
        if (whole.kind() == Value::Kind::Quat && axis >= 0) {
            error = "one part of a rotation cannot be set; set it whole, as Euler degrees [x, y, z]";
        } else if (axis < 0) {
            error = "only a vector's .x, .y, .z or .w can be set on its own, not a part of " +
                    whole.toString() + " (" + Value::kindName(whole.kind()) + ")";
        } else {
            const Value n = parseValue(text, Value::Kind::Float, error);
            glm::vec4 v = whole.asVec4();
            // Setting position.y to 5 on (1, 2, 3) reads the whole vector, replaces index 1 and
            // writes back (1, 5, 3). The result is cut down to the field's own kind because asVec4
            // gives four components.
            v[axis] = n.asFloat();
            value = whole.kind() == Value::Kind::Vec2   ? Value(glm::vec2(v))
                    : whole.kind() == Value::Kind::Vec3 ? Value(glm::vec3(v))
                                                        : Value(v);
        }
    }
    // Nothing is written once an error is set, so a value that failed to parse leaves the field as
    // it was. The field's own set can still refuse, and its text is reported in the same way.
    if (error.empty()) {
        if (path.receiver) {
            error = path.field->set(*path.receiver, value);
        } else {
            Object classWide;  // class-wide fields ignore their receiver
            error = path.field->set(classWide, value);
        }
    }
    return error.empty() ? "" : cannot + error;
}

std::string ScenarioRunner::expectText(const ScenarioStep& s) {
    std::string error;
    GameObject* o = resolveObject(s.args[1], error);
    if (!o) return error;
    const std::string want = ScenarioScript::rest(s, 2);
    for (const auto& c : o->components()) {
        const FieldInfo* f = c->type() ? c->type()->field("text") : nullptr;
        // A field called text that is not a string is passed over. The first component with a
        // string one decides the result, even if a later component would match.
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
    // The log is copied and then emptied, whether or not the check passes. After the calls A and
    // B, expecting A succeeds and uses up both, so expecting B next sees no host calls.
    host_->clearCalls();
    std::string seen;
    for (const HostCall& c : calls) {
        // Without an argument in the step, any call of the method will do. With one, the call must
        // have arguments and their joined text must be equal.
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
        // Unlike expectHostCall, a dump leaves the log in place, so it can come before an
        // expectation without changing its result. Any word other than prefs or scene ends up
        // here.
        for (const HostCall& c : host_->calls())
            out << c.method << " " << ScenarioScript::join(c.args) << "\n";
    } else {
        out << "(no host layer in this build)\n";
    }
    return out.str();
}

}  // namespace moto
