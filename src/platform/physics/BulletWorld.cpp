// The Bullet world's set-up, its pair filter and the list of body pairs that do not collide.
#include "platform/physics/BulletWorld.h"

#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"

#include <algorithm>

namespace moto {
namespace {

// Sets up the Bullet world and decides which broadphase pairs may form. The filter traces both
// proxies to the body records behind them and asks the ignore list about the two bodies, while the
// material callback blends friction and bounce as contact points are added. Editing the ignore
// list touches nothing but the list, so pairs that Bullet already holds stay until dropPairs()
// takes them out.
const BodyRecord* ownerBody(const btBroadphaseProxy* proxy) {
    const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    // The user index tells which record type the user pointer holds, so it has to be checked
    // before the cast.
    if (o->getUserIndex() == kBodyRecord) return static_cast<const BodyRecord*>(o->getUserPointer());
    if (o->getUserIndex() == kColliderRecord)
        return static_cast<const ColliderRecord*>(o->getUserPointer())->body;
    return nullptr;
}

// Two touching colliders use the mean of their friction and bounce values. Runs inside the step:
// it only reads the colliders' settings.
bool combineMaterials(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                      const btCollisionObjectWrapper* w1, int, int index1) {
    const ColliderRecord* a = colliderAt(w0->getCollisionObject(), index0);
    const ColliderRecord* b = colliderAt(w1->getCollisionObject(), index1);
    if (a && b) {
        // Replaces the product Bullet has worked out: 0.6 against 0.2 gives 0.4 here, not 0.12.
        cp.m_combinedFriction = 0.5f * (a->collider->friction() + b->collider->friction());
        cp.m_combinedRestitution = 0.5f * (a->collider->bounciness() + b->collider->bounciness());
    }
    return false;
}

}  // namespace

bool BulletWorld::PairFilter::needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const {
    // Both directions must agree; one side whose mask leaves out the other's group is enough to
    // stop the pair.
    if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) ||
        !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask)) {
        return false;
    }
    const BodyRecord* b0 = ownerBody(p0);
    const BodyRecord* b1 = ownerBody(p1);
    // Without the null check, two objects that belong to no body would count as parts of the same
    // one.
    if (b0 != nullptr && b0 == b1) return false;
    return !(b0 && b1 && owner->ignored(b0->body, b1->body));
}

BulletWorld::BulletWorld() {
    filter_.owner = this;
    // This is a Bullet global shared by every world in the process, and Bullet calls it only when
    // one of the touching objects carries the custom material flag.
    gContactAddedCallback = &combineMaterials;
    // The cache keeps just the pointer. filter_ is declared before world_, so it is destroyed
    // after it.
    world_.getPairCache()->setOverlapFilterCallback(&filter_);
    // A step then refreshes the bounding boxes of active objects only; a sleeping object that is
    // moved needs its box updated separately.
    world_.setForceUpdateAllAabbs(false);
    world_.setGravity(btVector3(0.0f, -9.81f, 0.0f));
}

BulletWorld::~BulletWorld() = default;

void BulletWorld::setJointsActing(bool acting) {
    world_.getSolverInfo().m_numIterations = acting ? 30 : 10;
}

bool BulletWorld::ignored(const RigidBody* a, const RigidBody* b) const {
    if (ignored_.empty()) return false;
    return std::any_of(ignored_.begin(), ignored_.end(), [&](const auto& p) {
        const RigidBody* x = p.first.get();
        const RigidBody* y = p.second.get();
        return (x == a && y == b) || (x == b && y == a);
    });
}

void BulletWorld::setIgnored(RigidBody& a, RigidBody& b, bool ignore) {
    // Pairs whose bodies are gone go first, so the list stays as long as the pairs alive.
    std::erase_if(ignored_, [](const auto& p) { return !p.first || !p.second; });
    const auto same = [&](const auto& p) {
        return (p.first.get() == &a && p.second.get() == &b) || (p.first.get() == &b && p.second.get() == &a);
    };
    const bool known = std::any_of(ignored_.begin(), ignored_.end(), same);
    // The test ignores order, so asking for (a, b) and later (b, a) leaves one entry.
    if (ignore && !known) ignored_.emplace_back(Handle<RigidBody>(&a), Handle<RigidBody>(&b));
    if (!ignore && known) std::erase_if(ignored_, same);
}

void BulletWorld::dropPairs(BodyRecord& a, BodyRecord& b) {
    btOverlappingPairCache* cache = world_.getPairCache();
    auto objects = [](BodyRecord& r) {
        std::vector<btCollisionObject*> out;
        if (r.inWorld) out.push_back(r.rb.get());
        for (ColliderRecord* c : r.riders) {
            if (c->inWorld) out.push_back(c->object3d.get());
        }
        return out;
    };
    for (btCollisionObject* x : objects(a)) {
        for (btCollisionObject* y : objects(b)) {
            // An object without a broadphase proxy has no pairs. Removing a pair also frees its
            // contact data, which is why the dispatcher is passed.
            if (x->getBroadphaseHandle() && y->getBroadphaseHandle())
                cache->removeOverlappingPair(x->getBroadphaseHandle(), y->getBroadphaseHandle(),
                                             &dispatcher_);
        }
    }
}

}  // namespace moto
