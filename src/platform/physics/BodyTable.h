// Inside the physics layer only: the records of bodies and colliders, kept in line with their objects.
#pragma once

#include "platform/physics/PhysicsRecords.h"

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

namespace moto {

class BulletWorld;
class Collider;
class RigidBody;

/// Every registered body and collider with its Bullet objects. Before a step or a query, sync()
/// attaches colliders to the bodies above them, rebuilds changed shapes and moves bodies whose
/// objects game code has moved; after a step, writeBack() puts the bodies' poses on their objects.
class BodyTable {
public:
    explicit BodyTable(BulletWorld& bullet) : bullet_(bullet) {}
    ~BodyTable();
    BodyTable(const BodyTable&) = delete;
    BodyTable& operator=(const BodyTable&) = delete;

    ColliderRecord& addCollider(Collider& collider);
    /// Takes the collider out of its body and the world; the caller ends its pairs, then forgets it.
    std::unique_ptr<ColliderRecord> removeCollider(Collider& collider);
    void colliderChanged(ColliderRecord& record);
    /// Null when the object has a body already (one error line).
    BodyRecord* addBody(RigidBody& body);
    void removeBody(BodyRecord& record);
    /// Mass, kinematic switch, gravity, drag and constraints onto the Bullet body.
    void applySettings(BodyRecord& record);
    /// The body of a component that is registered; null otherwise.
    BodyRecord* recordOf(const RigidBody& body) const;

    /// For a query (`forQuery`), bodies without a solid or riding collider that only moved keep
    /// their old pose (nothing of them can be met); true when one did, so the step syncs them.
    bool sync(bool forQuery = false);
    void writeBack();
    /// Lets the moving bodies' bounding boxes catch up before a query.
    void refreshBounds(const GameObject* lookPast = nullptr);
    /// Scales drag per step; the settings are applied again when it changes.
    void setStep(float step);
    /// Keeps the velocities and, for frozen bodies, the pose from before a step.
    void rememberBeforeStep();

    const std::vector<std::unique_ptr<BodyRecord>>& bodies() const { return bodies_; }
    const std::vector<std::unique_ptr<ColliderRecord>>& colliders() const { return colliders_; }
    /// Forgets every record (the world is going away).
    void clear();

private:
    struct Write {
        int depth;
        BodyRecord* body;
    };

    void removeOwnObject(ColliderRecord& r);
    void rebuildStatic(ColliderRecord& r);
    void removeFromWorld(BodyRecord& b);
    void addToWorld(BodyRecord& b);
    btVector3 inertiaOf(const BodyRecord& b, float mass) const;
    void rebuildBody(BodyRecord& b);
    void teleport(BodyRecord& b, const btTransform& pose);
    BodyRecord* findBody(GameObject* o, std::vector<GameObject*>& chain) const;
    void attach(ColliderRecord& r);

    BulletWorld& bullet_;
    std::vector<std::unique_ptr<ColliderRecord>> colliders_;
    std::vector<std::unique_ptr<BodyRecord>> bodies_;
    std::unordered_map<const GameObject*, BodyRecord*> bodyByObject_;
    std::vector<Write> writes_;
    std::uint32_t nextId_ = 1;
    bool topologyDirty_ = false;
    bool aabbsStale_ = false;
    float dampingStep_ = 0.02f;
};

}  // namespace moto
