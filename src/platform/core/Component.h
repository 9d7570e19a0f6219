// The base of every component: the enabled switch, the hooks the engine calls, and helpers.
#pragma once

#include "platform/core/AppEvent.h"
#include "platform/core/Handle.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace moto {

class Collider;
class Engine;
class GameObject;
class Time;
class Transform;
class TypeInfo;
struct Contact;

using RoutineId = std::uint64_t;

class Component : public Object {
public:
    Component() = default;
    ~Component() override;

    GameObject& gameObject() const { return *gameObject_; }
    Transform& transform() const;
    Engine& engine() const;
    const Time& time() const;

    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    /// Enabled and on an object that is active in the scene.
    bool isActiveAndEnabled() const;

    /// The registered type, or null for a type that was never registered.
    const TypeInfo* type() const { return type_; }
    std::string typeName() const;

    // Hooks, all optional; the engine calls them in the frame order written in docs/.
    /// Once, the first time the object is active in the scene.
    virtual void onCreated() {}
    virtual void onEnabled() {}
    virtual void onDisabled() {}
    /// Once, before the first frame step.
    virtual void onStarted() {}
    /// The default hooks do nothing and note so: the engine then stops calling them, which matters
    /// with thousands of scene components that never step.
    virtual void onFrameStep() { noFrameStep_ = true; }
    virtual void onPhysicsStep() { noPhysicsStep_ = true; }
    virtual void onTriggerEnter(Collider& /*other*/) {}
    virtual void onTriggerExit(Collider& /*other*/) {}
    virtual void onContactEnter(const Contact& /*contact*/) {}
    virtual void onIKPass(int /*layer*/) {}
    /// The app's life cycle (background, foreground, low memory, terminating), for active
    /// components before the engine's modules, so what they write reaches the store's flush.
    virtual void onAppEvent(AppEvent /*event*/) {}
    /// Only for components whose created hook ran.
    virtual void onDestroyed() {}

    /// Runs the routine at once up to its first wait. A named routine can be stopped by name.
    RoutineId startRoutine(Routine routine);
    RoutineId startRoutine(std::string_view name, Routine routine);
    void stopRoutine(std::string_view name);
    void stopRoutine(RoutineId id);
    void stopAllRoutines();

    /// Runs the named registered operation of this component after `delay` game seconds; with a
    /// delay of 0 it runs after the current operation has returned, later in the same frame.
    void invoke(std::string_view operation, float delay);
    void invokeRepeating(std::string_view operation, float delay, float period);
    void cancelInvoke(std::string_view operation);
    void cancelInvoke();
    bool isInvoking(std::string_view operation) const;

private:
    friend class Engine;
    friend class GameObject;
    friend std::unique_ptr<Component> createComponent(std::string_view typeName);

    GameObject* gameObject_ = nullptr;
    const TypeInfo* type_ = nullptr;
    bool enabled_ = true;
    bool created_ = false;
    bool started_ = false;
    bool enabledDelivered_ = false;  // onEnabled ran and onDisabled has not
    bool destroying_ = false;
    bool noFrameStep_ = false;    // its type keeps the default frame step
    bool noPhysicsStep_ = false;  // its type keeps the default physics step
};

}  // namespace moto
