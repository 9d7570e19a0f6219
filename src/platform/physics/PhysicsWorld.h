// The physics world: steps rigid bodies and joints once per engine physics step, reports contacts and
// triggers, casts rays.
#pragma once

#include "platform/core/EngineModule.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

class btDiscreteDynamicsWorld;

namespace moto {

class Collider;
class Engine;
class GameObject;
class HingeJoint;
class Joint;
class RigidBody;

/// The first thing a ray met. The pointers are valid until objects are destroyed; keep a Handle
/// to hold on to them across frames.
struct RaycastHit {
    Collider* collider = nullptr;
    /// The collider's rigid body; null for a static collider.
    RigidBody* rigidBody = nullptr;
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f, 1.0f, 0.0f};
    float distance = 0.0f;
};

/// Layer 2 ("Ignore Raycast") is left out unless a query asks for it.
inline constexpr std::uint32_t kDefaultRaycastLayers = ~(1u << 2);

struct RayQuery {
    glm::vec3 origin{0.0f};
    /// Any length but 0; it is normalised.
    glm::vec3 direction{0.0f, 0.0f, -1.0f};
    /// Infinity reaches as far as the world goes.
    float maxDistance = std::numeric_limits<float>::infinity();
    /// Trigger volumes are hit unless this is false.
    bool hitTriggers = true;
    std::uint32_t layerMask = kDefaultRaycastLayers;
    /// When set, the colliders of this object, of its children and of its rigid body are looked
    /// past, as if they were not there: a vehicle's rays through its own frame and rider.
    const GameObject* lookPast = nullptr;
};

class PhysicsWorld final : public EngineModule {
public:
    /// Installs itself as the engine's PhysicsWorld service and frame module, and takes in the
    /// bodies and colliders that are already enabled.
    explicit PhysicsWorld(Engine& engine);
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    /// The PhysicsWorld of the current engine; null when none was installed.
    static PhysicsWorld* current();

    glm::vec3 gravity() const;
    void setGravity(const glm::vec3& gravity);

    /// The nearest collider along the ray; a ray that starts inside a collider does not hit it.
    std::optional<RaycastHit> raycast(const RayQuery& query);
    std::optional<RaycastHit> raycast(const glm::vec3& origin, const glm::vec3& direction,
                                      float maxDistance = std::numeric_limits<float>::infinity(),
                                      bool hitTriggers = true);

    /// Where the body fits when put at `position` turned by `rotation`: `position` itself when its
    /// solid colliders would sink into no other body there, otherwise the nearest point straight
    /// above where they fit, found by casting the body's shape down onto what is in the way; none
    /// when nothing fits within `maxRise` metres. Only bodies count (a lift, a pendulum, a barrel, a
    /// thrown rider), not the track's static colliders: a spot on the road is clear.
    std::optional<glm::vec3> clearSpotAbove(const RigidBody& body, const glm::vec3& position,
                                            const glm::quat& rotation, float maxRise = 12.0f);

    /// Brings bodies in line with objects that game code has moved; steps and ray casts do it first.
    void syncTransforms();

    /// Keeps two bodies from colliding with each other (a rider and the bike he sits on), or lets
    /// them again. It holds while both exist, also across switching them off and on.
    void ignoreCollision(RigidBody& a, RigidBody& b, bool ignore = true);
    bool collisionIgnored(const RigidBody& a, const RigidBody& b) const;

    /// Registered bodies and colliders (enabled, on active objects).
    int bodyCount() const;
    int colliderCount() const;
    /// Joints whose constraint is built and acting (one of their bodies is dynamic).
    int actingJointCount() const;
    bool jointActing(const Joint& joint) const;
    /// The turn of a hinge's body about its axis, degrees; 0 while it is not acting.
    float hingeAngle(const HingeJoint& joint) const;

    /// The Bullet world underneath, for measuring the engine against Bullet alone.
    btDiscreteDynamicsWorld& bulletWorld();
    /// While set, each ray cast that passes its checks is also appended there, so that a benchmark
    /// can cast the same rays against Bullet alone.
    void recordRays(std::vector<RayQuery>* into) { rayLog_ = into; }

    /// One fixed step: sync moved objects and joints, step the simulation once by `step`, write the
    /// bodies' poses back, then send trigger and contact events.
    void physicsStep(Engine& engine, float step) override;

private:
    friend class Collider;
    friend class Joint;
    friend class RigidBody;
    struct Impl;

    void addCollider(Collider& collider);
    void removeCollider(Collider& collider);
    void colliderChanged(Collider& collider);
    void addBody(RigidBody& body);
    void removeBody(RigidBody& body);
    void bodyChanged(RigidBody& body);
    void addJoint(Joint& joint);
    void removeJoint(Joint& joint);
    void jointChanged(Joint& joint);
    /// A body's move to a pose is waiting for the next step or query.
    void moveRequested();

    Engine& engine_;
    std::unique_ptr<Impl> impl_;
    std::vector<RayQuery>* rayLog_ = nullptr;
};

}  // namespace moto
