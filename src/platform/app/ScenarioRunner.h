// Runs a scenario script against the engine the way a tester would, and checks what it sees.
#pragma once

#include "platform/app/ScenarioScript.h"
#include "platform/core/Value.h"
#include "platform/input/Input.h"

#include <glm/glm.hpp>

#include <functional>
#include <iosfwd>
#include <map>
#include <string>
#include <vector>

namespace moto {

class Engine;
struct FieldInfo;
class GameObject;
class Object;
class PreferenceStore;

/// The user interface layer's part in scenarios; builds without it leave it unset.
class ScenarioUi {
public:
    virtual ~ScenarioUi() = default;
    /// Each returns an error text, empty on success.
    virtual std::string tap(GameObject& target) = 0;
    virtual std::string hold(GameObject& target) = 0;
    virtual std::string release(GameObject& target) = 0;
    /// Slides the held pointer by `by` screen pixels.
    virtual std::string drag(GameObject& target, glm::vec2 by) = 0;
    virtual std::string screenshot(const std::string& file) = 0;
    /// Where a finger pressing `target` would touch it (its centre), or why it could not (hidden,
    /// off the screen, covered, not interactable).
    virtual std::string pointOn(GameObject& target, glm::vec2& point) = 0;
    /// Every control shown under `root` (itself included) that a player could not press: off the
    /// screen, outside its list's window or covered, one line each; empty when all can be.
    virtual std::string reachable(GameObject& root) = 0;
};

/// One call the game made to the Android host.
struct HostCall {
    std::string method;
    std::vector<std::string> args;
};

/// The host layer's part in scenarios: the calls made since the last look.
class ScenarioHost {
public:
    virtual ~ScenarioHost() = default;
    virtual std::vector<HostCall> calls() const = 0;
    virtual void clearCalls() = 0;
    /// A message as the host sends it: queued, delivered at the start of the next frame.
    virtual void sendToGame(const std::string& object, const std::string& operation,
                            const std::string& text) = 0;
};

/// Stopped: the run was ended from outside (a signal, the window closed) before the script was.
enum class ScenarioResult { Passed = 0, Failed = 1, Stopped = 3 };

class ScenarioRunner {
public:
    ScenarioRunner(Engine& engine, Input& input, PreferenceStore& store, float frameDelta);
    /// Gives the local clock back to the system if a `clock` step fixed it.
    ~ScenarioRunner();
    ScenarioRunner(const ScenarioRunner&) = delete;
    ScenarioRunner& operator=(const ScenarioRunner&) = delete;

    void setUi(ScenarioUi* ui) { ui_ = ui; }
    void setHost(ScenarioHost* host) { host_ = host; }
    /// Runs one frame; the application installs its own loop step (window events, drawing). A step
    /// that returns false ends the run there: no further frames or steps.
    void setFrameStep(std::function<bool(float)> step) { frameStep_ = std::move(step); }
    /// What `gl lose-context` does: deletes the GL context and makes a new one; an error text, empty
    /// on success. Unset headless, where there is no context.
    void setContextReplacer(std::function<std::string()> replace) { replaceContext_ = std::move(replace); }
    /// Where `finger` steps send their events; without one they go to Input. A window sends them
    /// through its own event queue, as the screen's touches come.
    void setFingerSink(std::function<void(int, glm::vec2, TouchPhase)> sink) {
        fingerSink_ = std::move(sink);
    }

    /// Runs every step; stops at the first failed one and prints the line and what was seen.
    ScenarioResult run(const ScenarioScript& script, std::ostream& out, std::ostream& err);

    /// A scenario target: a path from a root, a name that exactly one object has, or @Type.
    Object* resolveTarget(const std::string& target, std::string& error) const;

private:
    /// A registered field reached by name from a target, and the vector part or list count after it.
    struct FieldPath {
        Object* receiver = nullptr;  ///< null for a class-wide field of a type with no instance loaded
        const FieldInfo* field = nullptr;
        std::vector<std::string> parts;
    };

    std::string runStep(const ScenarioStep& step, std::ostream& out);
    /// "finger down|move|up": one finger's event, as the screen reports it, then a frame.
    std::string fingerStep(const ScenarioStep& step);
    void sendFinger(int id, glm::vec2 point, TouchPhase phase);
    std::string expect(const ScenarioStep& step);
    std::string expectField(const ScenarioStep& step);
    std::string setField(const ScenarioStep& step);
    /// Each returns an error text, empty when the field was found.
    std::string findField(const std::string& target, const std::string& name, FieldPath& out) const;
    std::string findFieldOn(Object& target, const std::string& where, const std::vector<std::string>& parts,
                            std::size_t from, FieldPath& out) const;
    /// A scenario's text as a value of the field's kind: numbers, true/false, text, vectors,
    /// rotations (Euler degrees or a quaternion), object targets or none.
    Value parseValue(const std::string& text, Value::Kind kind, std::string& error) const;
    std::string expectPref(const ScenarioStep& step);
    std::string expectText(const ScenarioStep& step);
    std::string expectHostCall(const ScenarioStep& step);
    /// `app`, `gl`, `expect audio` and `expect store`; false for any other step.
    bool runLifeCycleStep(const ScenarioStep& step, std::string& failure);
    GameObject* resolveObject(const std::string& target, std::string& error) const;
    void frame();
    void waitSeconds(double seconds);
    std::string dump(const std::string& what) const;

    Engine& engine_;
    Input& input_;
    PreferenceStore& store_;
    float dt_;
    ScenarioUi* ui_ = nullptr;
    ScenarioHost* host_ = nullptr;
    std::function<bool(float)> frameStep_;
    std::function<std::string()> replaceContext_;
    std::function<void(int, glm::vec2, TouchPhase)> fingerSink_;
    bool stopped_ = false;
    /// The script's fingers on the screen now, by id, where each last touched.
    std::map<int, glm::vec2> fingers_;

    // The local clock as the script's `clock` steps set it.
    class FixedClock final : public Clock {
    public:
        LocalDateTime moment;
        LocalDateTime now() const override { return moment; }
    };
    FixedClock clock_;
    bool clockFixed_ = false;
};

}  // namespace moto
