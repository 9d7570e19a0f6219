// Inside the physics layer only: the Bullet dynamics world, its pair filter and the body pairs kept apart.
#pragma once

#include "platform/core/Handle.h"
#include "platform/physics/PhysicsRecords.h"

#include <btBulletDynamicsCommon.h>

#include <utility>
#include <vector>

namespace moto {

class RigidBody;

/// The Bullet objects of one physics world. Pairs pass its filter when their groups and masks
/// agree, they are not two parts of the same body, and their bodies were not told to ignore
/// each other.
class BulletWorld {
public:
    BulletWorld();
    ~BulletWorld();
    BulletWorld(const BulletWorld&) = delete;
    BulletWorld& operator=(const BulletWorld&) = delete;

    btDiscreteDynamicsWorld& world() { return world_; }
    /// Solver passes for the next step: more while joints act (a ragdoll's light limbs between
    /// heavy bodies need them to keep their joints and stay out of the ground at 50 steps a
    /// second), Bullet's usual 10 otherwise.
    void setJointsActing(bool acting);
    btCollisionDispatcher& dispatcher() { return dispatcher_; }

    /// Keeps the two bodies from colliding (or lets them again) from the next pair on; the
    /// caller ends the pairs that exist already (dropPairs).
    void setIgnored(RigidBody& a, RigidBody& b, bool ignore);
    bool ignored(const RigidBody* a, const RigidBody* b) const;
    /// Ends the broadphase pairs of the two bodies' collision objects, riding triggers included.
    void dropPairs(BodyRecord& a, BodyRecord& b);

private:
    struct PairFilter final : btOverlapFilterCallback {
        const BulletWorld* owner = nullptr;
        bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override;
    };

    PairFilter filter_;
    btDefaultCollisionConfiguration config_;
    btCollisionDispatcher dispatcher_{&config_};
    btDbvtBroadphase broadphase_;
    btSequentialImpulseConstraintSolver solver_;
    btDiscreteDynamicsWorld world_{&dispatcher_, &broadphase_, &solver_, &config_};
    std::vector<std::pair<Handle<RigidBody>, Handle<RigidBody>>> ignored_;
};

}  // namespace moto
