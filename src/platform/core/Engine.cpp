// The frame order, object lifecycles, look-ups and operations by name.
#include "platform/core/Engine.h"

#include "platform/assets/FolderAssetFiles.h"
#include "platform/core/EngineModule.h"
#include "platform/core/HookGuard.h"
#include "platform/core/Log.h"
#include "platform/core/Registry.h"
#include "platform/core/SceneBuilder.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <unordered_map>
#include <unordered_set>

namespace moto {
namespace {

// Owns the game objects and drives them: it creates, copies, activates, steps and destroys them,
// finds them by name and calls their operations by name. objects_ owns the objects and they own
// their components, while components_ and pendingStart_ hold raw pointers that must be purged
// before an owner is freed. Copies and templates are built staged, out of sight and without hooks,
// then commitStaged brings them to life. tick runs one frame in a fixed order; a plain destroy
// only marks and queues, and runPendingDestroys frees near the frame's end. The pointer below is
// the engine that Engine::current returns.
Engine* currentEngine = nullptr;

// Depth first, a parent always before its children: A with children B and C, and D under B, gives
// A, B, D, C. commitStaged and destroyTrees rely on that order.
void collectTree(GameObject& root, std::vector<GameObject*>& out) {
    out.push_back(&root);
    for (GameObject* child : root.children()) collectTree(*child, out);
}

}  // namespace

Engine::Engine(std::filesystem::path assetsDir)
    : Engine(std::make_shared<const FolderAssetFiles>(std::move(assetsDir))) {}

// A null source is replaced by a folder source with an empty path, so assets_ is never null.
Engine::Engine(std::shared_ptr<const AssetFiles> assets)
    : assets_(assets ? std::move(assets) : std::make_shared<const FolderAssetFiles>(std::filesystem::path())),
      scheduler_(time_),
      scenes_(*this) {
    if (currentEngine) {
        Log::error("a second engine was created while one exists; the new one becomes current");
    }
    currentEngine = this;
}

Engine::~Engine() {
    // Runs while this engine is still the current one, so destroyed hooks can still call
    // Engine::current().
    shutdown();
    // With engines A and then B, B is current; destroying A must leave B in place, so only the
    // current engine clears the pointer.
    if (currentEngine == this) currentEngine = nullptr;
}

Engine& Engine::current() {
    if (!currentEngine) {
        Log::error("no engine is running");
        std::abort();
    }
    return *currentEngine;
}

Engine* Engine::currentOrNull() {
    return currentEngine;
}

// ---- objects ----

GameObject& Engine::makeObject(std::string name, bool staged) {
    // Each object has its own allocation, so references to it stay valid when the vector grows.
    objects_.push_back(std::make_unique<GameObject>(*this, std::move(name)));
    GameObject& o = *objects_.back();
    // While this is set, propagateActive keeps the object inactive and the look-ups pass over it.
    o.staged_ = staged;
    o.sceneId_ = scenes_.activeSceneId();
    return o;
}

GameObject& Engine::createObject(std::string name, GameObject* parent) {
    GameObject& o = makeObject(std::move(name), false);
    if (parent) {
        o.setParent(parent, false);
    } else {
        // A root has no parent to ask, so the parent counts as active and the object's own switch
        // decides.
        propagateActive(o, true, true);
    }
    return o;
}

void Engine::setSceneOfTree(GameObject& root, int sceneId) {
    std::vector<GameObject*> tree;
    collectTree(root, tree);
    for (GameObject* o : tree) o->sceneId_ = sceneId;
}

void Engine::keepAcrossLoads(GameObject& object) {
    // Scene id 0 marks what unloadSceneObjects leaves alone. The whole tree is marked from its
    // root, because unloading looks only at the root's id and then takes everything under it.
    setSceneOfTree(object.root(), 0);
}

// Turns staged trees into live ones. Flags, scene ids and activity are settled for the whole batch
// before any hook runs, so a created hook can already look up every other object in it.
void Engine::commitStaged(const std::vector<GameObject*>& roots, int sceneId) {
    std::vector<GameObject*> tree;
    for (GameObject* r : roots) collectTree(*r, tree);
    for (GameObject* o : tree) {
        o->staged_ = false;
        o->sceneId_ = sceneId;
    }
    // Works in one pass because parents come first in the tree: each object reads a parent value
    // that is already final. A root placed under a live parent reads that parent's state.
    for (GameObject* o : tree) {
        const GameObject* p = o->parent_;
        o->activeInHierarchy_ = o->activeSelf_ && (!p || p->activeInHierarchy_);
    }
    // Created hooks of the whole batch first, in file order, then the enabled hooks.
    std::vector<Handle<Component>> batch;
    // Handles, not pointers, because a hook may destroy components that are still waiting in the
    // batch.
    for (GameObject* o : tree) {
        for (auto& c : o->components_) batch.emplace_back(c.get());
    }
    for (auto& h : batch) {
        Component* c = h.get();
        // Checked again for each component, since an earlier hook may have created, destroyed or
        // deactivated it meanwhile.
        if (!c || c->created_ || c->destroying_ || !c->gameObject_->activeInHierarchy_) continue;
        // Set before the hook runs, so that an activation from inside the hook cannot run it a
        // second time.
        c->created_ = true;
        pendingStart_.push_back(c);
        ++startChances_;
        runGuarded(*c, "created hook", [c] { c->onCreated(); });
    }
    for (auto& h : batch) {
        Component* c = h.get();
        // A component skipped above, because its object was inactive, is still not created and
        // gets no enabled hook either; propagateActive brings it to life later.
        if (!c || !c->created_ || c->destroying_ || !c->gameObject_->activeInHierarchy_) continue;
        if (c->enabled_ && !c->enabledDelivered_) {
            c->enabledDelivered_ = true;
            runGuarded(*c, "enabled hook", [c] { c->onEnabled(); });
        }
    }
}

// Frees staged trees without running any hook. Only for roots that were never committed: live
// components would miss their disabled and destroyed hooks.
void Engine::discardStaged(const std::vector<GameObject*>& roots) {
    std::vector<GameObject*> tree;
    for (GameObject* r : roots) {
        // The parent may live on, so it must drop its pointer to the root before the root is
        // freed.
        if (r->parent_) r->parent_->detachChild(r);
        r->parent_ = nullptr;
        collectTree(*r, tree);
    }
    std::unordered_set<const Object*> dead;
    for (GameObject* o : tree) {
        dead.insert(o);
        for (auto& c : o->components_) dead.insert(c.get());
    }
    // The raw lists are purged while the set's addresses still belong to living components;
    // erasing from objects_ comes last because it frees them.
    std::erase_if(components_, [&](Component* c) { return dead.count(c) > 0; });
    steppersStale_ = true;
    std::erase_if(pendingStart_, [&](Component* c) { return dead.count(c) > 0; });
    std::erase_if(objects_, [&](const std::unique_ptr<GameObject>& o) { return dead.count(o.get()) > 0; });
}

// Recomputes one object's activity and carries a change down the tree. The object's own components
// get their hooks before its children are visited.
void Engine::propagateActive(GameObject& object, bool parentActive, bool runHooks) {
    const bool active = parentActive && object.activeSelf_ && !object.staged_;
    // Children depend on this object only through this flag, so when it has not changed nothing
    // below needs a visit.
    if (active == object.activeInHierarchy_) return;
    object.activeInHierarchy_ = active;
    if (active) ++startChances_;
    if (runHooks) {
        std::vector<Handle<Component>> comps;
        for (auto& c : object.components_) comps.emplace_back(c.get());
        for (auto& h : comps) {
            Component* c = h.get();
            // A hook may have removed a component from this object since the handles were taken.
            if (!c || c->gameObject_ != &object) continue;
            if (active != object.activeInHierarchy_) break;  // a hook changed it again
            if (active) {
                activateComponent(*c);
            } else {
                deactivateComponent(*c);
            }
        }
    }
    // Taken after the hooks, which may have changed the children, and as handles, because the
    // children's own hooks may do so again during the walk.
    std::vector<Handle<GameObject>> children(object.children_.begin(), object.children_.end());
    for (auto& h : children) {
        if (GameObject* child = h.get(); child && child->parent_ == &object) {
            // Passes the object's present state, not the local value from above: if a hook
            // switched the object off again, the children must follow that.
            propagateActive(*child, object.activeInHierarchy_, runHooks);
        }
    }
}

// Brings a component to life on an active object. The created hook runs even when the component is
// disabled; the enabled hook waits until it is enabled.
void Engine::activateComponent(Component& c) {
    if (c.destroying_) return;
    if (!c.created_) {
        c.created_ = true;
        pendingStart_.push_back(&c);
        ++startChances_;
        runGuarded(c, "created hook", [&c] { c.onCreated(); });
    }
    // Asked after the created hook, which may itself have disabled the component or deactivated
    // its object.
    if (c.enabled_ && !c.enabledDelivered_ && c.gameObject_->activeInHierarchy_) {
        c.enabledDelivered_ = true;
        runGuarded(c, "enabled hook", [&c] { c.onEnabled(); });
    }
}

void Engine::deactivateComponent(Component& c) {
    if (c.enabledDelivered_) {
        // Cleared before the hook, so that each enabled hook is answered by one disabled hook even
        // if this method is entered again.
        c.enabledDelivered_ = false;
        runGuarded(c, "disabled hook", [&c] { c.onDisabled(); });
    }
    // A routine ends when its object leaves the active scene.
    scheduler_.stopAll(c);
}

void Engine::componentAdded(Component& c) {
    components_.push_back(&c);
    steppersStale_ = true;
    // On an inactive or staged object nothing runs now; propagateActive or commitStaged activates
    // the component later.
    if (c.gameObject_->activeInHierarchy_) activateComponent(c);
}

void Engine::componentEnabledChanged(Component& c, bool enabled) {
    // Counted even when the object is inactive. Without a new chance runStarts would return early,
    // and a component enabled after its creation would never start.
    if (enabled) ++startChances_;
    if (!c.gameObject_->activeInHierarchy_ || c.destroying_) return;
    if (enabled) {
        activateComponent(c);
    } else if (c.enabledDelivered_) {
        // Disabling a single component sends the hook but does not stop its routines here;
        // deactivateComponent does that when the whole object goes inactive.
        c.enabledDelivered_ = false;
        runGuarded(c, "disabled hook", [&c] { c.onDisabled(); });
    }
}

void Engine::destroy(GameObject& object, float delay) {
    if (object.destroying_) return;
    // A negative, zero, infinite or NaN delay counts as no delay. With time 12 and a delay of 3
    // the object is due at 15, and until then it is not marked and lives on normally.
    if (std::isfinite(delay) && delay > 0.0f) {
        pendingDestroy_.push_back({Handle<Object>(&object), time_.time() + delay});
        return;
    }
    std::vector<GameObject*> tree;
    collectTree(object, tree);
    // Marked at once, so look-ups and steps skip the whole tree from here on, although its memory
    // stays until runPendingDestroys.
    for (GameObject* o : tree) {
        o->destroying_ = true;
        for (auto& c : o->components_) c->destroying_ = true;
    }
    // Minus infinity is due at any time, so the next runPendingDestroys takes it whatever the
    // clock says.
    pendingDestroy_.push_back({Handle<Object>(&object), -std::numeric_limits<double>::infinity()});
}

void Engine::destroy(Component& component, float delay) {
    if (component.destroying_) return;
    if (std::isfinite(delay) && delay > 0.0f) {
        pendingDestroy_.push_back({Handle<Object>(&component), time_.time() + delay});
        return;
    }
    component.destroying_ = true;
    pendingDestroy_.push_back({Handle<Object>(&component), -std::numeric_limits<double>::infinity()});
}

// Runs the hooks and frees the tree before it returns, unlike destroy; pointers and references
// into the tree are invalid afterwards.
void Engine::destroyNow(GameObject& object) {
    std::vector<GameObject*> tree;
    collectTree(object, tree);
    destroyTrees(tree);
}

// Works in stages over the whole batch: mark, disable, destroyed hooks, then free. Nothing in the
// batch is freed before the last stage, so a destroyed hook can still reach its siblings and
// parent.
void Engine::destroyTrees(const std::vector<GameObject*>& tree) {
    std::vector<Handle<Component>> comps;
    for (GameObject* o : tree) {
        o->destroying_ = true;
        for (auto& c : o->components_) {
            c->destroying_ = true;
            comps.emplace_back(c.get());
        }
    }
    for (auto& h : comps) {
        if (Component* c = h.get()) {
            deactivateComponent(*c);
            scheduler_.cancelAllInvokes(*c);
        }
    }
    for (auto& h : comps) {
        Component* c = h.get();
        // A component that never became active had no created hook, so it gets no destroyed hook.
        if (c && c->created_) runGuarded(*c, "destroyed hook", [c] { c->onDestroyed(); });
    }
    std::unordered_set<const Object*> dead;
    for (GameObject* o : tree) {
        dead.insert(o);
        for (auto& c : o->components_) dead.insert(c.get());
        // Parents enter the set before their children, so an object is detached only from a parent
        // that survives. Inside the dying tree the links need no repair.
        if (o->parent_ && !dead.count(o->parent_)) o->parent_->detachChild(o);
    }
    std::erase_if(components_, [&](Component* c) { return dead.count(c) > 0; });
    steppersStale_ = true;
    std::erase_if(pendingStart_, [&](Component* c) { return dead.count(c) > 0; });
    std::erase_if(objects_, [&](const std::unique_ptr<GameObject>& o) { return dead.count(o.get()) > 0; });
}

void Engine::destroyComponentNow(Component& c) {
    c.destroying_ = true;
    deactivateComponent(c);
    scheduler_.cancelAllInvokes(c);
    if (c.created_) runGuarded(c, "destroyed hook", [&c] { c.onDestroyed(); });
    std::erase(components_, &c);
    steppersStale_ = true;
    std::erase(pendingStart_, &c);
    GameObject& o = *c.gameObject_;
    // Frees the component, so this must come last: the lines above still use c and its pointer in
    // the engine's lists.
    std::erase_if(o.components_, [&c](const std::unique_ptr<Component>& p) { return p.get() == &c; });
}

void Engine::runPendingDestroys() {
    // Destroyed hooks may destroy more; a bounded number of passes keeps a loop of them finite.
    for (int pass = 0; pass < 8 && !pendingDestroy_.empty(); ++pass) {
        const double now = time_.time();
        std::vector<PendingDestroy> due;
        std::vector<PendingDestroy> later;
        // The small tolerance absorbs rounding in the summed time: due at 15 and now at 14.9999995
        // counts as reached.
        for (auto& p : pendingDestroy_) (now + 1e-6 >= p.due ? due : later).push_back(p);
        // Replaced before any hook runs, so that requests made by hooks land in the new list and
        // are seen by the next pass. What is left after eight passes waits for the next frame.
        pendingDestroy_ = std::move(later);
        if (due.empty()) break;
        for (auto& p : due) {
            // Null when the target is already gone, for example a child queued separately and
            // freed with its parent; both casts then fail and nothing happens.
            Object* target = p.target.get();
            if (auto* o = dynamic_cast<GameObject*>(target)) {
                destroyNow(*o);
            } else if (auto* c = dynamic_cast<Component*>(target)) {
                destroyComponentNow(*c);
            }
        }
    }
}

void Engine::unloadSceneObjects() {
    std::vector<GameObject*> tree;
    for (auto& o : objects_) {
        // Looks at roots only. Staged trees are passed over, since they are still being built and
        // have not joined a scene.
        if (!o->parent_ && !o->staged_ && o->sceneId_ != 0) collectTree(*o, tree);
    }
    if (!tree.empty()) destroyTrees(tree);
}

void Engine::shutdown() {
    shuttingDown_ = true;
    std::vector<GameObject*> tree;
    for (auto& o : objects_) {
        // Unlike a scene unload, this also takes kept and staged trees, and all in one batch, so
        // every destroyed hook runs before anything is freed.
        if (!o->parent_) collectTree(*o, tree);
    }
    if (!tree.empty()) destroyTrees(tree);
    // Hooks may have queued more destroys while the trees went; their targets no longer matter.
    pendingDestroy_.clear();
    scheduler_.clear();
    shuttingDown_ = false;
}

GameObject* Engine::instantiate(std::string_view templatePath, GameObject* parent) {
    SceneBuilder builder(*this);
    std::string error;
    GameObject* root = builder.buildTemplate(std::string(templatePath), error);
    if (!root) {
        Log::error("cannot copy template '", templatePath, "': ", error);
        return nullptr;
    }
    // Attached before the commit, so that activity is worked out from the real parent and the
    // hooks already see it.
    if (parent) root->setParent(parent, false);
    // The copy takes its parent's scene id, so one placed under a kept object (id 0) survives
    // scene loads too.
    commitStaged({root}, parent ? parent->sceneId_ : scenes_.activeSceneId());
    return root;
}

// Copies a live tree in two passes: first all objects and components, recorded in a map from
// original to copy, then the field values. A field may refer to an object that comes later in the
// tree, so no value can be translated before the map is complete.
GameObject* Engine::instantiate(const GameObject& original, GameObject* parent) {
    std::unordered_map<const Object*, Object*> map;
    std::vector<std::pair<Component*, Component*>> pairs;
    std::function<GameObject*(const GameObject&, GameObject*)> copy = [&](const GameObject& from,
                                                                          GameObject* to) {
        GameObject& o = makeObject(from.name_, true);
        o.tag_ = from.tag_;
        o.layer_ = from.layer_;
        o.activeSelf_ = from.activeSelf_;
        if (to) o.setParent(to, false);
        o.transform_.setLocalPosition(from.transform_.localPosition());
        o.transform_.setLocalRotation(from.transform_.localRotation());
        o.transform_.setLocalScale(from.transform_.localScale());
        map[&from] = &o;
        for (auto& c : from.components_) {
            // Without a registered type that can create it there is no way to make a second one;
            // the rest of the object is still copied.
            if (!c->type_ || !c->type_->create) {
                Log::warn("copy of ", from.path(), ": ", c->typeName(),
                          " is not registered and was left out");
                continue;
            }
            std::unique_ptr<Component> made = c->type_->create();
            made->type_ = c->type_;
            // Written directly, without setEnabled, and therefore left out of the field pass
            // below.
            made->enabled_ = c->enabled_;
            Component* mc = o.addComponent(std::move(made));
            map[c.get()] = mc;
            pairs.emplace_back(c.get(), mc);
        }
        for (GameObject* child : from.children_) copy(*child, &o);
        return &o;
    };
    GameObject* root = copy(original, nullptr);
    // References into the copied tree point into the copy; others stay as they are.
    std::function<Value(const Value&)> remap = [&](const Value& v) -> Value {
        if (v.kind() == Value::Kind::Object) {
            auto it = map.find(v.asObject());
            // A null reference or an object outside the copied tree is not in the map and is
            // returned unchanged.
            return it == map.end() ? v : Value::object(it->second);
        }
        // Lists are rebuilt element by element, nested ones too, so references inside them are
        // translated as well.
        if (v.kind() == Value::Kind::List) {
            std::vector<Value> list;
            for (const Value& e : v.asList()) list.push_back(remap(e));
            return Value(std::move(list));
        }
        return v;
    };
    for (auto [from, to] : pairs) {
        for (const FieldInfo* f : from->type_->allFields()) {
            // Static fields are not part of one instance, and read-only ones cannot be set.
            if (f->isStatic || f->readOnly || f->name == "enabled") continue;
            std::string err = f->set(*to, remap(f->get(*from)));
            if (!err.empty()) Log::warn("copy of ", original.path(), ": ", f->name, ": ", err);
        }
    }
    if (parent) root->setParent(parent, false);
    commitStaged({root}, parent ? parent->sceneId_ : scenes_.activeSceneId());
    return root;
}

// ---- look-ups ----

GameObject* Engine::find(std::string_view nameOrPath) const {
    // A slash makes it a path from a root; otherwise the first active object of that name, in
    // creation order, wins at any depth.
    if (nameOrPath.find('/') != std::string_view::npos) {
        GameObject* o = findByPath(nameOrPath);
        return o && o->activeInHierarchy() ? o : nullptr;
    }
    for (auto& o : objects_) {
        if (!o->staged_ && !o->destroying_ && o->activeInHierarchy_ && o->name_ == nameOrPath) return o.get();
    }
    return nullptr;
}

// Inactive objects count too. "Track/Bike/Wheel" looks for a root "Track" and asks it for
// "Bike/Wheel"; if that fails, the next root of the same name is tried. A path without a slash
// matches roots only.
GameObject* Engine::findByPath(std::string_view path) const {
    const std::size_t slash = path.find('/');
    const std::string_view first = path.substr(0, slash);
    for (auto& o : objects_) {
        if (o->parent_ || o->staged_ || o->destroying_ || o->name_ != first) continue;
        if (slash == std::string_view::npos) return o.get();
        if (GameObject* found = o->find(path.substr(slash + 1))) return found;
    }
    return nullptr;
}

// Includes inactive objects, unlike find and findWithTag.
std::vector<GameObject*> Engine::findAllByName(std::string_view name) const {
    std::vector<GameObject*> out;
    for (auto& o : objects_) {
        if (!o->staged_ && !o->destroying_ && o->name_ == name) out.push_back(o.get());
    }
    return out;
}

std::vector<GameObject*> Engine::findWithTag(std::string_view tag) const {
    std::vector<GameObject*> out;
    for (auto& o : objects_) {
        if (!o->staged_ && !o->destroying_ && o->activeInHierarchy_ && o->tag_ == tag) out.push_back(o.get());
    }
    return out;
}

std::vector<GameObject*> Engine::roots() const {
    std::vector<GameObject*> out;
    for (auto& o : objects_) {
        if (!o->parent_ && !o->staged_ && !o->destroying_) out.push_back(o.get());
    }
    return out;
}

std::vector<Component*> Engine::components() const {
    std::vector<Component*> out;
    for (Component* c : components_) {
        if (!c->destroying_ && !c->gameObject_->staged_) out.push_back(c);
    }
    return out;
}

// ---- operations and messages ----

bool Engine::callOperation(Object& target, std::string_view operation, const Value& arg) {
    Object* receiver = nullptr;
    const OperationInfo* op = nullptr;
    std::string where;
    if (auto* go = dynamic_cast<GameObject*>(&target)) {
        where = go->path();
        // The object's own operations come first; then the components are asked in their order and
        // the first that knows the name receives the call.
        if (const TypeInfo* t = Registry::global().typeOf<GameObject>()) op = t->operation(operation);
        if (op) receiver = go;
        for (std::size_t i = 0; !op && i < go->components_.size(); ++i) {
            Component* c = go->components_[i].get();
            if (c->type_ && (op = c->type_->operation(operation))) receiver = c;
        }
    } else if (auto* c = dynamic_cast<Component*>(&target)) {
        where = c->gameObject().path() + ":" + c->typeName();
        if (c->type_ && (op = c->type_->operation(operation))) receiver = c;
    }
    if (!op) {
        Log::error("no operation '", operation, "' on ", where.empty() ? "that target" : where);
        return false;
    }
    std::string error;
    // Converted before the call, so the operation only ever sees the kind of argument it declared.
    Value converted = coerceArgument(arg, op->argKind, error);
    if (!error.empty()) {
        Log::error("operation '", operation, "' on ", where, ": ", error);
        return false;
    }
    // A failing operation is logged and reported as false, so that the caller can go on.
    try {
        op->call(*receiver, converted);
    } catch (const std::exception& e) {
        Log::error("operation '", operation, "' on ", where, " failed: ", e.what());
        return false;
    }
    return true;
}

Value Engine::coerceArgument(const Value& arg, Value::Kind want, std::string& error) const {
    // An operation that takes no argument accepts any and drops it.
    if (want == Value::Kind::None || arg.kind() == want) return want == Value::Kind::None ? Value() : arg;
    if (want == Value::Kind::Float && arg.kind() == Value::Kind::Int) return Value(arg.asFloat());
    if (arg.kind() == Value::Kind::String) {
        const std::string& s = arg.asString();
        char* end = nullptr;
        switch (want) {
            case Value::Kind::Int: {
                const long v = std::strtol(s.c_str(), &end, 10);
                // Parsing must reach the end of the text: "12" passes, "12a" stops at the letter
                // and is refused. The empty text also ends at once, hence its own test.
                if (!s.empty() && *end == '\0' && v >= INT32_MIN && v <= INT32_MAX)
                    return Value(static_cast<int>(v));
                break;
            }
            case Value::Kind::Float: {
                const float v = std::strtof(s.c_str(), &end);
                // A number too large for a float, such as "1e99", parses to infinity and is
                // refused here.
                if (!s.empty() && *end == '\0' && std::isfinite(v)) return Value(v);
                break;
            }
            case Value::Kind::Bool:
                if (s == "true" || s == "1") return Value(true);
                if (s == "false" || s == "0") return Value(false);
                break;
            case Value::Kind::Object:
                // Tried as a path first, then as a name anywhere in the scene. Two objects of that
                // name are ambiguous and end in the error below.
                if (GameObject* o = findByPath(s)) return Value::object(o);
                if (auto all = findAllByName(s); all.size() == 1) return Value::object(all[0]);
                break;
            default:
                break;
        }
    }
    error = std::string("expected ") + Value::kindName(want) + ", got \"" + arg.toString() + "\"";
    return {};
}

bool Engine::sendMessage(std::string_view objectName, std::string_view operation, const std::string& text) {
    // Only an active object is found, so a message to an inactive one is refused as unknown.
    GameObject* o = find(objectName);
    if (!o) {
        Log::error("message '", operation, "' to unknown object '", objectName, "'");
        return false;
    }
    return callOperation(*o, operation, Value(text));
}

void Engine::post(std::function<void()> work) {
    // The lock lets other threads hand work over; the work itself runs in the thread that calls
    // tick.
    std::lock_guard lock(postedMutex_);
    posted_.push_back(std::move(work));
}

void Engine::drainPosted() {
    std::vector<std::function<void()>> work;
    {
        std::lock_guard lock(postedMutex_);
        // Swapped out under the lock and run without it, so work may call post itself without a
        // deadlock; what it posts waits for the next drain.
        work.swap(posted_);
    }
    for (auto& w : work) {
        try {
            w();
        } catch (const std::exception& e) {
            Log::error("posted work failed: ", e.what());
        }
    }
}

// ---- frame ----

void Engine::addModule(EngineModule& module) {
    // Not owned: a module must be removed before it is destroyed. The frame calls the modules in
    // the order they were added.
    modules_.push_back(&module);
}

void Engine::removeModule(EngineModule& module) {
    std::erase(modules_, &module);
}

void Engine::runStarts() {
    // In rounds, so components created by a started hook start in the same pass, without erasing
    // from the middle of the list one by one (a scene load starts thousands at once).
    // The three lists swap their buffers instead of making new ones: the components of hidden
    // objects wait here every frame, and a steady frame should not allocate for them.
    // Nothing became able to start since the last pass: the waiting ones wait on.
    if (startChances_ == startChancesTried_) return;
    // What this pass tries; a chance that comes up during it is tried in the next.
    const std::uint64_t chances = startChances_;
    std::vector<Component*>& waiting = startWaiting_;
    waiting.clear();
    while (!pendingStart_.empty()) {
        startRound_.swap(pendingStart_);
        pendingStart_.clear();
        for (Component* c : startRound_) {
            if (c->destroying_ || c->gameObject_->destroying_ || !c->enabled_ ||
                !c->gameObject_->activeInHierarchy_) {
                // Set aside rather than put back into pendingStart_, which would keep the loop
                // above from ever ending.
                waiting.push_back(c);
                continue;
            }
            c->started_ = true;
            runGuarded(*c, "started hook", [c] { c->onStarted(); });
        }
        startRound_.clear();
    }
    pendingStart_.swap(waiting);
    // If the count was 5 at the beginning and a hook raised it to 6, 5 is stored here, so the next
    // call does not return early.
    startChancesTried_ = chances;
}

// Gives each caller a different number, counted from 0 across the whole process and never reused;
// the atomic keeps that true between threads.
std::size_t Engine::nextServiceSlot() {
    static std::atomic<std::size_t> next{0};
    return next++;
}

bool Engine::shouldStep(const Component& c) const {
    return c.started_ && c.enabled_ && !c.destroying_ && c.gameObject_->activeInHierarchy_;
}

// Leaves out components that noted a default hook. The lists hold handles, so one destroyed before
// the next rebuild reads as null.
void Engine::rebuildSteppers() {
    steppersStale_ = false;
    frameSteppers_.clear();
    physicsSteppers_.clear();
    for (Component* c : components_) {
        if (!c->noFrameStep_) frameSteppers_.emplace_back(c);
        if (!c->noPhysicsStep_) physicsSteppers_.emplace_back(c);
    }
}

// Runs fixed steps for the scaled time that has passed. With a step of 0.02 and a frame of 0.05,
// two steps run and about 0.01 stays for the next frame.
void Engine::physicsSteps() {
    const double step = time_.fixedDeltaTime_;
    time_.physicsAccumulator_ += time_.deltaTime_;
    // One step more than the longest unscaled frame needs: a maximum of 0.5 and a step of 0.125
    // give 4 + 1 = 5.
    const int maxSteps = static_cast<int>(std::ceil(time_.maximumDeltaTime_ / step)) + 1;
    for (int n = 0; n < maxSteps && time_.physicsAccumulator_ + 1e-9 >= step; ++n) {
        time_.physicsAccumulator_ -= step;
        time_.inPhysicsStep_ = true;
        // Components added by a step run from the next one on.
        if (steppersStale_) rebuildSteppers();
        // Fixed before the loop, and the list is rebuilt only between steps, so it does not change
        // while it is being walked.
        const std::size_t count = physicsSteppers_.size();
        for (std::size_t i = 0; i < count; ++i) {
            Component* c = physicsSteppers_[i].get();
            if (!c || c->noPhysicsStep_ || !shouldStep(*c)) continue;
            runGuarded(*c, "physics step", [c] { c->onPhysicsStep(); });
            // The default step ran: this type never steps, so the list drops it.
            Component* after = physicsSteppers_[i].get();
            // The handle is read again because the hook may have destroyed its own component.
            if (after && after->noPhysicsStep_) steppersStale_ = true;
        }
        // Modules step after the components, in every fixed step, so they see what the hooks have
        // just set.
        for (EngineModule* m : modules_) m->physicsStep(*this, time_.fixedDeltaTime_);
        time_.inPhysicsStep_ = false;
    }
    // With the numbers above and a time scale of 3, a frame adds 1.5; five steps use 0.625, and
    // the remaining 0.875 is thrown away instead of piling up.
    if (time_.physicsAccumulator_ > step) time_.physicsAccumulator_ = 0.0;  // dropped after a long stall
}

void Engine::frameSteps() {
    if (steppersStale_) rebuildSteppers();
    // Components added by a frame step run from the next frame on.
    const std::size_t count = frameSteppers_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Component* c = frameSteppers_[i].get();
        if (!c || c->noFrameStep_ || !shouldStep(*c)) continue;
        runGuarded(*c, "frame step", [c] { c->onFrameStep(); });
        Component* after = frameSteppers_[i].get();
        // Only raises the flag; the list is rebuilt at the next physics or frame step, not under
        // this loop.
        if (after && after->noFrameStep_) steppersStale_ = true;
    }
}

void Engine::tick(float realDelta) {
    // 1. Platform events and messages from outside.
    drainPosted();
    for (EngineModule* m : modules_) m->frameBegin(*this);

    // 2. Time.
    if (!std::isfinite(realDelta) || realDelta < 0.0f) realDelta = 0.0f;
    // With a maximum of 0.5, a stall of 2 seconds counts as 0.5. The unscaled time is capped too,
    // so it can fall behind the wall clock.
    realDelta = std::min(realDelta, time_.maximumDeltaTime_);
    time_.unscaledDeltaTime_ = realDelta;
    time_.unscaledTime_ += realDelta;
    // A time scale of 0 adds no game time and so no new physics steps, but frame steps go on.
    time_.deltaTime_ = realDelta * time_.timeScale_;
    time_.time_ += time_.deltaTime_;
    ++time_.frameCount_;

    // 3. Physics steps (components new this frame start first).
    runStarts();
    physicsSteps();

    // 4. Start hooks, then frame steps.
    runStarts();
    frameSteps();

    // 5. Delayed calls, then routines.
    scheduler_.runDue();

    // 6. Animation and the IK pass.
    for (EngineModule* m : modules_) m->animate(*this);

    // 7. Render, deferred destroys, a requested scene load.
    for (EngineModule* m : modules_) m->render(*this);
    // After the render, so objects destroyed during this frame are still in memory while the
    // modules animate and draw.
    runPendingDestroys();
    scenes_.processRequest();
    for (EngineModule* m : modules_) m->frameEnd(*this);
}

void Engine::appEvent(AppEvent event) {
    Log::info("app: ", appEventName(event));
    // A copy: a hook may add or destroy components. Components not started yet see it too, as a
    // ride paused before its first frame must still be paused.
    const std::vector<Component*> listeners = components_;
    for (Component* c : listeners) {
        // Asked at each turn, because an earlier listener may have disabled or destroyed this one.
        if (c->created_ && c->enabled_ && !c->destroying_ && c->gameObject_->activeInHierarchy_)
            runGuarded(*c, "app event", [c, event] { c->onAppEvent(event); });
    }
    for (EngineModule* m : modules_) m->appEvent(*this, event);
}

void Engine::markSceneLoaded() {
    // Scaled game time, the same clock that delayed destroys use.
    time_.levelLoadTime_ = time_.time_;
}

void Engine::notifySceneUnloading() {
    // Tells the modules only, in the order they were added; components get no hook from here.
    for (EngineModule* m : modules_) m->sceneUnloading(*this);
}

}  // namespace moto
