// Contact tests and convex sweeps of a body's shape against the other bodies of the Bullet world.
#include "platform/physics/ShapeCaster.h"

#include <btBulletCollisionCommon.h>

#include <algorithm>

namespace moto {
namespace {

bool passes(const btBroadphaseProxy* proxy, const btCollisionObject* self) {
    if (!(proxy->m_collisionFilterGroup & kBodyGroup)) return false;
    return static_cast<const btCollisionObject*>(proxy->m_clientObject) != self;
}

struct Overlap final : btCollisionWorld::ContactResultCallback {
    const btCollisionObject* probe = nullptr;
    const btCollisionObject* self = nullptr;
    float slop = 0.0f;
    bool found = false;

    bool needsCollision(btBroadphaseProxy* proxy) const override { return !found && passes(proxy, self); }

    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* a, int, int,
                             const btCollisionObjectWrapper* b, int, int) override {
        const btCollisionObject* other =
            a->getCollisionObject() == probe ? b->getCollisionObject() : a->getCollisionObject();
        if (other != self && point.getDistance() < -slop) found = true;
        return 0.0f;
    }
};

struct FirstTouch final : btCollisionWorld::ClosestConvexResultCallback {
    const btCollisionObject* self = nullptr;

    FirstTouch() : ClosestConvexResultCallback(btVector3(0, 0, 0), btVector3(0, 0, 0)) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override { return passes(proxy, self); }
};

}  // namespace

bool ShapeCaster::overlaps(btCollisionWorld& world, const BodyRecord& body, const btTransform& pose,
                           float slop) {
    btCollisionShape* shape = body.rb->getCollisionShape();
    if (!shape || body.solids.empty()) return false;
    btCollisionObject probe;
    probe.setCollisionShape(shape);
    probe.setWorldTransform(pose);
    Overlap cb;
    cb.probe = &probe;
    cb.self = body.rb.get();
    cb.slop = slop;
    cb.m_collisionFilterGroup = kBodyGroup;
    cb.m_collisionFilterMask = kBodyGroup;
    world.contactTest(&probe, cb);
    return cb.found;
}

std::optional<float> ShapeCaster::sweep(btCollisionWorld& world, const BodyRecord& body,
                                        const btTransform& from, const btTransform& to) {
    std::optional<float> first;
    for (const ColliderRecord* r : body.solids) {
        if (!r->shape || !r->shape->isConvex()) continue;
        const auto* convex = static_cast<const btConvexShape*>(r->shape.get());
        FirstTouch cb;
        cb.self = body.rb.get();
        cb.m_collisionFilterGroup = kBodyGroup;
        cb.m_collisionFilterMask = kBodyGroup;
        world.convexSweepTest(convex, from * r->local, to * r->local, cb, 0.0f);
        if (cb.hasHit()) first = std::min(first.value_or(1.0f), static_cast<float>(cb.m_closestHitFraction));
    }
    return first;
}

}  // namespace moto
