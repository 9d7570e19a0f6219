// Inside the physics layer only: the shape of a body that has no solid collider.
#pragma once

#include <btBulletCollisionCommon.h>

namespace moto {

/// Nothing to collide with, measured at one fixed spot whatever the body's pose. Bullet measures
/// every awake body each step and looks for new pairs whenever a box moves out of its margin; a
/// seated rider's bones are moved every frame and can pair with nothing (their mask is empty), so
/// a box that follows them is a broadphase search for pairs that are never made.
class PoseOnlyShape final : public btEmptyShape {
public:
    void getAabb(const btTransform& pose, btVector3& aabbMin, btVector3& aabbMax) const override;
};

}  // namespace moto
