// A scene object: name, tag, layer, activation, hierarchy, transform and components.
#pragma once

#include "platform/core/Object.h"
#include "platform/core/Transform.h"

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

namespace moto {

class Component;
class Engine;

class GameObject final : public Object {
public:
    GameObject(Engine& engine, std::string name);
    ~GameObject() override;

    Engine& engine() const { return engine_; }

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string tag) { tag_ = std::move(tag); }
    bool compareTag(std::string_view tag) const { return tag_ == tag; }
    int layer() const { return layer_; }
    void setLayer(int layer) { layer_ = layer; }
    /// Layers by name: "Default" 0, "TransparentFX" 1, "Ignore Raycast" 2, "Water" 4, "UI" 5;
    /// other names get the next free index up to 31.
    static int layerFromName(std::string_view name);
    static std::string layerName(int layer);

    bool activeSelf() const { return activeSelf_; }
    /// Active in the scene: it and all its parents are active (and it is not being built).
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void setActive(bool active);

    GameObject* parent() const { return parent_; }
    const std::vector<GameObject*>& children() const { return children_; }
    /// Re-parents; with keepWorld the world pose stays as it was.
    void setParent(GameObject* parent, bool keepWorld = true);
    GameObject& root();
    bool isChildOf(const GameObject& ancestor) const;
    /// A child by path of names ("Panel/Button"), inactive ones included.
    GameObject* find(std::string_view path) const;
    /// Names from the root, joined by "/".
    std::string path() const;

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    template <class T>
    T* addComponent();
    /// Adds a component made elsewhere (scene files, templates); its hooks run if the object is active.
    Component* addComponent(std::unique_ptr<Component> component);

    template <class T>
    T* getComponent() const;
    template <class T>
    std::vector<T*> getComponents() const;
    template <class T>
    T* getComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> getComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    T* getComponentInParent() const;

    /// Marked for destruction at the end of this frame.
    bool isDestroying() const { return destroying_; }
    /// The scene it belongs to; 0 for objects kept across scene loads.
    int sceneId() const { return sceneId_; }

private:
    friend class Engine;

    void attachChild(GameObject* child);
    void detachChild(GameObject* child);

    Engine& engine_;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool destroying_ = false;
    bool staged_ = true;  // built but not yet part of the scene (scene loading)
    int sceneId_ = 0;
    GameObject* parent_ = nullptr;
    std::vector<GameObject*> children_;
    Transform transform_;
    std::vector<std::unique_ptr<Component>> components_;
};

template <class T>
T* GameObject::addComponent() {
    return static_cast<T*>(addComponent(std::make_unique<T>()));
}

namespace detail {
/// The dynamic type of a component, as a template so that the type is complete where it is used.
template <class Base>
const std::type_info& dynamicTypeOf(const Base* object) {
    return typeid(*object);
}
}  // namespace detail

template <class T>
T* GameObject::getComponent() const {
    for (const auto& c : components_) {
        if constexpr (std::is_final_v<T> && std::is_base_of_v<Component, T>) {
            // Nothing derives from a final type: its exact type test is the cast's answer, for less
            // (components are looked up many times a frame).
            if (detail::dynamicTypeOf(c.get()) == typeid(T)) return static_cast<T*>(c.get());
        } else if (auto* t = dynamic_cast<T*>(c.get())) {
            return t;
        }
    }
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::getComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_) {
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    }
    return out;
}

template <class T>
T* GameObject::getComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (T* t = getComponent<T>()) return t;
    for (GameObject* child : children_) {
        if (T* t = child->getComponentInChildren<T>(includeInactive)) return t;
    }
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::getComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    if (!includeInactive && !activeInHierarchy_) return out;
    for (T* t : getComponents<T>()) out.push_back(t);
    for (GameObject* child : children_) {
        for (T* t : child->getComponentsInChildren<T>(includeInactive)) out.push_back(t);
    }
    return out;
}

template <class T>
T* GameObject::getComponentInParent() const {
    for (const GameObject* o = this; o; o = o->parent_) {
        if (T* t = o->getComponent<T>()) return t;
    }
    return nullptr;
}

}  // namespace moto
