// Contact tests and convex sweeps of a body's shape against the other bodies of the Bullet world.
#include "platform/physics/ShapeCaster.h"

#include "platform/physics/BulletWorld.h"

#include <btBulletCollisionCommon.h>

#include <algorithm>

namespace moto {
namespace {

// Another body's solid shape that the body would collide with: a pair the world ignores (a seated
// rider's bones and his own bike) takes no room, as it never pushes in the step either.
bool passes(const btBroadphaseProxy* proxy, const BulletWorld& bullet, const BodyRecord& self) {
    // Both callbacks replace Bullet's own group and mask test with this function, so this line is
    // what keeps out objects that are not in the body group.
    if (!(proxy->m_collisionFilterGroup & kBodyGroup)) return false;
    const auto* other = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (other == self.rb.get()) return false;
    // The user pointer may be read as a BodyRecord only under this index; any other object in the
    // group counts as an obstacle.
    if (other->getUserIndex() != kBodyRecord) return true;
    const auto* record = static_cast<const BodyRecord*>(other->getUserPointer());
    return !bullet.ignored(self.body, record->body);
}

struct Overlap final : btCollisionWorld::ContactResultCallback {
    Overlap(const BulletWorld& b, const BodyRecord& s) : bullet(b), self(s) {}

    const BulletWorld& bullet;
    const BodyRecord& self;
    const btCollisionObject* probe = nullptr;
    float slop = 0.0f;
    bool found = false;

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        // One deep contact settles the answer, so the remaining pairs are skipped.
        return !found && passes(proxy, bullet, self);
    }

    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* a, int, int,
                             const btCollisionObjectWrapper* b, int, int) override {
        // Bullet may hand over the pair in either order, so the probe is looked for on both sides.
        const btCollisionObject* other =
            a->getCollisionObject() == probe ? b->getCollisionObject() : a->getCollisionObject();
        // The distance is negative when shapes sink into each other: with a slop of 0.01, -0.02
        // counts and -0.005 does not.
        if (other != self.rb.get() && point.getDistance() < -slop) found = true;
        return 0.0f;
    }
};

struct FirstTouch final : btCollisionWorld::ClosestConvexResultCallback {
    FirstTouch(const BulletWorld& b, const BodyRecord& s)
        : ClosestConvexResultCallback(btVector3(0, 0, 0), btVector3(0, 0, 0)), bullet(b), self(s) {}

    const BulletWorld& bullet;
    const BodyRecord& self;

    bool needsCollision(btBroadphaseProxy* proxy) const override { return passes(proxy, bullet, self); }
};

}  // namespace

bool ShapeCaster::overlaps(BulletWorld& bullet, const BodyRecord& body, const btTransform& pose, float slop) {
    btCollisionShape* shape = body.rb->getCollisionShape();
    if (!shape || body.solids.empty()) return false;
    // A temporary object borrows the body's shape, so the test leaves the real body where it is.
    // The probe is never added to the world, and the real body, still at its own pose, is filtered
    // out by passes.
    btCollisionObject probe;
    probe.setCollisionShape(shape);
    probe.setWorldTransform(pose);
    Overlap cb(bullet, body);
    cb.probe = &probe;
    cb.slop = slop;
    cb.m_collisionFilterGroup = kBodyGroup;
    cb.m_collisionFilterMask = kBodyGroup;
    bullet.world().contactTest(&probe, cb);
    return cb.found;
}

std::optional<float> ShapeCaster::sweep(BulletWorld& bullet, const BodyRecord& body, const btTransform& from,
                                        const btTransform& to) {
    std::optional<float> first;
    for (const ColliderRecord* r : body.solids) {
        if (!r->shape || !r->shape->isConvex()) continue;
        const auto* convex = static_cast<const btConvexShape*>(r->shape.get());
        // A fresh callback for each shape, because the closest fraction it holds shrinks with
        // every hit.
        FirstTouch cb(bullet, body);
        cb.m_collisionFilterGroup = kBodyGroup;
        cb.m_collisionFilterMask = kBodyGroup;
        // Both ends are body poses; local places this shape within the body.
        bullet.world().convexSweepTest(convex, from * r->local, to * r->local, cb, 0.0f);
        // The earliest touch of all the shapes wins: hits at 0.7 and 0.4 give 0.4. The 1.0 stands
        // in only until the first hit, and with no hit the result stays empty.
        if (cb.hasHit()) first = std::min(first.value_or(1.0f), static_cast<float>(cb.m_closestHitFraction));
    }
    return first;
}

}  // namespace moto
