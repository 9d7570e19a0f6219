// The base of every collider: trigger switch, centre, friction, bounce, and what it is attached to.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/geometry/MeshData.h"

#include <glm/glm.hpp>

#include <memory>
#include <string>

namespace moto {

class PhysicsWorld;
class RigidBody;
struct ColliderRecord;

/// The shape a collider asks the physics world for, in its object's units before the object's scale.
struct ColliderShape {
    enum class Kind { Box, Sphere, Capsule, ConvexMesh, TriangleMesh };
    Kind kind = Kind::Box;
    glm::vec3 size{1.0f};  // box: full edge lengths
    float radius = 0.5f;   // sphere, capsule
    float height = 2.0f;   // capsule, end to end
    int direction = 1;     // capsule axis: 0 x, 1 y, 2 z
    std::shared_ptr<const MeshData> mesh;
};

/// A collider on an object with no rigid body on it or above it is static; colliders on a rigid
/// body's object and its children make up that body's shape. Triggers report overlaps instead of
/// colliding.
class Collider : public Component {
public:
    ~Collider() override;

    bool isTrigger() const { return isTrigger_; }
    void setIsTrigger(bool trigger);
    /// Offset of the shape in the object's own axes.
    const glm::vec3& center() const { return center_; }
    void setCenter(const glm::vec3& center);
    float friction() const { return friction_; }
    /// 0 or more; two touching colliders use the mean of their values.
    void setFriction(float friction);
    float bounciness() const { return bounciness_; }
    /// 0 (no bounce) to 1; two touching colliders use the mean of their values.
    void setBounciness(float bounciness);

    /// The nearest enabled rigid body on this object or a parent; null for a static collider.
    RigidBody* attachedRigidBody() const;

    const std::string& name() const { return gameObject().name(); }
    const std::string& tag() const { return gameObject().tag(); }
    bool compareTag(std::string_view tag) const { return gameObject().compareTag(tag); }
    /// The topmost ancestor of the collider's object.
    GameObject& root() const { return gameObject().root(); }
    template <class T>
    T* getComponent() const {
        return gameObject().getComponent<T>();
    }

    virtual ColliderShape shape() const = 0;

    void onEnabled() override;
    void onDisabled() override;

protected:
    /// Tells the world that the shape changed; it is rebuilt before the next step or query.
    void shapeChanged();
    /// Logs a refused value on this collider.
    void refuse(const char* what, float value) const;

private:
    friend class PhysicsWorld;
    friend class ContactTracker;

    bool isTrigger_ = false;
    glm::vec3 center_{0.0f};
    float friction_ = 0.6f;
    float bounciness_ = 0.0f;
    PhysicsWorld* world_ = nullptr;
    ColliderRecord* record_ = nullptr;
};

}  // namespace moto
