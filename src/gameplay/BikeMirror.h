// A copy of a bike and its rider that is only drawn: the ghost, and the bike an instant replay shows.
#pragma once

#include "gameplay/RideRig.h"
#include "platform/core/Handle.h"

#include <glm/glm.hpp>

#include <string>
#include <vector>

namespace moto {

class Engine;
class GameObject;
class Material;
class MeshRenderer;

class BikeMirror {
public:
    /// Copies `bike`'s tree (names, local poses, meshes) under a new root named `name`, without
    /// bodies, colliders or behaviour. With `alpha` below 1 every surface is drawn see-through
    /// at that opacity, in its own colour washed `tint.a` of the way to `tint`; at 1 the bike's own
    /// materials are used.
    bool build(Engine& engine, GameObject& bike, const std::string& name, float alpha,
               glm::vec4 tint = glm::vec4(0.0f));
    bool built() const { return root_.get() != nullptr; }
    GameObject* root() const { return root_.get(); }

    void apply(const RidePose& pose) { rig_.apply(pose); }
    void setVisible(bool visible);
    bool visible() const;

private:
    GameObject& copy(Engine& engine, const GameObject& from, GameObject* parent, float alpha);
    Material* lookFor(Engine& engine, Material* original, float alpha);

    glm::vec4 tint_{0.0f};

    Handle<GameObject> root_;
    Handle<GameObject> looks_;
    RideRig rig_;
    std::vector<std::pair<Material*, Handle<Material>>> copies_;
};

}  // namespace moto
