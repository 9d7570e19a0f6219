// The engine: scene objects, the frame order, clocks, routines, scenes, look-ups and messages.
#pragma once

#include "platform/assets/AssetFiles.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Handle.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Scheduler.h"
#include "platform/core/Screen.h"
#include "platform/core/Time.h"
#include "platform/core/Value.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace moto {

class EngineModule;

class Engine {
public:
    /// One engine at a time; it becomes current() until it is destroyed.
    /// Assets from a folder (empty: names relative to the working folder).
    explicit Engine(std::filesystem::path assetsDir = {});
    /// Assets from a folder or an archive; null reads as an empty folder name.
    explicit Engine(std::shared_ptr<const AssetFiles> assets);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& current();
    static Engine* currentOrNull();

    Time& time() { return time_; }
    const Time& time() const { return time_; }
    Scheduler& scheduler() { return scheduler_; }
    SceneManager& scenes() { return scenes_; }
    Screen& screen() { return screen_; }
    const Screen& screen() const { return screen_; }
    /// Every asset file of the game is read through this.
    const AssetFiles& assets() const { return *assets_; }
    const std::shared_ptr<const AssetFiles>& sharedAssets() const { return assets_; }

    // ---- objects ----
    /// A new, active object in the active scene (or under `parent`); its components' hooks run
    /// as they are added.
    GameObject& createObject(std::string name, GameObject* parent = nullptr);
    /// An object outside the scene, with no hooks run, until scene loading commits it.
    GameObject& makeObject(std::string name, bool staged);
    /// Deferred to the end of the frame, or to the first frame end after `delay` game seconds.
    void destroy(GameObject& object, float delay = 0.0f);
    void destroy(Component& component, float delay = 0.0f);
    /// Keeps the object's root across scene loads.
    void keepAcrossLoads(GameObject& object);
    /// Copies a template (resources/<path>.json); null and a log line when it cannot be built.
    GameObject* instantiate(std::string_view templatePath, GameObject* parent = nullptr);
    /// Copies an object with its children and component fields; references into the copied tree
    /// point into the copy.
    GameObject* instantiate(const GameObject& original, GameObject* parent = nullptr);

    // ---- look-ups (in creation order, which is file order for scene objects) ----
    template <class T>
    T* findObjectOfType(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> findObjectsOfType(bool includeInactive = false) const;
    /// The first of type T that `accept` takes; for a search every frame, which must not allocate.
    template <class T, class Accept>
    T* firstObjectOfType(Accept accept, bool includeInactive = false) const;
    /// An active object by name, or by path of names from a root ("Canvas/Panel").
    GameObject* find(std::string_view nameOrPath) const;
    /// By path from a root, inactive objects included.
    GameObject* findByPath(std::string_view path) const;
    /// Every object with that name, inactive ones included.
    std::vector<GameObject*> findAllByName(std::string_view name) const;
    std::vector<GameObject*> findWithTag(std::string_view tag) const;
    std::vector<GameObject*> roots() const;
    std::vector<Component*> components() const;

    // ---- operations and messages by name ----
    /// Runs the named operation of the object's first component that has it (or of the object
    /// itself, e.g. SetActive). An unknown name or a wrong argument is an error line.
    bool callOperation(Object& target, std::string_view operation, const Value& arg = {});
    /// Finds the object by name and runs the named one-text-argument operation on it.
    bool sendMessage(std::string_view objectName, std::string_view operation, const std::string& text);
    /// Queues work from any thread for the start of the next frame, on the main thread.
    void post(std::function<void()> work);

    // ---- frame ----
    void addModule(EngineModule& module);
    void removeModule(EngineModule& module);
    /// Runs one frame with a real delta of `realDelta` seconds.
    void tick(float realDelta);
    /// Tells the active components, then the modules, what the operating system said about the
    /// app's life, at once (not at the next frame: a phone may stop the process right after).
    void appEvent(AppEvent event);
    void requestQuit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }
    /// The game goes on after all (a random run starts it again instead of ending).
    void clearQuitRequest() { quitRequested_ = false; }

    // ---- services of platform layers, found by type ----
    template <class T>
    void setService(T* service) {
        const std::size_t slot = serviceSlot<T>();
        if (services_.size() <= slot) services_.resize(slot + 1, nullptr);
        services_[slot] = service;
    }
    template <class T>
    T* service() const {
        const std::size_t slot = serviceSlot<T>();
        return slot < services_.size() ? static_cast<T*>(services_[slot]) : nullptr;
    }

    /// Destroys every object now, running their hooks; the engine is going away.
    void shutdown();
    /// During shutdown: the destroyed hooks see the program end, not a scene being left.
    bool shuttingDown() const { return shuttingDown_; }

private:
    friend class GameObject;
    friend class Component;
    friend class SceneManager;
    friend class SceneBuilder;

    struct PendingDestroy {
        Handle<Object> target;
        double due;
    };

    /// Each service type's place in services_, given on its first use.
    template <class T>
    static std::size_t serviceSlot() {
        static const std::size_t slot = nextServiceSlot();
        return slot;
    }
    static std::size_t nextServiceSlot();

    void commitStaged(const std::vector<GameObject*>& roots, int sceneId);
    void discardStaged(const std::vector<GameObject*>& roots);
    void setSceneOfTree(GameObject& root, int sceneId);
    void propagateActive(GameObject& object, bool parentActive, bool runHooks);
    void activateComponent(Component& c);
    void deactivateComponent(Component& c);
    void componentAdded(Component& c);
    void componentEnabledChanged(Component& c, bool enabled);
    void destroyNow(GameObject& object);
    void destroyTrees(const std::vector<GameObject*>& tree);
    void destroyComponentNow(Component& c);
    void runPendingDestroys();
    void unloadSceneObjects();
    void markSceneLoaded();
    void notifySceneUnloading();
    Value coerceArgument(const Value& arg, Value::Kind want, std::string& error) const;
    void runStarts();
    bool shouldStep(const Component& c) const;
    void rebuildSteppers();
    void physicsSteps();
    void frameSteps();
    void drainPosted();

    std::shared_ptr<const AssetFiles> assets_;
    Time time_;
    Scheduler scheduler_;
    SceneManager scenes_;
    Screen screen_;
    std::vector<std::unique_ptr<GameObject>> objects_;  // live and staged, creation order
    std::vector<Component*> components_;                // creation order
    // The components whose types step, in creation order: a scene holds thousands that never do.
    // Handles, so one destroyed by another's step mid-loop reads as none.
    std::vector<Handle<Component>> frameSteppers_;
    std::vector<Handle<Component>> physicsSteppers_;
    bool steppersStale_ = true;
    std::vector<Component*> pendingStart_;
    // Bumped whenever a component may have become able to start (created, enabled, its object
    // activated): while it stays as it was at the last runStarts, the waiting ones still cannot.
    std::uint64_t startChances_ = 1;
    std::uint64_t startChancesTried_ = 0;
    std::vector<Component*> startRound_;  // runStarts' buffers, kept for their room
    std::vector<Component*> startWaiting_;
    std::vector<PendingDestroy> pendingDestroy_;
    std::vector<EngineModule*> modules_;
    // By each service type's slot: components ask for services many times a frame, and an index
    // costs less than hashing the type's name.
    std::vector<void*> services_;
    std::mutex postedMutex_;
    std::vector<std::function<void()>> posted_;
    bool quitRequested_ = false;
    bool shuttingDown_ = false;
};

template <class T>
T* Engine::findObjectOfType(bool includeInactive) const {
    for (Component* c : components_) {
        if (c->destroying_ || c->gameObject_->staged_) continue;
        if (!includeInactive && !c->gameObject_->activeInHierarchy()) continue;
        if (auto* t = dynamic_cast<T*>(c)) return t;
    }
    return nullptr;
}

template <class T, class Accept>
T* Engine::firstObjectOfType(Accept accept, bool includeInactive) const {
    for (Component* c : components_) {
        if (c->destroying_ || c->gameObject_->staged_) continue;
        if (!includeInactive && !c->gameObject_->activeInHierarchy()) continue;
        if (auto* t = dynamic_cast<T*>(c); t && accept(*t)) return t;
    }
    return nullptr;
}

template <class T>
std::vector<T*> Engine::findObjectsOfType(bool includeInactive) const {
    std::vector<T*> out;
    for (Component* c : components_) {
        if (c->destroying_ || c->gameObject_->staged_) continue;
        if (!includeInactive && !c->gameObject_->activeInHierarchy()) continue;
        if (auto* t = dynamic_cast<T*>(c)) out.push_back(t);
    }
    return out;
}

}  // namespace moto
