// Bullet shapes for boxes, spheres, capsules and meshes, with the object's scale applied.
#include "platform/physics/ShapeBuilder.h"

#include "platform/core/Log.h"
#include "platform/physics/Collider.h"

#include <algorithm>
#include <string>

namespace moto {

// Turns a collider's description into the Bullet shape kept in its record, and works out where
// that shape stands in the world. build empties the record and marks it invalid first, so a return
// on bad input leaves no old shape behind; valid is set only once a new shape is in place. Sizes
// are multiplied by the absolute scale, since Bullet poses carry none. leafWorld reads the
// collider and object afresh and does not need a built shape.
bool ShapeBuilder::build(ColliderRecord& r, bool forBody) {
    // The shape goes first: a triangle shape points at r.triangles, which points into the mesh's
    // arrays, so each is released before what it refers to.
    r.shape.reset();
    r.triangles.reset();
    r.mesh.reset();
    r.valid = false;
    r.dirty = false;
    r.trigger = r.collider->isTrigger();
    const ColliderShape s = r.collider->shape();
    r.scale = r.object->transform().lossyScale();
    // A mirrored scale of (-2, 1, 1) builds the same size as (2, 1, 1); the range test below also
    // relies on the factors being positive.
    const glm::vec3 scale = glm::abs(r.scale);
    // Named only when something is wrong: shapes are rebuilt while riding, as pieces wake.
    const auto where = [&r] { return r.collider->typeName() + " on " + r.object->path(); };
    if (!finite(scale) || scale.x < 1e-6f || scale.y < 1e-6f || scale.z < 1e-6f) {
        Log::error(where(), ": the object's scale is zero or not a number; the collider is left out");
        return false;
    }
    switch (s.kind) {
        case ColliderShape::Kind::Box: {
            const glm::vec3 half = s.size * 0.5f * scale;
            if (!finite(half) || half.x <= 0.0f || half.y <= 0.0f || half.z <= 0.0f) {
                Log::error(where(), ": the box has no volume; the collider is left out");
                return false;
            }
            auto box = std::make_unique<btBoxShape>(toBt(half));
            // The margin has to stay well inside a thin box. With a margin of 0.04, a half extent
            // of 0.05 is below 0.08, so the margin becomes 0.0125; the outer size does not change.
            const float smallest = std::min({half.x, half.y, half.z});
            if (smallest < 2.0f * box->getMargin()) box->setMargin(0.25f * smallest);
            r.shape = std::move(box);
            break;
        }
        case ColliderShape::Kind::Sphere: {
            // A sphere cannot be stretched, so the largest factor counts: radius 0.5 at scale (1,
            // 2, 3) gives 1.5.
            const float radius = s.radius * std::max({scale.x, scale.y, scale.z});
            if (!std::isfinite(radius) || radius <= 0.0f) {
                Log::error(where(), ": the sphere has no radius; the collider is left out");
                return false;
            }
            r.shape = std::make_unique<btSphereShape>(radius);
            break;
        }
        case ColliderShape::Kind::Capsule: {
            const int axis = std::clamp(s.direction, 0, 2);
            // The two axes across the capsule: for direction 1 (y) these are z and x.
            const float radial = std::max(scale[(axis + 1) % 3], scale[(axis + 2) % 3]);
            const float radius = s.radius * radial;
            const float height = s.height * scale[axis];
            if (!std::isfinite(radius) || !std::isfinite(height) || radius <= 0.0f) {
                Log::error(where(), ": the capsule has no radius; the collider is left out");
                return false;
            }
            // Bullet wants the length between the cap centres, not the full height: height 2 with
            // radius 0.5 gives 1. A height below twice the radius gives 0, which is a sphere.
            const float cylinder = std::max(0.0f, height - 2.0f * radius);
            if (axis == 0) {
                r.shape = std::make_unique<btCapsuleShapeX>(radius, cylinder);
            } else if (axis == 1) {
                r.shape = std::make_unique<btCapsuleShape>(radius, cylinder);
            } else {
                r.shape = std::make_unique<btCapsuleShapeZ>(radius, cylinder);
            }
            break;
        }
        case ColliderShape::Kind::ConvexMesh:
        case ColliderShape::Kind::TriangleMesh: {
            if (!s.mesh || !s.mesh->isValid() || s.mesh->triangleCount() == 0) {
                Log::error(where(), ": no valid mesh with triangles; the collider is left out");
                return false;
            }
            const bool convex = s.kind == ColliderShape::Kind::ConvexMesh || forBody;
            if (!convex) {
                // Bullet reads vertices and indices in place, so the record holds on to the mesh,
                // and its arrays must not be resized while the shape lives.
                r.mesh = s.mesh;
                btIndexedMesh part;
                part.m_numTriangles = static_cast<int>(s.mesh->triangleCount());
                part.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(s.mesh->indices.data());
                part.m_triangleIndexStride = 3 * static_cast<int>(sizeof(std::uint32_t));
                part.m_numVertices = static_cast<int>(s.mesh->positions.size());
                part.m_vertexBase = reinterpret_cast<const unsigned char*>(s.mesh->positions.data());
                part.m_vertexStride = static_cast<int>(sizeof(glm::vec3));
                part.m_indexType = PHY_INTEGER;
                part.m_vertexType = PHY_FLOAT;
                r.triangles = std::make_unique<btTriangleIndexVertexArray>();
                r.triangles->addIndexedMesh(part, PHY_INTEGER);
                // Must come before the shape is made, because its constructor builds the search
                // tree over the scaled triangles.
                r.triangles->setScaling(toBt(scale));
                r.shape = std::make_unique<btBvhTriangleMeshShape>(r.triangles.get(), true, true);
            } else {
                if (s.kind == ColliderShape::Kind::TriangleMesh) {
                    Log::warn(where(),
                              ": a rigid body cannot collide with its triangles; it uses their convex hull");
                }
                auto hull = std::make_unique<btConvexHullShape>();
                // The scaled points are copied, so the hull needs no hold on the mesh. Passing
                // false puts off the bounds, which are then worked out once after the last point.
                for (const glm::vec3& p : s.mesh->positions) hull->addPoint(toBt(p * scale), false);
                hull->recalcLocalAabb();
                r.shape = std::move(hull);
            }
            break;
        }
    }
    r.valid = true;
    return true;
}

btTransform ShapeBuilder::leafWorld(const ColliderRecord& r) {
    const btTransform pose = poseOf(*r.object);
    // A centre of (0, 1, 0) on an object scaled by 2 lies 2 units along the object's own y axis,
    // as the pose turns the offset.
    const glm::vec3 offset = r.collider->center() * r.object->transform().lossyScale();
    return pose * btTransform(btQuaternion::getIdentity(), toBt(offset));
}

}  // namespace moto
