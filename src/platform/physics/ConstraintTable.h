// Inside the physics layer only: the Bullet constraints behind the joint components.
#pragma once

#include "platform/physics/PhysicsRecords.h"

#include <memory>
#include <vector>

namespace moto {

class BodyTable;
class BulletWorld;
class HingeJoint;
class Joint;

struct JointRecord {
    Joint* joint = nullptr;
    std::unique_ptr<btTypedConstraint> constraint;
    /// The bodies the constraint was built between; `other` is null for the world.
    BodyRecord* own = nullptr;
    BodyRecord* other = nullptr;
    bool inWorld = false;
    bool dirty = true;
    bool warned = false;
};

/// Builds a constraint once the joint's bodies are registered, keeps it in the world while one of
/// them is dynamic (two kinematic bodies have nothing to solve), and takes it out before either
/// body goes away.
class ConstraintTable {
public:
    explicit ConstraintTable(BulletWorld& bullet) : bullet_(bullet) {}
    ~ConstraintTable();
    ConstraintTable(const ConstraintTable&) = delete;
    ConstraintTable& operator=(const ConstraintTable&) = delete;

    JointRecord& add(Joint& joint);
    void remove(Joint& joint);
    void changed(JointRecord& record);
    /// Before a body's Bullet body is destroyed: the constraints on it are dropped and made again
    /// when it is back.
    void bodyLeaving(const BodyRecord& body);
    /// After the bodies are synced, before the step.
    void sync(const BodyTable& bodies);
    /// The hinge's turn in degrees; 0 while it is not acting.
    float hingeAngle(const HingeJoint& joint) const;
    int actingCount() const;
    void clear();

private:
    void drop(JointRecord& r);
    void build(JointRecord& r, BodyRecord& own, BodyRecord* other);

    BulletWorld& bullet_;
    std::vector<std::unique_ptr<JointRecord>> joints_;
};

}  // namespace moto
