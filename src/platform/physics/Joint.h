// The base of the joints that hold a rigid body to another body or to the world: anchor, axes, collision.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Handle.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace moto {

class PhysicsWorld;
class RigidBody;
struct JointRecord;

/// What a joint asks the physics world for; angles in degrees.
struct JointLimits {
    enum class Kind { Fixed, Hinge, ConeTwist };
    Kind kind = Kind::Fixed;
    /// Hinge: the turn of this body about the axis, right-handed, from the pose the joint was made in.
    bool useLimits = false;
    float minAngle = 0.0f;
    float maxAngle = 0.0f;
    /// Cone twist: how far the axis may swing towards the secondary axis (swing1) and towards
    /// the third axis, axis x secondary (swing2); how far the body may turn about the axis (twist).
    float swing1 = 45.0f;
    float swing2 = 45.0f;
    float twist = 45.0f;
};

/// On the object of the rigid body it holds. The joint's frame sits at `anchor` in the object's own
/// axes, with its `axis` and `secondaryAxis`; where that frame lies on the connected body (or in
/// the world) is taken from the poses when the joint is first made and kept, so the joint holds
/// the two bodies as they were then, also when it is made again after being switched off.
/// The joint acts while at least one of its bodies is dynamic.
class Joint : public Component {
public:
    ~Joint() override;

    /// The body this one is held to; none holds it to the world.
    RigidBody* connectedBody() const;
    void setConnectedBody(RigidBody* body);
    const glm::vec3& anchor() const { return anchor_; }
    void setAnchor(const glm::vec3& anchor);
    /// Not zero; kept normalised.
    const glm::vec3& axis() const { return axis_; }
    void setAxis(const glm::vec3& axis);
    /// Not along the axis; the part across the axis is used.
    const glm::vec3& secondaryAxis() const { return secondaryAxis_; }
    void setSecondaryAxis(const glm::vec3& axis);
    /// The two bodies collide with each other only when this is set.
    bool enableCollision() const { return enableCollision_; }
    void setEnableCollision(bool enable);

    /// The rigid body on this object; null when there is none.
    RigidBody* body() const;
    /// The joint's frame in the object's own axes: x along the axis, y along the secondary axis.
    glm::quat frameRotation() const;
    /// The joint's Bullet constraint is built and acting.
    bool isActing() const;

    virtual JointLimits limits() const = 0;

    void onEnabled() override;
    void onDisabled() override;

protected:
    /// Tells the world that the joint changed; it is made again before the next step.
    void changed();
    void refuse(const char* what) const;
    PhysicsWorld* physicsWorld() const { return world_; }

private:
    friend class PhysicsWorld;
    friend class ConstraintTable;

    Handle<RigidBody> connectedBody_;
    glm::vec3 anchor_{0.0f};
    glm::vec3 axis_{1.0f, 0.0f, 0.0f};
    glm::vec3 secondaryAxis_{0.0f, 1.0f, 0.0f};
    bool enableCollision_ = false;
    bool connectedSet_ = false;  // a connected body was named (and may be gone since)
    // The joint's frame on the connected body (or in the world) when it was first made.
    bool hasReference_ = false;
    glm::vec3 referencePosition_{0.0f};
    glm::quat referenceRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    PhysicsWorld* world_ = nullptr;
    JointRecord* record_ = nullptr;
};

}  // namespace moto
