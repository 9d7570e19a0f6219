// Scene object hierarchy, activation and components; the engine runs the hooks.
#include "platform/core/GameObject.h"

#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/Registry.h"

#include <algorithm>
#include <array>
#include <string>

namespace moto {
namespace {

// Keeps a scene object's links, activation flag and component list, and passes changes on to the
// engine. Activation changes, re-parenting and new components are first recorded in the object and
// then reported, so hooks the engine runs find the new state in place. Re-parenting reports the
// scene before the activation. Layer names live in one table shared by the whole process:
// layerFromName can add to it, while layerName only reads it.
std::array<std::string, 32>& layerNames() {
    static std::array<std::string, 32> names = [] {
        std::array<std::string, 32> n;
        n[0] = "Default";
        n[1] = "TransparentFX";
        n[2] = "Ignore Raycast";
        n[4] = "Water";
        n[5] = "UI";
        return n;
    }();
    return names;
}

}  // namespace

int GameObject::layerFromName(std::string_view name) {
    auto& names = layerNames();
    for (int i = 0; i < 32; ++i) {
        if (names[i] == name) return i;
    }
    // New names start at 8, so the unnamed indices below it (3, 6 and 7) are not handed out. The
    // index depends on the order in which names are first asked for. With 8 to 31 all taken, the
    // answer is 0, the default layer.
    for (int i = 8; i < 32; ++i) {
        if (names[i].empty()) {
            names[i] = std::string(name);
            return i;
        }
    }
    return 0;
}

std::string GameObject::layerName(int layer) {
    if (layer < 0 || layer >= 32) return {};
    return layerNames()[layer];
}

GameObject::GameObject(Engine& engine, std::string name)
    : engine_(engine), name_(std::move(name)), transform_(*this) {}

// Defined here because the header only forward-declares Component, and destroying the owned
// components needs the complete type.
GameObject::~GameObject() = default;

void GameObject::setActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    // Under an inactive parent the flag is stored but the object stays inactive in the hierarchy.
    // A root has no parent to hold it back.
    engine_.propagateActive(*this, parent_ ? parent_->activeInHierarchy_ : true, true);
}

void GameObject::attachChild(GameObject* child) {
    children_.push_back(child);
}

void GameObject::detachChild(GameObject* child) {
    std::erase(children_, child);
}

void GameObject::setParent(GameObject* parent, bool keepWorld) {
    if (parent == parent_) return;
    // isChildOf does not count an object as its own child, so that case needs its own test.
    if (parent && (parent == this || parent->isChildOf(*this))) return;  // no cycles
    // The world pose has to be read before the links change, because afterwards it would be worked
    // out from the new parent.
    const glm::vec3 worldPos = transform_.position();
    const glm::quat worldRot = transform_.rotation();
    const glm::vec3 worldScale = transform_.lossyScale();
    if (parent_) parent_->detachChild(this);
    parent_ = parent;
    if (parent_) parent_->attachChild(this);
    transform_.markMoved();
    if (keepWorld) {
        transform_.setPosition(worldPos);
        transform_.setRotation(worldRot);
        // The local scale is the world scale divided by the parent's: world 2 under a parent of 4
        // gives 0.5. An axis where the parent's scale is 0 takes the world value, which avoids
        // dividing by zero.
        const glm::vec3 ps = parent_ ? parent_->transform().lossyScale() : glm::vec3(1.0f);
        transform_.setLocalScale(glm::vec3(ps.x != 0 ? worldScale.x / ps.x : worldScale.x,
                                           ps.y != 0 ? worldScale.y / ps.y : worldScale.y,
                                           ps.z != 0 ? worldScale.z / ps.z : worldScale.z));
    }
    if (parent_) engine_.setSceneOfTree(*this, parent_->sceneId_);
    // A staged object without a parent stays inactive, so its hooks wait for the scene to be
    // committed.
    engine_.propagateActive(*this, parent_ ? parent_->activeInHierarchy_ : !staged_, true);
}

GameObject& GameObject::root() {
    GameObject* r = this;
    while (r->parent_) r = r->parent_;
    return *r;
}

bool GameObject::isChildOf(const GameObject& ancestor) const {
    for (const GameObject* p = parent_; p; p = p->parent_) {
        if (p == &ancestor) return true;
    }
    return false;
}

// "Panel/Button" looks for Panel among the children, then for Button under it. The first child
// with a matching name is followed, with no return to a later one of the same name. An empty path
// gives the object itself.
GameObject* GameObject::find(std::string_view path) const {
    const GameObject* at = this;
    while (!path.empty() && at) {
        const std::size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        const GameObject* next = nullptr;
        for (const GameObject* c : at->children_) {
            if (c->name_ == part) {
                next = c;
                break;
            }
        }
        at = next;
    }
    return const_cast<GameObject*>(at);
}

std::string GameObject::path() const {
    return parent_ ? parent_->path() + "/" + name_ : name_;
}

Component* GameObject::addComponent(std::unique_ptr<Component> component) {
    Component* c = component.get();
    c->gameObject_ = this;
    // For a class that is not registered itself this can be a registered base, whose step flags
    // say nothing about the class's own overrides. That is why the flags are copied only on an
    // exact type match.
    if (!c->type_) c->type_ = Registry::global().typeOf(*c);
    // A registered type says whether it steps; any other finds out at its first step.
    if (c->type_ && Registry::global().typeOf(typeid(*c)) == c->type_) {
        c->noFrameStep_ = !c->type_->framesStep;
        c->noPhysicsStep_ = !c->type_->physicsSteps;
    }
    // Stored before the engine is told, so a hook run from componentAdded can already find the
    // component on its object.
    components_.push_back(std::move(component));
    engine_.componentAdded(*c);
    return c;
}

}  // namespace moto
