// Inside the physics layer only: the Bullet objects kept for each registered body and collider.
#pragma once

#include "platform/core/GameObject.h"
#include "platform/geometry/MeshData.h"
#include "platform/physics/PoseOnlyShape.h"

#include <btBulletDynamicsCommon.h>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

namespace moto {

class Collider;
class RigidBody;
struct BodyRecord;

/// What the user pointer of a Bullet collision object points to, told by its user index.
enum RecordKind : int { kBodyRecord = 1, kColliderRecord = 2 };

// Broadphase groups: which kinds of collision object may pair at all.
inline constexpr int kStaticGroup = 1;  // static colliders and static trigger volumes
inline constexpr int kBodyGroup = 2;    // the solid shape of a dynamic or kinematic body
inline constexpr int kRiderGroup = 4;   // trigger colliders that ride on a body
inline constexpr int kStaticMask = kBodyGroup | kRiderGroup;
inline constexpr int kBodyMask = kStaticGroup | kBodyGroup | kRiderGroup;

struct ColliderRecord {
    Collider* collider = nullptr;
    GameObject* object = nullptr;
    std::uint32_t id = 0;
    /// The rigid body it is part of; null for a static collider.
    BodyRecord* body = nullptr;
    /// The collider's object and its parents up to the body's object (or the root), to notice
    /// re-parenting without searching for bodies every step.
    std::vector<GameObject*> chain;
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btTriangleIndexVertexArray> triangles;
    std::shared_ptr<const MeshData> mesh;  // keeps the triangle data alive
    /// Its own collision object: a static collider, or a trigger that rides on its body.
    std::unique_ptr<btCollisionObject> object3d;
    bool inWorld = false;
    bool trigger = false;  // as built
    bool valid = false;    // the shape could be built
    bool dirty = true;     // the shape must be rebuilt
    /// Pose relative to the body's frame (colliders of a body).
    btTransform local = btTransform::getIdentity();
    glm::vec3 scale{1.0f};
    std::uint64_t stamp = 0;
    int pairCount = 0;
};

struct BodyRecord {
    RigidBody* body = nullptr;
    GameObject* object = nullptr;
    std::unique_ptr<btRigidBody> rb;
    std::unique_ptr<btCompoundShape> compound;
    /// The shape while no solid collider is attached.
    std::unique_ptr<PoseOnlyShape> empty = std::make_unique<PoseOnlyShape>();
    std::vector<ColliderRecord*> colliders;  // attached, triggers included
    std::vector<ColliderRecord*> solids;     // the shape's children, by child index
    std::vector<ColliderRecord*> riders;     // triggers that ride along
    bool inWorld = false;
    bool shapeDirty = true;
    bool kinematicInWorld = false;  // what the body was added to the world as
    bool writeBack = false;         // a move is pending: write the pose after the step
    bool boundsStale = false;       // moved since Bullet last measured its bounds
    std::uint64_t stamp = 0;
    btVector3 preLinear{0, 0, 0};
    btVector3 preAngular{0, 0, 0};
    btVector3 prePosition{0, 0, 0};
    btQuaternion preRotation = btQuaternion::getIdentity();
};

inline btVector3 toBt(const glm::vec3& v) {
    return {v.x, v.y, v.z};
}
inline glm::vec3 toGlm(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
inline btQuaternion toBt(const glm::quat& q) {
    return {q.x, q.y, q.z, q.w};
}
inline glm::quat toGlm(const btQuaternion& q) {
    return {q.w(), q.x(), q.y(), q.z()};
}

inline bool finite(const glm::vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

/// An object's world pose without its scale, as Bullet places bodies.
inline btTransform poseOf(const GameObject& o) {
    return btTransform(toBt(o.transform().rotation()), toBt(o.transform().position()));
}

/// The collider record behind a collision object; a compound body names its child by index.
inline ColliderRecord* colliderAt(const btCollisionObject* o, int childIndex) {
    if (o->getUserIndex() == kColliderRecord) return static_cast<ColliderRecord*>(o->getUserPointer());
    if (o->getUserIndex() != kBodyRecord) return nullptr;
    auto* b = static_cast<BodyRecord*>(o->getUserPointer());
    if (b->compound) {
        return childIndex >= 0 && childIndex < static_cast<int>(b->solids.size()) ? b->solids[childIndex]
                                                                                  : nullptr;
    }
    return b->solids.empty() ? nullptr : b->solids[0];
}

}  // namespace moto
