// Ray casts against the Bullet world: the nearest hit passing the layer and trigger filters.
#include "platform/physics/RayCaster.h"

#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsRecords.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace moto {
namespace {

// Rays of unlimited length stop this far away, well beyond any track.
constexpr float kFarRay = 1e5f;

/// Bullet's ray test against convex shapes is iterative and misses the faces of large boxes by
/// centimetres, which makes a wheel's suspension ray bounce; a box hit is measured again exactly
/// (slabs in the box's own frame). Returns false when the ray starts inside or misses the box.
bool exactBoxHit(const BoxCollider& box, const glm::vec3& origin, const glm::vec3& dir, float reach,
                 float& distance, glm::vec3& normal) {
    const Transform& t = box.transform();
    const glm::quat q = t.rotation();
    const glm::vec3 scale = t.lossyScale();
    const glm::vec3 half = 0.5f * box.size() * glm::abs(scale);
    const glm::vec3 centre = t.position() + q * (box.center() * scale);
    const glm::quat inv = glm::inverse(q);
    const glm::vec3 o = inv * (origin - centre);
    const glm::vec3 d = inv * dir;
    float enter = -std::numeric_limits<float>::infinity();
    float leave = std::numeric_limits<float>::infinity();
    int axis = -1;
    float side = 0.0f;
    for (int i = 0; i < 3; ++i) {
        if (std::abs(d[i]) < 1e-9f) {
            if (std::abs(o[i]) > half[i]) return false;
            continue;
        }
        float t1 = (-half[i] - o[i]) / d[i];
        float t2 = (half[i] - o[i]) / d[i];
        const float faceSign = t1 < t2 ? -1.0f : 1.0f;
        if (t1 > t2) std::swap(t1, t2);
        if (t1 > enter) {
            enter = t1;
            axis = i;
            side = faceSign;
        }
        leave = std::min(leave, t2);
    }
    if (axis < 0 || enter < 0.0f || enter > leave || enter > reach) return false;
    glm::vec3 local(0.0f);
    local[axis] = side;
    distance = enter;
    normal = q * local;
    return true;
}

/// Whether a collider is one a ray looking past `self` leaves out.
bool ownCollider(const ColliderRecord& r, const GameObject& self) {
    return r.object == &self || r.object->isChildOf(self) || (r.body && r.body->object == &self);
}

struct ClosestHit final : btCollisionWorld::RayResultCallback {
    glm::vec3 origin{0.0f};
    glm::vec3 direction{0.0f, 0.0f, -1.0f};
    float reach = 0.0f;
    bool hitTriggers = true;
    std::uint32_t layerMask = kDefaultRaycastLayers;
    ColliderRecord* hit = nullptr;
    btVector3 normal{0, 1, 0};
    const GameObject* lookPast = nullptr;

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        if (!lookPast) return true;
        // A whole body of the looked-past object is left out before Bullet measures the ray
        // against its shapes; a body it only rides on is sorted collider by collider.
        const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (o->getUserIndex() == kBodyRecord) {
            const auto* b = static_cast<const BodyRecord*>(o->getUserPointer());
            return !(b->object == lookPast || b->object->isChildOf(*lookPast));
        }
        if (o->getUserIndex() == kColliderRecord)
            return !ownCollider(*static_cast<const ColliderRecord*>(o->getUserPointer()), *lookPast);
        return true;
    }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override {
        const int child = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : -1;
        ColliderRecord* r = colliderAt(result.m_collisionObject, child);
        if (!r || (r->trigger && !hitTriggers)) return m_closestHitFraction;
        if (lookPast && ownCollider(*r, *lookPast)) return m_closestHitFraction;
        const int layer = r->object->layer();
        if (layer < 0 || layer > 31 || !(layerMask & (1u << layer))) return m_closestHitFraction;
        btScalar fraction = result.m_hitFraction;
        btVector3 n = normalInWorldSpace ? result.m_hitNormalLocal
                                         : result.m_collisionObject->getWorldTransform().getBasis() *
                                               result.m_hitNormalLocal;
        // Boxes are measured exactly before they compete for the nearest hit.
        if (const auto* box = dynamic_cast<const BoxCollider*>(r->collider)) {
            float exact = 0.0f;
            glm::vec3 exactNormal(0.0f);
            if (exactBoxHit(*box, origin, direction, reach, exact, exactNormal)) {
                fraction = exact / reach;
                n = toBt(exactNormal);
            }
        }
        if (hit && fraction >= m_closestHitFraction) return m_closestHitFraction;
        m_closestHitFraction = fraction;
        m_collisionObject = result.m_collisionObject;
        hit = r;
        normal = n;
        return fraction;
    }
};

}  // namespace

std::optional<RaycastHit> RayCaster::cast(btCollisionWorld& world, const RayQuery& query) {
    const float length = glm::length(query.direction);
    const glm::vec3 dir = query.direction / length;
    const float reach = std::min(query.maxDistance, kFarRay);
    const btVector3 from = toBt(query.origin);
    const btVector3 to = toBt(query.origin + dir * reach);
    ClosestHit cb;
    cb.origin = query.origin;
    cb.direction = dir;
    cb.reach = reach;
    cb.hitTriggers = query.hitTriggers;
    cb.layerMask = query.layerMask;
    cb.lookPast = query.lookPast;
    world.rayTest(from, to, cb);
    if (!cb.hit) return std::nullopt;
    RaycastHit hit;
    hit.collider = cb.hit->collider;
    hit.rigidBody = cb.hit->body ? cb.hit->body->body : nullptr;
    hit.distance = cb.m_closestHitFraction * reach;
    hit.normal = glm::normalize(toGlm(cb.normal));
    hit.point = query.origin + dir * hit.distance;
    return hit;
}

}  // namespace moto
