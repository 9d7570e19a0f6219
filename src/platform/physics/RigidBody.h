// A rigid body: mass, gravity, drag, the kinematic switch, constraints, forces and its pose.
#pragma once

#include "platform/core/Component.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cstdint>

namespace moto {

class PhysicsWorld;
struct BodyRecord;

/// How addForce and addTorque apply their argument.
enum class ForceMode {
    Force,           // a push over the next step, scaled by mass (newtons)
    Acceleration,    // a push over the next step that ignores mass
    Impulse,         // an instant change of momentum
    VelocityChange,  // an instant change of velocity that ignores mass
};

/// Freeze flags, combinable; the values are those scene files use for `constraints`.
enum RigidBodyConstraints : int {
    FreezeNone = 0,
    FreezePositionX = 2,
    FreezePositionY = 4,
    FreezePositionZ = 8,
    FreezeRotationX = 16,
    FreezeRotationY = 32,
    FreezeRotationZ = 64,
    FreezePosition = 14,
    FreezeRotation = 112,
    FreezeAll = 126,
};

/// Its object's colliders and those of its children make up its shape. A dynamic body writes its
/// pose to its object after each physics step; moving the object (or a parent of it) moves the
/// body, and a kinematic body only ever follows its object or movePosition / moveRotation.
class RigidBody final : public Component {
public:
    ~RigidBody() override;

    float mass() const { return mass_; }
    /// Larger than 0; anything else is refused with a log line.
    void setMass(float mass);
    bool useGravity() const { return useGravity_; }
    void setUseGravity(bool use);
    /// Slows the velocity by this fraction per second.
    float drag() const { return drag_; }
    void setDrag(float drag);
    float angularDrag() const { return angularDrag_; }
    void setAngularDrag(float drag);
    bool isKinematic() const { return isKinematic_; }
    void setIsKinematic(bool kinematic);

    int constraints() const { return constraints_; }
    /// A combination of RigidBodyConstraints; frozen axes are world axes.
    void setConstraints(int constraints);
    bool frozen(RigidBodyConstraints axis) const { return (constraints_ & axis) == axis; }
    void setFrozen(RigidBodyConstraints axis, bool frozen);

    glm::vec3 velocity() const;
    void setVelocity(const glm::vec3& velocity);
    /// Radians per second about each world axis.
    glm::vec3 angularVelocity() const;
    void setAngularVelocity(const glm::vec3& velocity);

    void addForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);
    void addForceAtPosition(const glm::vec3& force, const glm::vec3& position,
                            ForceMode mode = ForceMode::Force);
    void addTorque(const glm::vec3& torque, ForceMode mode = ForceMode::Force);
    /// A push away from `center` that falls off linearly to nothing at `radius` (a radius of 0
    /// reaches everywhere at full strength). The direction is taken from a centre moved
    /// `upwardsModifier` down, which lifts the body.
    void addExplosionForce(float force, const glm::vec3& center, float radius, float upwardsModifier = 0.0f,
                           ForceMode mode = ForceMode::Force);

    /// The body's pose; it equals its object's world pose except between a move and the next step.
    glm::vec3 position() const;
    glm::quat rotation() const;
    /// Sets the pose at once (the object moves with it), keeping the velocities.
    void setPosition(const glm::vec3& position);
    void setRotation(const glm::quat& rotation);
    /// Moves the body to the pose during the next physics step; a kinematic body pushes what is in the way.
    void movePosition(const glm::vec3& position);
    void moveRotation(const glm::quat& rotation);

    bool isSleeping() const;
    void sleep();
    void wakeUp();

    void onEnabled() override;
    void onDisabled() override;

private:
    friend class PhysicsWorld;
    friend class BodyTable;

    bool checkVector(const char* what, const glm::vec3& v) const;

    float mass_ = 1.0f;
    bool useGravity_ = true;
    float drag_ = 0.0f;
    float angularDrag_ = 0.05f;
    bool isKinematic_ = false;
    int constraints_ = FreezeNone;
    glm::vec3 velocity_{0.0f};
    glm::vec3 angularVelocity_{0.0f};
    bool hasMovePosition_ = false;
    bool hasMoveRotation_ = false;
    glm::vec3 movePosition_{0.0f};
    glm::quat moveRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    PhysicsWorld* world_ = nullptr;
    BodyRecord* record_ = nullptr;
};

}  // namespace moto
